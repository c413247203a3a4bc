/*
 * Builds the journal filter expression and the month-total caption from the filter bar's values.
 */
#include "journal/JournalFilter.h"

namespace velmora {

QString journalFilterText(bool allUsers, bool byMonth, int user, int month, int year) {
    const QString period = QStringLiteral("month=%1 and year=%2").arg(month).arg(year);
    if (allUsers)
        return byMonth ? period : QString();
    const QString who = QStringLiteral("UserPoint=%1").arg(user);
    // For one user filtered by month this gives "UserPoint=5 and month=3 and year=2012".
    return byMonth ? who + QStringLiteral(" and ") + period : who;
}

QString monthTotalCaption(const QString& prefix, int month, int year) {
    // Month 3 is padded to "03", giving prefix + "03.2012 = ".
    return prefix + QStringLiteral("%1.%2 = ").arg(month, 2, 10, QLatin1Char('0')).arg(year);
}

} // namespace velmora
