/*
 * Tests Money, a fixed-point amount stored as a 64-bit raw count of ten-thousandths, so 10.5 is
 * raw 105000. It covers parsing in a locale, rounding to a given number of decimals and to whole
 * units, formatting, exact sums, and multiplication rounded back to four decimals. The checked
 * forms return nothing where a result leaves the 64-bit range, and the operators throw
 * MoneyOverflow in those cases. The entry limit is just under one billion.
 */
#include "store/Money.h"

#include <gtest/gtest.h>
#include <limits>

using velmora::Money;

namespace {

const QLocale ru(QLocale::Russian, QLocale::Russia);
const QLocale c(QLocale::C);

// Raw values are in ten-thousandths: "1 500,25" gives 15002500. A fifth decimal is rounded half
// away from zero, and text with two separators, no digits, or a value too large for 64 bits is
// refused.
TEST(Money, ParsesInLocale) {
    struct Case {
        const char* text;
        const QLocale* locale;
        std::optional<int64_t> raw;
    };
    const Case cases[] = {
        {"10,5", &ru, 105000},
        {"10.5", &ru, 105000}, // a point is read too where it is not a group separator
        {"1 500,25", &ru, 15002500},
        {"-3", &c, -30000},
        {"10.456", &c, 104560},
        {"0,00005", &ru, 1},  // halves away from zero at the fifth decimal
        {"-0,00005", &ru, -1},
        {"0,000049", &ru, 0},
        {"1,2,3", &ru, std::nullopt},
        {"", &ru, std::nullopt},
        {"abc", &ru, std::nullopt},
        {"-", &ru, std::nullopt},
        {"99999999999999999999", &c, std::nullopt},
    };
    for (const Case& k : cases) {
        const auto m = Money::parse(QString::fromUtf8(k.text), *k.locale);
        ASSERT_EQ(m.has_value(), k.raw.has_value()) << k.text;
        if (m) {
            EXPECT_EQ(m->raw(), *k.raw) << k.text;
        }
    }
}

TEST(Money, RoundsAndFormats) {
    // rounded(2) rounds halves away from zero in both signs, so 10.455 becomes 10.46 and -10.455
    // becomes -10.46.
    EXPECT_EQ(Money::parse(u"10.456", c)->rounded(2), *Money::parse(u"10.46", c));
    EXPECT_EQ(Money::parse(u"10.455", c)->rounded(2), *Money::parse(u"10.46", c));
    EXPECT_EQ(Money::parse(u"-10.455", c)->rounded(2), *Money::parse(u"-10.46", c));
    // roundHalfEven gives a whole number and sends an exact half to the even neighbour: 10.5 gives
    // 10, 11.5 gives 12, -2.5 gives -2. Anything above the half, as in 2.5001, rounds up.
    EXPECT_EQ(Money::parse(u"10.5", c)->roundHalfEven(), 10);
    EXPECT_EQ(Money::parse(u"11.5", c)->roundHalfEven(), 12);
    EXPECT_EQ(Money::parse(u"-2.5", c)->roundHalfEven(), -2);
    EXPECT_EQ(Money::parse(u"2.5001", c)->roundHalfEven(), 3);
    // Without a decimal count, trailing zeros are dropped; with one, exactly that many decimals
    // are shown, and 0 rounds to a whole number.
    EXPECT_EQ(Money::parse(u"89.5", c)->toString(ru), QStringLiteral("89,5"));
    EXPECT_EQ(Money::parse(u"89.5", c)->toString(ru, 2), QStringLiteral("89,50"));
    EXPECT_EQ(Money::parse(u"-0.0001", c)->toString(c), QStringLiteral("-0.0001"));
    EXPECT_EQ(Money::fromUnits(100).toString(c), QStringLiteral("100"));
    EXPECT_EQ(Money::parse(u"1.23456", c)->toString(c, 0), QStringLiteral("1"));
}

// Each 0.1 is raw 1000, so a million integer additions give exactly 100000 with no floating-point
// drift.
TEST(Money, SumsDoNotDrift) {
    Money total;
    const Money tenth = *Money::parse(u"0.1", c);
    for (int i = 0; i < 1000000; ++i)
        total += tenth;
    EXPECT_EQ(total, Money::fromUnits(100000));
    EXPECT_EQ(Money::fromUnits(100) - *Money::parse(u"10.50", c), *Money::parse(u"89.5", c));
}

TEST(Money, TimesRoundsToFourDecimals) {
    // The product is rounded to four decimals, half away from zero: 0.0001 × 0.5 = 0.00005 becomes
    // raw 1, and becomes raw -1 when negative.
    EXPECT_EQ(Money::parse(u"10", c)->times(*Money::parse(u"28.1234", c)), *Money::parse(u"281.234", c));
    EXPECT_EQ(Money::parse(u"0.0001", c)->times(*Money::parse(u"0.5", c)), Money::fromRaw(1));
    EXPECT_EQ(Money::parse(u"-0.0001", c)->times(*Money::parse(u"0.5", c)), Money::fromRaw(-1));
}

} // namespace

namespace {

// Sums, differences and products that leave the 64-bit range are refused,
// never wrapped round into a wrong amount.
TEST(Money, ArithmeticNeverWraps) {
    // Raw limits of the 64-bit range, used to step just past each end.
    const Money top = Money::fromRaw(std::numeric_limits<int64_t>::max());
    const Money bottom = Money::fromRaw(std::numeric_limits<int64_t>::min());
    const Money one = Money::fromRaw(1);
    struct Case {
        const char* what;
        std::optional<Money> result;
        std::optional<int64_t> raw;
    };
    // -1 - top lands exactly on the lowest value, while 0 - bottom has no positive counterpart.
    // 10^12 × 10^7 needs raw 10^23, but 10^9 × 10^5 needs only raw 10^18 and fits.
    const Case cases[] = {
        {"top + 1", top.checkedAdd(one), std::nullopt},
        {"top + 0", top.checkedAdd(Money()), top.raw()},
        {"bottom - 1", bottom.checkedSub(one), std::nullopt},
        {"-1 - top", (-one).checkedSub(top), bottom.raw()},
        {"0 - bottom", Money().checkedSub(bottom), std::nullopt},
        {"top * 2", top.checkedTimes(Money::fromUnits(2)), std::nullopt},
        {"10^12 * 10^7", Money::fromUnits(1000000000000).checkedTimes(Money::fromUnits(10000000)),
         std::nullopt},
        {"10^9 * 10^5", Money::fromUnits(1000000000).checkedTimes(Money::fromUnits(100000)),
         int64_t(100000000000000) * Money::Scale},
    };
    for (const Case& k : cases) {
        ASSERT_EQ(k.result.has_value(), k.raw.has_value()) << k.what;
        if (k.result) {
            EXPECT_EQ(k.result->raw(), *k.raw) << k.what;
        }
    }

    // The operators throw where the checked forms give nothing.
    const Money amount = *Money::parse(u"900000000000000", c);
    EXPECT_THROW(amount + amount + amount + amount + amount + amount + amount + amount + amount +
                     amount + amount,
                 velmora::MoneyOverflow);
    Money sum = top;
    EXPECT_THROW(sum += one, velmora::MoneyOverflow);
    EXPECT_EQ(sum, top); // left as it was
    EXPECT_THROW(bottom - one, velmora::MoneyOverflow);
    EXPECT_THROW(-bottom, velmora::MoneyOverflow);
    EXPECT_THROW(top.times(Money::fromUnits(2)), velmora::MoneyOverflow);
    // The unit count fits, but multiplying it by the scale of 10000 does not.
    EXPECT_THROW(Money::fromUnits(std::numeric_limits<int64_t>::max() / 1000), velmora::MoneyOverflow);
    EXPECT_THROW(Money::fromDouble(1e20), velmora::MoneyOverflow);
    // The fifth decimal rounds away from zero, so -2.00005 gives raw -20001.
    EXPECT_EQ(Money::fromDouble(-2.00005).raw(), -20001);
}

TEST(Money, EntryLimitIsBelowOneBillion) {
    EXPECT_EQ(Money::maxEntryAmount(), *Money::parse(u"999999999.99", c));
    // Nine hundred thousand entries at the limit still sum inside the range.
    EXPECT_TRUE(Money::maxEntryAmount().checkedTimes(Money::fromUnits(900000)).has_value());
}

} // namespace
