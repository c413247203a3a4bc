/*
 * Builds the yearly expense report (RunRep11, over tbRash) and the yearly income report (RunRep12,
 * over tbInList) with one shared routine. It walks the journal's visible rows once, converts each
 * amount to the base currency with the account rate and adds it into a month bucket. It then
 * writes one line and one coloured chart point per month, followed by the year total and the chart
 * title. The journal and accounts tables stay detached from their views for the whole walk.
 */
#include "book/Book.h"
#include "book/MonthNames.h"
#include "report/ReportBuilders.h"
#include "report/ReportRun.h"
#include "report/ReportText.h"
#include "report/ReportWalk.h"

#include <array>

namespace velmora {

namespace {

enum class Trend { Expense, Income };

// One walk over the year's records into twelve month totals, then a line
// and a bar per month. A rise is bad news for expenses (red) and good news
// for income (green).
void yearReport(ReportRun& run, Table& journal, Trend trend) {
    DetachGuard j(journal), a(run.book.tbCounts);
    run.header("HTUYC");
    const RateTable rates(run.book.tbCounts);
    const Column& month = columnOf(journal, u"Month");
    const Column& summ = columnOf(journal, u"Summ");
    const Column& account = columnOf(journal, u"CountPoint");
    // Index 0 is unused so that months 1..12 index the array directly.
    std::array<double, 13> totals{};
    const int n = journal.recordCount();
    for (int i = 0; i < n; ++i) {
        const size_t row = journal.rowAtPos(i);
        // Progress counts every visible row, including the rows skipped below.
        run.reportProgress(i + 1, n);
        if (month.isNull(row) || summ.isNull(row))
            continue;
        const int m = month.i32(row);
        if (m < 1 || m > 12)
            continue;
        // Summ is scaled by 10000 and multiplied by the rate: Summ 150000 on an account with Kurs
        // 20000 adds 15 × 2 = 30.
        totals[size_t(m)] += double(summ.i64(row)) / 10000.0 * rates.rateOf(account, row);
    }
    double year = 0;
    for (int m = 1; m <= 12; ++m) {
        const double t = totals[size_t(m)];
        run.amountLine(monthName(m) + QStringLiteral(": "), t);
        uint32_t color;
        if (trend == Trend::Expense)
            color = (m > 1 && t != 0 && t >= totals[size_t(m - 1)]) ? ReportRed : ReportGreen;
        else
            color = (m > 1 && t != 0 && t > totals[size_t(m - 1)]) ? ReportGreen : ReportRed;
        // The chart gets the same rounded value that the line prints, so bar marks and text agree.
        run.addPoint(reporttext::twoDecimalsValue(t), monthName(m), color);
        year += t;
    }
    run.line(QString());
    run.amountLine(QStringLiteral("ИТОГО ЗА ГОД: "), year);
    run.title(run.reportName + QStringLiteral(" (") + run.reportYear +
              QStringLiteral(" г.). ИТОГО: ") + run.money(year));
}

} // namespace

void RunRep11(ReportRun& run) {
    yearReport(run, run.book.tbRash, Trend::Expense);
}

void RunRep12(ReportRun& run) {
    yearReport(run, run.book.tbInList, Trend::Income);
}

} // namespace velmora
