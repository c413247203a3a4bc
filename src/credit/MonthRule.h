#pragma once

#include <QDate>

namespace velmora {

// Monthly schedules move a date to the same day of the next month, the day
// held at 28 so that the result exists in every month: 31 January gives
// 28 February, 15 December gives 15 January of the next year.
QDate oneMonthLater(const QDate& date);

// A due date has passed once today is later than it; the day itself is not
// overdue. An empty date is never overdue.
bool isOverdue(const QDate& due, const QDate& today);

} // namespace velmora
