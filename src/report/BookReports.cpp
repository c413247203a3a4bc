/*
 * Builds four account and debt reports from book tables for a ReportRun. Each report holds its
 * table under a ViewGuard, and under a DetachGuard where one is used, then reorders or filters the
 * table and walks the visible rows by position. Stored amounts are read as fixed-point integers.
 * For each listed row a report adds a chart point and a text line, then it writes a grand total
 * line and sets the report title.
 */
#include "book/Book.h"
#include "report/ReportBuilders.h"
#include "report/ReportRun.h"
#include "report/ReportText.h"
#include "report/ReportWalk.h"

#include <unordered_map>

namespace velmora {

namespace {

// Amounts are stored as integers in ten-thousandths, and null reads as 0; for example 1234500
// gives 123.45.
double moneyAt(const Column& c, size_t row) {
    return c.isNull(row) ? 0.0 : double(c.i64(row)) / 10000.0;
}

int intAt(const Column& c, size_t row, int empty = 0) {
    return c.isNull(row) ? empty : c.i32(row);
}

// Dates are stored as Julian day numbers; a null date gives an empty string.
QString dateAt(const ReportRun& run, const Column& c, size_t row) {
    return c.isNull(row) ? QString()
                         : reporttext::shortDate(QDate::fromJulianDay(c.i32(row)), run.locale);
}

QString plainTitle(const ReportRun& run, double total) {
    return run.reportName + QStringLiteral(" ИТОГО: ") + run.money(total);
}

} // namespace

// Every account of the pre-filtered list, whatever its balance.
void RunRep7(ReportRun& run) {
    Table& t = run.book.tbCounts;
    run.header("HTCU");
    ViewGuard keep(t);
    t.setIndexFieldNames(QStringLiteral("user"));
    const Column& name = columnOf(t, u"Name");
    const Column& sum = columnOf(t, u"Sum");
    const Column& kurs = columnOf(t, u"Kurs");
    const Column& user = columnOf(t, u"User");
    double total = 0;
    for (int i = 0, n = t.recordCount(); i < n; ++i) {
        const size_t row = t.rowAtPos(i);
        const double k = moneyAt(kurs, row);
        // A zero or null rate counts as 1, so the sum is taken as it stands: sum 50 with rate 0
        // gives 50, sum 50 with rate 3.5 gives 175.
        const double g = moneyAt(sum, row) * (k == 0 ? 1.0 : k);
        const QString label = name.text(row) + run.userSuffix(intAt(user, row));
        run.addPoint(reporttext::twoDecimalsValue(g), label);
        run.amountLine(label + QStringLiteral(": "), g);
        total += g;
    }
    run.line(QString());
    run.amountLine(QStringLiteral("ИТОГО: "), total);
    run.title(plainTitle(run, total));
}

// The debts among the credit rows; each row counts in the total, only
// those still owed are listed.
void RunRep8(ReportRun& run) {
    Table& t = run.book.tbCredit;
    DetachGuard d(t);
    run.header("HTCU");
    ViewGuard keep(t);
    // Ordering by UserPoint keeps each user's rows together in the listing.
    t.setIndexFieldNames(QStringLiteral("UserPoint"));
    const Column& name = columnOf(t, u"Name");
    const Column& isCredit = columnOf(t, u"IsCredit");
    const Column& dolg = columnOf(t, u"DolgSum");
    const Column& start = columnOf(t, u"DateStart");
    const Column& user = columnOf(t, u"UserPoint");
    double total = 0;
    for (int i = 0, n = t.recordCount(); i < n; ++i) {
        const size_t row = t.rowAtPos(i);
        // Rows flagged as credits are skipped; a null flag counts as a debt.
        if (!isCredit.isNull(row) && isCredit.i32(row) != 0)
            continue;
        const double g = moneyAt(dolg, row);
        // A negative amount therefore lowers the total without a line of its own.
        total += g;
        if (g > 0) {
            const QString suffix = run.userSuffix(intAt(user, row));
            run.addPoint(reporttext::twoDecimalsValue(g), name.text(row) + suffix);
            run.amountLine(suffix + name.text(row) + QStringLiteral(". Нужно отдать: ") +
                               dateAt(run, start, row) + QStringLiteral(". Сумма: "),
                           g);
        }
    }
    run.line(QString());
    run.amountLine(QStringLiteral("ИТОГО: "), total);
    run.title(plainTitle(run, total));
}

// Debts owed to the household: everyone's, or the chosen user's.
void RunRep9(ReportRun& run) {
    Table& t = run.book.tbIC;
    DetachGuard d(t);
    run.header("HTCU");
    ViewGuard keep(t);
    // With all users the table's filter is switched off; otherwise it is replaced by one on the
    // chosen user's code.
    if (run.allUsers) {
        t.setFiltered(false);
    } else {
        t.setFilter(QStringLiteral("UserPoint=") + QString::number(run.userCode));
        t.setFiltered(true);
    }
    const Column& name = columnOf(t, u"Name");
    const Column& sum = columnOf(t, u"Sum");
    const Column& back = columnOf(t, u"Date2");
    const Column& user = columnOf(t, u"UserPoint");
    double total = 0;
    for (int i = 0, n = t.recordCount(); i < n; ++i) {
        const size_t row = t.rowAtPos(i);
        const double g = moneyAt(sum, row);
        // As in RunRep8, amounts of zero or less stay in the total but get no line.
        total += g;
        if (g <= 0)
            continue;
        // A debt without a user names nobody.
        const QString suffix = user.isNull(row) ? QString() : run.userSuffix(user.i32(row), false);
        run.addPoint(reporttext::twoDecimalsValue(g), name.text(row) + suffix);
        QString text = QStringLiteral("Кто должен: ") + name.text(row);
        if (!suffix.isEmpty())
            text += QStringLiteral(". Кому должен: ") + suffix;
        text += QStringLiteral(". Когда вернет: ") + dateAt(run, back, row) +
                QStringLiteral(". Сумма: ");
        run.amountLine(text, g);
    }
    run.line(QString());
    run.amountLine(QStringLiteral("ИТОГО: "), total);
    run.title(plainTitle(run, total));
}

// The credits: monthly payments of those still being paid, then what has
// been paid on each.
void RunRep10(ReportRun& run) {
    Book& b = run.book;
    Table& t = b.tbCredit;
    DetachGuard d(t);
    run.header("HTCU");
    run.line(QStringLiteral("=== Ежемесячные выплаты по кредитам ==="));
    ViewGuard keep(t);
    t.setIndexFieldNames(QStringLiteral("UserPoint"));
    const Column& code = columnOf(t, u"Code");
    const Column& name = columnOf(t, u"Name");
    const Column& isCredit = columnOf(t, u"IsCredit");
    const Column& monthSum = columnOf(t, u"MonthSum");
    const Column& monthCount = columnOf(t, u"MonthCount");
    const Column& user = columnOf(t, u"UserPoint");
    // Credit rows, those with a non-null, nonzero flag, are collected once in index order, so both
    // sections below list them in the same order.
    std::vector<size_t> credits;
    for (int i = 0, n = t.recordCount(); i < n; ++i) {
        const size_t row = t.rowAtPos(i);
        if (!isCredit.isNull(row) && isCredit.i32(row) != 0)
            credits.push_back(row);
    }
    double monthly = 0;
    int unpaid = 0;
    for (size_t row : credits) {
        const double m = moneyAt(monthSum, row);
        // Every credit's monthly sum adds to the total, but only positive ones are listed and
        // counted as unpaid.
        monthly += m;
        if (m <= 0)
            continue;
        ++unpaid;
        const QString suffix = run.userSuffix(intAt(user, row));
        run.addPoint(reporttext::twoDecimalsValue(m), name.text(row) + suffix);
        run.amountLine(
            suffix + name.text(row) + QStringLiteral(". Осталось выплачивать: ") +
                (monthCount.isNull(row) ? QString() : QString::number(monthCount.i32(row))) +
                QStringLiteral(" мес. Ежемесячный платеж: "),
            m);
    }
    run.amountLine(QStringLiteral("ИТОГО В МЕСЯЦ: "), monthly);
    run.title(QStringLiteral("Ежемесячные выплаты по кредитам ИТОГО: ") + run.money(monthly));
    run.line(QString());
    run.line(QStringLiteral("=== Инфориация по кредитам ==="));
    run.line(QStringLiteral("Количество непогашенных кредитов: ") + QString::number(unpaid));

    // The payments of every credit in one walk, in the payments' own order.
    std::unordered_map<int, double> paid;
    {
        Table& p = b.tbCrList;
        DetachGuard dp(p);
        ViewGuard keepPayments(p);
        // The payments table is walked unfiltered, so every payment counts whatever filter it had
        // before.
        p.setFiltered(false);
        const Column& credit = columnOf(p, u"CreditPoint");
        const Column& sum = columnOf(p, u"Sum");
        for (int i = 0, n = p.recordCount(); i < n; ++i) {
            const size_t row = p.rowAtPos(i);
            if (!credit.isNull(row))
                paid[credit.i32(row)] += moneyAt(sum, row);
        }
    }
    double grand = 0;
    for (size_t row : credits) {
        // A credit with no Code or no payments shows 0 paid; payments of 100 and 50 with
        // CreditPoint 7 give 150 for the credit whose Code is 7.
        const auto it = code.isNull(row) ? paid.end() : paid.find(code.i32(row));
        const double s = it == paid.end() ? 0.0 : it->second;
        grand += s;
        run.amountLine(QStringLiteral("По кредиту ") + name.text(row) +
                           QStringLiteral(" всего выплачено: "),
                       s);
    }
    run.amountLine(QStringLiteral("ИТОГО ПО ВСЕМ: "), grand);
}

} // namespace velmora
