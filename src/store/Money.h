#pragma once

#include "store/FieldDef.h"

#include <QLocale>
#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <optional>

namespace velmora {

// Money arithmetic whose result leaves the 64-bit range: thrown instead of
// wrapping round to a wrong (often negative) amount. A TableError, so the
// places that report store failures tell the user instead of going on.
class MoneyOverflow : public TableError {
public:
    MoneyOverflow() : TableError(QStringLiteral("Слишком большая сумма!")) {}
};

// A currency amount: a 64-bit count of ten-thousandths. Balances, sums and
// rates live in this exact domain so that adding and subtracting never drifts.
class Money {
public:
    static constexpr int64_t Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromRaw(int64_t raw) { return Money(raw); }
    // Both throw MoneyOverflow for a value out of range.
    static Money fromUnits(int64_t units);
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

    // The largest amount one entry, payment or transfer may carry:
    // 999 999 999,99. Far above what a household books at once, and low
    // enough that sums of a book's entries stay far inside the 64-bit range.
    static constexpr Money maxEntryAmount() { return Money(1000000000LL * Scale - 100); }

    // Checked arithmetic: nothing when the result would leave the range.
    std::optional<Money> checkedAdd(Money o) const;
    std::optional<Money> checkedSub(Money o) const;
    // The product rounded to four decimals, halves away from zero.
    std::optional<Money> checkedTimes(Money factor) const;

    // The same, throwing MoneyOverflow instead of wrapping.
    Money times(Money factor) const;
    Money operator+(Money o) const;
    Money operator-(Money o) const;
    Money operator-() const;
    Money& operator+=(Money o) { return *this = *this + o; }
    Money& operator-=(Money o) { return *this = *this - o; }
    constexpr auto operator<=>(const Money&) const = default;

private:
    constexpr explicit Money(int64_t raw) : raw_(raw) {}
    int64_t raw_ = 0;
};

} // namespace velmora
