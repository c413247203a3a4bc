/*
 * Splits a hint at its first bar: tooltips get the text before it and the status line the text
 * after; a hint with no bar is used whole.
 */
#include "book/AppHint.h"

namespace velmora {

QString statusHintText(const QString& hint) {
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.mid(bar + 1);
}

QString shortHintText(const QString& hint) {
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.left(bar);
}

} // namespace velmora
