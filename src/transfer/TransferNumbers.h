#pragma once

#include "store/Money.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <optional>

namespace velmora {

// A rate typed for a transfer, kept as the exact decimal it was written as
// (digits / 10^scale), so that the converted amount is rounded once, from
// the true quotient.
struct TransferRate {
    unsigned long long digits = 1;
    int scale = 0;

    bool isZero() const { return digits == 0; }
    double toDouble() const;
};

namespace transfernumbers {

// Digits with at most one decimal separator (the locale's, or a point);
// nothing for anything else, for more digits than fit, or for empty text.
std::optional<TransferRate> readRate(const QString& text, const QLocale& locale = QLocale());

// The typed amount rounded to two decimals, half away from zero, from the
// text itself (so 1,23499 gives 1,23). Nothing when the text is no number.
std::optional<Money> readAmount(const QString& text, const QLocale& locale = QLocale());

// amount / rate rounded to two decimals, half away from zero.
// Nothing when the rate is 0 or the result is out of range.
std::optional<Money> convert(Money amount, const TransferRate& rate);

// A number in its shortest plain decimal form in the locale: no exponent, no
// group separators (1500.5 gives "1500,5" in a Russian locale).
QString shortestText(double value, const QLocale& locale = QLocale());

// The short date, a blank and the long time, as a log line or a status shows
// them (the time zone left out).
QString dateTimeText(const QDateTime& moment, const QLocale& locale = QLocale());

} // namespace transfernumbers
} // namespace velmora
