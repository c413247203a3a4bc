/*
 * Date rules shared by the loan and credit lists: a one-month step with the day held at 28, and
 * the overdue test.
 */
#include "credit/MonthRule.h"

#include <algorithm>

namespace velmora {

QDate oneMonthLater(const QDate& date) {
    if (!date.isValid())
        return date;
    int month = date.month() + 1;
    int year = date.year();
    if (month > 12) {
        month = 1;
        ++year;
    }
    return QDate(year, month, std::min(date.day(), 28));
}

bool isOverdue(const QDate& due, const QDate& today) {
    return due.isValid() && today > due;
}

} // namespace velmora
