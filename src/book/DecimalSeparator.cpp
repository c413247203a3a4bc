/*
 * Keeps the locale's decimal separator in one static, read on first use and reset by
 * initDecimalSeparator.
 */
#include "book/DecimalSeparator.h"

#include <QLocale>

namespace velmora {

namespace {

QChar& stored() {
    static QChar separator = QLocale().decimalPoint().at(0);
    return separator;
}

} // namespace

QChar decimalSeparator() {
    return stored();
}

void initDecimalSeparator() {
    stored() = QLocale().decimalPoint().at(0);
}

} // namespace velmora
