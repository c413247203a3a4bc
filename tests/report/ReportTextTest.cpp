/*
 * Fixes the text forms produced by reporttext: twoDecimals and its numeric twin twoDecimalsValue,
 * the shortest general form, and short dates and stamps. The tests use a Russian locale, which
 * writes a comma as the decimal mark.
 */
#include "report/ReportText.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace velmora::test {
namespace {

const QLocale ru(QLocale::Russian, QLocale::Russia);

TEST(ReportText, TwoDecimalsRoundLikeAPersonWithoutGrouping) {
    struct Case {
        double value;
        const char* text;
        double readBack;
    };
    // Each case gives the expected text and the value read back. Halves round away from zero for
    // both signs (-10.005 gives -10,01), 999.995 carries into a fourth integer digit, and anything
    // below half a cent prints 0,00.
    const Case cases[] = {
        {1234.5, "1234,50", 1234.5},
        {1234567.891, "1234567,89", 1234567.89}, // no digit grouping
        {10.005, "10,01", 10.01},                // held as 10.00499.. in binary
        {-10.005, "-10,01", -10.01},
        {2.675, "2,68", 2.68},
        {0.1 + 0.2, "0,30", 0.3},
        {0.004, "0,00", 0},
        {-0.004, "0,00", 0}, // no minus before a zero
        {0.005, "0,01", 0.01},
        {999.995, "1000,00", 1000},
        {0, "0,00", 0},
        {-300.25, "-300,25", -300.25},
        {1e-9, "0,00", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(reporttext::twoDecimals(c.value, ru), QString::fromUtf8(c.text));
        EXPECT_DOUBLE_EQ(reporttext::twoDecimalsValue(c.value), c.readBack);
    }
    // The decimal mark comes from the locale: the C locale gives a point.
    EXPECT_EQ(reporttext::twoDecimals(1234.5, QLocale::c()), QStringLiteral("1234.50"));
}

TEST(ReportText, GeneralFormIsShortest) {
    struct Case {
        double value;
        const char* text;
    };
    // -0.0 prints without a sign, and 0.1 + 0.2 prints 0,3 instead of its binary tail.
    const Case cases[] = {
        {0, "0"},     {-0.0, "0"},        {1234.5, "1234,5"}, {7000.1 + 0.2, "7000,3"},
        {875, "875"}, {-15.25, "-15,25"}, {0.1 + 0.2, "0,3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reporttext::general(c.value, ru), QString::fromUtf8(c.text)) << c.text;
}

TEST(ReportText, DatesAndStampInTheLocaleShortForm) {
    EXPECT_EQ(reporttext::shortDate(QDate(2021, 3, 4), ru), QStringLiteral("04.03.2021"));
    // An invalid QDate gives an empty string rather than a placeholder.
    EXPECT_EQ(reporttext::shortDate(QDate(), ru), QString());
    EXPECT_EQ(reporttext::stamp(QDateTime(QDate(2021, 3, 4), QTime(9, 5, 7)), ru),
              QStringLiteral("04.03.2021 09:05:07"));
}

} // namespace
} // namespace velmora::test
