/*
 * Implements Money as a signed 64-bit count of ten-thousandths. Values enter through fromUnits,
 * fromDouble or parse, and each of these refuses amounts that do not fit. Rounding and formatting
 * work on the raw count alone. Arithmetic comes in checked forms that return nothing on overflow
 * and in throwing forms built on them, so both share one overflow test.
 */
#include "store/Money.h"

#include <cmath>
#include <limits>

namespace velmora {

namespace {

// Called here with n from 0 to 4, giving steps of 1 to 10000.
int64_t pow10(int n) {
    int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Divides with the quotient rounded to nearest, halves away from zero.
int64_t divRoundAway(int64_t value, int64_t divisor) {
    // C++ division truncates toward zero and the remainder takes the sign of value, so the
    // rounding test uses its magnitude: -15/10 gives q=-1 and r=-5, and since 2*5>=10, q moves to
    // -2.
    int64_t q = value / divisor;
    int64_t r = value % divisor;
    if (2 * (r < 0 ? -r : r) >= divisor)
        q += value < 0 ? -1 : 1;
    return q;
}

} // namespace

Money Money::fromUnits(int64_t units) {
    int64_t raw = 0;
    // Overflows once units pass about 9.22e14 in size, because each unit is multiplied by 10000.
    if (__builtin_mul_overflow(units, Scale, &raw))
        throw MoneyOverflow();
    return Money(raw);
}

Money Money::fromDouble(double value) {
    // std::round takes halves away from zero: 1.23456 scales to about 12345.6 and becomes raw
    // 12346.
    const double scaled = std::round(value * Scale);
    // 2^63 is exactly representable; anything at or past it (or NaN) is out.
    if (!(scaled > -9223372036854775808.0 && scaled < 9223372036854775808.0))
        throw MoneyOverflow();
    return Money(static_cast<int64_t>(scaled));
}

std::optional<Money> Money::parse(QStringView text, const QLocale& locale) {
    // The decimal point falls back to '.', and a locale without a group separator gets a null
    // QChar.
    const QChar dec = locale.decimalPoint().isEmpty() ? QChar('.') : locale.decimalPoint().at(0);
    const QChar group = locale.groupSeparator().isEmpty() ? QChar() : locale.groupSeparator().at(0);
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;

    bool negative = false;
    qsizetype i = 0;
    // Only one leading sign is read. "-" alone has no digit and is refused below.
    if (text[0] == u'-' || text[0] == u'+') {
        negative = text[0] == u'-';
        i = 1;
    }
    // Up to 18 significant digits stay exact; more is out of range.
    int64_t whole = 0;
    int64_t frac = 0; // first five decimals, the fifth only for rounding
    int fracDigits = 0;
    bool sawDigit = false;
    bool inFraction = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isDigit()) {
            const int d = c.digitValue();
            sawDigit = true;
            if (!inFraction) {
                // Caps the whole part so that whole*Scale plus the rounded fraction still fits in
                // 64 bits. The largest whole part accepted is 922337203685469.
                if (whole > (std::numeric_limits<int64_t>::max() / Scale - 9) / 10)
                    return std::nullopt;
                whole = whole * 10 + d;
            } else if (fracDigits < 5) {
                frac = frac * 10 + d;
                ++fracDigits;
            } // later decimals cannot change the rounding of the fifth
        } else if (!inFraction && (c == dec || (c == u'.' && group != u'.'))) {
            inFraction = true;
        } else if (!inFraction && (c == group || c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F))) {
            continue;
        } else {
            return std::nullopt;
        }
    }
    if (!sawDigit)
        return std::nullopt;
    // Pads the fraction to five digits. "1.5" gives frac 50000 and raw 15000, while "0.00005"
    // gives frac 5, which rounds raw up to 1.
    while (fracDigits < 5) {
        frac *= 10;
        ++fracDigits;
    }
    int64_t raw = whole * Scale + frac / 10;
    if (frac % 10 >= 5) // half away from zero on the magnitude
        ++raw;
    // The sign is applied after rounding the magnitude, so "-0.00005" gives raw -1.
    return Money(negative ? -raw : raw);
}

Money Money::rounded(int decimals) const {
    // Four or more places keep the value, and a negative count rounds to whole units. With
    // decimals 2 the step is 100, so raw 12350 becomes 12400.
    if (decimals >= 4)
        return *this;
    if (decimals < 0)
        decimals = 0;
    const int64_t step = pow10(4 - decimals);
    return Money(divRoundAway(raw_, step) * step);
}

int64_t Money::roundHalfEven() const {
    int64_t q = raw_ / Scale;
    int64_t r = raw_ % Scale;
    const int64_t ar = r < 0 ? -r : r;
    // Exact halves go to the even quotient: raw 25000 gives 2, 35000 gives 4, and -25000 gives -2.
    if (2 * ar > Scale || (2 * ar == Scale && (q % 2 != 0)))
        q += raw_ < 0 ? -1 : 1;
    return q;
}

QString Money::toString(const QLocale& locale, int decimals) const {
    int64_t raw = raw_;
    int places = 4;
    if (decimals >= 0 && decimals < 4) {
        raw = rounded(decimals).raw_;
        places = decimals;
    }
    const bool negative = raw < 0;
    // The magnitude is taken in unsigned arithmetic, so the most negative raw value converts
    // without overflow.
    const uint64_t mag = negative ? uint64_t(0) - uint64_t(raw) : uint64_t(raw);
    const uint64_t whole = mag / Scale;
    uint64_t frac = (mag % Scale) / uint64_t(pow10(4 - places));
    // With no fixed count, trailing zeros of the four decimals are dropped: raw 15000 prints 1 and
    // 5 joined by the locale's decimal point, and raw 20000 prints just 2. A decimals of 4 or more
    // prints all four places.
    if (decimals < 0) {
        while (places > 0 && frac % 10 == 0) {
            frac /= 10;
            --places;
        }
    }
    QString s = negative ? QStringLiteral("-") : QString();
    s += QString::number(whole);
    if (places > 0) {
        s += locale.decimalPoint();
        // Leading zeros are restored after the division, so frac 5 with four places prints 0005.
        s += QString::number(frac).rightJustified(places, u'0');
    }
    return s;
}

std::optional<Money> Money::checkedAdd(Money o) const {
    int64_t r = 0;
    if (__builtin_add_overflow(raw_, o.raw_, &r))
        return std::nullopt;
    return Money(r);
}

std::optional<Money> Money::checkedSub(Money o) const {
    int64_t r = 0;
    if (__builtin_sub_overflow(raw_, o.raw_, &r))
        return std::nullopt;
    return Money(r);
}

std::optional<Money> Money::checkedTimes(Money factor) const {
    // 128-bit intermediate: two ten-thousandth scales make 1e8.
    const __int128 p = static_cast<__int128>(raw_) * factor.raw_;
    // Each factor is below 2^63 in magnitude, so the product cannot leave 128 bits. As an example,
    // raw 15000 times 20000 gives 300000000, and dividing back gives 30000, that is 1.5 × 2 = 3.
    __int128 q = p / Scale;
    __int128 r = p % Scale;
    if (2 * (r < 0 ? -r : r) >= Scale)
        q += p < 0 ? -1 : 1;
    if (q > std::numeric_limits<int64_t>::max() || q < std::numeric_limits<int64_t>::min())
        return std::nullopt;
    return Money(static_cast<int64_t>(q));
}

Money Money::times(Money factor) const {
    if (const auto m = checkedTimes(factor))
        return *m;
    throw MoneyOverflow();
}

Money Money::operator+(Money o) const {
    if (const auto m = checkedAdd(o))
        return *m;
    throw MoneyOverflow();
}

Money Money::operator-(Money o) const {
    if (const auto m = checkedSub(o))
        return *m;
    throw MoneyOverflow();
}

Money Money::operator-() const {
    // Negating the most negative raw value throws through operator-, because its positive does not
    // fit.
    return Money() - *this;
}

} // namespace velmora
