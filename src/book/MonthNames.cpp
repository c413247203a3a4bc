/*
 * Maps month numbers 1..12 to fixed Russian month names and back. The reverse lookup lowercases
 * both sides, scans all twelve names and gives 0 when none matches.
 */
#include "book/MonthNames.h"

#include <array>

namespace velmora {

namespace {

const std::array<const char*, 12>& names() {
    static const std::array<const char*, 12> list{"Январь",   "Февраль", "Март",   "Апрель",
                                                  "Май",      "Июнь",    "Июль",   "Август",
                                                  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
    return list;
}

} // namespace

QString monthName(int month) {
    if (month < 1 || month > 12)
        return QString();
    // Month 3 reads index 2 of the zero-based list.
    return QString::fromUtf8(names()[size_t(month - 1)]);
}

int monthNumber(const QString& name) {
    const QString lower = name.toLower();
    for (int m = 1; m <= 12; ++m)
        if (lower == QString::fromUtf8(names()[size_t(m - 1)]).toLower())
            return m;
    return 0;
}

} // namespace velmora
