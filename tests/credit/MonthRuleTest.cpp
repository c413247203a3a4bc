// The one-month-later rule of the schedules and the overdue comparison.
#include "credit/MonthRule.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// The rule gives the same day next month, with any day past 28 held at 28. So Jan 31 → Feb 28, Mar
// 30 → Apr 28, and Dec 31 → Jan 28 of the next year.
TEST(MonthRule, NextMonthWithTheDayHeldAt28) {
    struct Case {
        QDate from, expected;
    } cases[] = {
        {QDate(2012, 1, 31), QDate(2012, 2, 28)},
        {QDate(2012, 2, 28), QDate(2012, 3, 28)},
        {QDate(2012, 3, 30), QDate(2012, 4, 28)},
        {QDate(2012, 12, 15), QDate(2013, 1, 15)},
        {QDate(2012, 12, 31), QDate(2013, 1, 28)},
        {QDate(2012, 6, 1), QDate(2012, 7, 1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(oneMonthLater(c.from), c.expected) << c.from.toString(Qt::ISODate).toStdString();
    // An invalid date stays invalid.
    EXPECT_FALSE(oneMonthLater(QDate()).isValid());
}

// A loan is overdue only when the due day is strictly before today; a null due date never is.
TEST(MonthRule, OverdueOnlyAfterTheDay) {
    const QDate today(2012, 3, 15);
    EXPECT_TRUE(isOverdue(QDate(2012, 3, 14), today));
    EXPECT_FALSE(isOverdue(QDate(2012, 3, 15), today));
    EXPECT_FALSE(isOverdue(QDate(2012, 3, 16), today));
    EXPECT_FALSE(isOverdue(QDate(), today));
}

} // namespace
} // namespace velmora
