#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <optional>

namespace velmora {

// A currency amount: a 64-bit count of ten-thousandths. Balances, sums and
// rates live in this exact domain so that adding and subtracting never drifts.
class Money {
public:
    static constexpr int64_t Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromRaw(int64_t raw) { return Money(raw); }
    static constexpr Money fromUnits(int64_t units) { return Money(units * Scale); }
    // Nearest ten-thousandth, halves away from zero.
    static Money fromDouble(double value);

    // Reads a number written in `locale`: an optional sign, digits, the
    // locale's decimal separator (a '.' is accepted as well when it is not the
    // locale's group separator), group separators and spaces ignored. Digits
    // past the fourth decimal are rounded, halves away from zero. Returns
    // nothing for empty or malformed text or a value out of range.
    static std::optional<Money> parse(QStringView text, const QLocale& locale = QLocale());

    constexpr int64_t raw() const { return raw_; }
    double toDouble() const { return double(raw_) / Scale; }
    bool isZero() const { return raw_ == 0; }

    // Rounded to `decimals` (0..4) places, halves away from zero.
    Money rounded(int decimals) const;
    // Whole units, halves to the even neighbour.
    int64_t roundHalfEven() const;

    // Plain text without group separators: all needed decimals when
    // `decimals` < 0, otherwise exactly `decimals` places (rounded).
    QString toString(const QLocale& locale = QLocale(), int decimals = -1) const;

    // The product rounded to four decimals, halves away from zero.
    Money times(Money factor) const;

    constexpr Money operator+(Money o) const { return Money(raw_ + o.raw_); }
    constexpr Money operator-(Money o) const { return Money(raw_ - o.raw_); }
    constexpr Money operator-() const { return Money(-raw_); }
    Money& operator+=(Money o) {
        raw_ += o.raw_;
        return *this;
    }
    Money& operator-=(Money o) {
        raw_ -= o.raw_;
        return *this;
    }
    constexpr auto operator<=>(const Money&) const = default;

private:
    constexpr explicit Money(int64_t raw) : raw_(raw) {}
    int64_t raw_ = 0;
};

} // namespace velmora
