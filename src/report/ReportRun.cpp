/*
 * Builds the text pieces of one report run and appends them to the run's output in call order.
 * Amounts go through two(), which hands rounding and the decimal separator to
 * reporttext::twoDecimals with the run's locale; money() adds the currency label. header() turns a
 * string of letter codes into header lines. userNameOf() and userSuffix() look up user names in
 * the users table. reportProgress() passes the percentage on to the progress callback, but only
 * when it has changed.
 */
#include "report/ReportRun.h"

#include "book/Book.h"
#include "book/MonthNames.h"
#include "report/ReportText.h"
#include "report/ReportWalk.h"

#include <cmath>

namespace velmora {

QString ReportRun::two(double amount) const {
    return reporttext::twoDecimals(amount, locale);
}

// With BVName "руб" and a comma locale, 1234.5 becomes "1234,50 руб.".
QString ReportRun::money(double amount) const {
    return two(amount) + QLatin1Char(' ') + BVName + QLatin1Char('.');
}

void ReportRun::amountLine(const QString& prefix, double amount) {
    line(prefix + money(amount));
}

QString ReportRun::monthTitle() const {
    // reportMonth is read with toInt, so a non-numeric text reaches monthName as 0.
    return monthName(reportMonth.toInt()) + QLatin1Char(' ') + reportYear + QStringLiteral(" год.");
}

QString ReportRun::intervalTitle() const {
    return reporttext::shortDate(date1, locale) + QStringLiteral(" - ") +
           reporttext::shortDate(date2, locale);
}

// Reads letters up to the terminating NUL, so "HTUYC" gives banner, type, user, year and creation
// stamp in that order; unknown letters are skipped and a repeated letter writes its lines again.
void ReportRun::header(const char* pieces) {
    for (const char* p = pieces; *p; ++p) {
        switch (*p) {
        case 'H':
            line(QStringLiteral("<===== Отчет ====>"));
            line(QString());
            break;
        case 'T':
            line(QStringLiteral("Тип отчета: ") + reportName);
            break;
        case 'U':
            line(allUsers ? QStringLiteral("По всем пользователям")
                          : QStringLiteral("Пользователь: ") + userName);
            break;
        case 'M':
            line(QStringLiteral("Отчет за месяц: ") + monthTitle());
            break;
        case 'I':
            line(QStringLiteral("Начало интервала: ") + reporttext::shortDate(date1, locale));
            line(QStringLiteral("Конец интервала: ") + reporttext::shortDate(date2, locale));
            break;
        case 'Y':
            line(QStringLiteral("Отчетный год: ") + reportYear);
            break;
        case 'C':
            line(QStringLiteral("Дата/время создания отчета: ") + reporttext::stamp(now, locale));
            break;
        default:
            break;
        }
    }
    line(QString());
}

// Scans the live rows in order; the first row with a non-null Code equal to `code` gives the name,
// and no match gives an empty string. columnOf throws if either field is missing.
QString ReportRun::userNameOf(int code) const {
    const Table& users = book.tbUsers;
    const Column& c = columnOf(users, u"Code");
    const Column& n = columnOf(users, u"Name");
    for (size_t row : users.liveRows())
        if (!c.isNull(row) && c.i32(row) == code)
            return n.text(row);
    return QString();
}

QString ReportRun::userSuffix(int code, bool trailingBlank) const {
    // A single-user report returns nothing, because the header already names the user; otherwise
    // the result is " (Name) ", or " (Name)" without the trailing blank.
    if (!allUsers)
        return QString();
    return QStringLiteral(" (") + userNameOf(code) +
           (trailingBlank ? QStringLiteral(") ") : QStringLiteral(")"));
}

void ReportRun::addPoint(double value, const QString& label, std::optional<uint32_t> color) {
    out.chart.points.push_back({value, label, color});
}

void ReportRun::reportProgress(int64_t position, int64_t count) {
    // A missing callback or a count of zero or less ends the call before any division by zero.
    if (!progress || count <= 0)
        return;
    // Computed in double so that position*100 cannot overflow; position 1 of 3 gives 33, and 2 of
    // 3 gives 67.
    const int percent = int(std::lround(double(position) * 100.0 / double(count)));
    // lastPercent_ starts at -1, so the first call always reaches the callback; later calls that
    // land on the same percentage are dropped.
    if (percent == lastPercent_)
        return;
    lastPercent_ = percent;
    progress(percent);
}

} // namespace velmora
