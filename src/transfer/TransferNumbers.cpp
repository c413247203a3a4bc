#include "transfer/TransferNumbers.h"

#include <QRegularExpression>
#include <cmath>

namespace velmora {

double TransferRate::toDouble() const {
    return double(digits) / std::pow(10.0, scale);
}

namespace transfernumbers {

namespace {

constexpr int MaxDigits = 18; // what an unsigned 64-bit number holds with room to spare
constexpr int MaxScale = 18;

bool isSeparator(QChar c, const QLocale& locale) {
    return c == QLatin1Char('.') || QString(c) == locale.decimalPoint();
}

// Splits digits and one separator into the integer and fraction digits.
bool splitNumber(const QString& text, const QLocale& locale, QString& whole, QString& fraction) {
    bool separator = false;
    for (QChar c : text) {
        if (c.isDigit() && c.unicode() < 128)
            (separator ? fraction : whole) += c;
        else if (!separator && isSeparator(c, locale))
            separator = true;
        else
            return false;
    }
    return !whole.isEmpty() || !fraction.isEmpty();
}

} // namespace

std::optional<TransferRate> readRate(const QString& text, const QLocale& locale) {
    QString whole, fraction;
    if (!splitNumber(text.trimmed(), locale, whole, fraction))
        return std::nullopt;
    // Decimals past the eighteenth change nothing a person could see.
    fraction.truncate(MaxScale);
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    QString all = whole + fraction;
    while (all.startsWith(QLatin1Char('0')))
        all.remove(0, 1);
    if (all.isEmpty())
        return TransferRate{0, 0};
    if (all.size() > MaxDigits) {
        // Too many significant digits: the last fraction digits go.
        const qsizetype drop = all.size() - MaxDigits;
        if (drop > fraction.size())
            return std::nullopt; // a whole part too large
        fraction.chop(drop);
        all.chop(drop);
    }
    return TransferRate{all.toULongLong(), int(fraction.size())};
}

std::optional<Money> readAmount(const QString& text, const QLocale& locale) {
    QString whole, fraction;
    if (!splitNumber(text.trimmed(), locale, whole, fraction))
        return std::nullopt;
    // Only the third decimal decides the rounding to two.
    fraction.truncate(3);
    const QString plain = (whole.isEmpty() ? QStringLiteral("0") : whole) +
                          (fraction.isEmpty() ? QString() : QLatin1Char('.') + fraction);
    const std::optional<Money> m = Money::parse(plain, QLocale::c());
    if (!m)
        return std::nullopt;
    return m->rounded(2);
}

std::optional<Money> convert(Money amount, const TransferRate& rate) {
    if (rate.isZero())
        return std::nullopt;
    // amount / rate in hundredths: raw * 10^scale / (100 * digits), raw being ten-thousandths.
    __int128 num = amount.raw();
    for (int i = 0; i < rate.scale; ++i)
        num *= 10;
    const __int128 den = __int128(rate.digits) * 100;
    const bool negative = num < 0;
    if (negative)
        num = -num;
    __int128 cents = (2 * num + den) / (2 * den);
    if (negative)
        cents = -cents;
    const __int128 raw = cents * 100;
    if (raw > __int128(INT64_MAX) || raw < -__int128(INT64_MAX))
        return std::nullopt;
    return Money::fromRaw(int64_t(raw));
}

QString shortestText(double value, const QLocale& locale) {
    QLocale l = locale;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(value, 'f', QLocale::FloatingPointShortest);
}

QString dateTimeText(const QDateTime& moment, const QLocale& locale) {
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove(QRegularExpression(QStringLiteral("\\s*t+")));
    return locale.toString(moment.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(moment.time(), timeFormat.trimmed());
}

} // namespace transfernumbers
} // namespace velmora
