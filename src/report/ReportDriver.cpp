/*
 * Builds one report on the book. bGetReportClick copies the page state into a ReportRun, detaches
 * the book's tables, and dispatches by kind. Each branch asks for what it still needs, such as a
 * month or a year. It then narrows the journal the builder walks with a filter text under a
 * ViewGuard, so the view comes back afterwards, and calls the matching RunRep builder; income
 * minus expense sums both journals itself instead. An exception thrown in any branch ends in
 * bGetReportClick, which returns false and keeps the lines written so far.
 */
#include "report/ReportDriver.h"

#include "book/Book.h"
#include "book/FlagGuard.h"
#include "book/MonthNames.h"
#include "book/TextFile.h"
#include "book/Ui.h"
#include "book/UserChoice.h"
#include "journal/MonthPicker.h"
#include "report/ReportBuilders.h"
#include "report/ReportDialogs.h"
#include "report/ReportRun.h"
#include "report/ReportText.h"
#include "report/ReportWalk.h"

#include <QFileInfo>
#include <memory>
#include <vector>

namespace velmora {

namespace {

// A filter text, or nothing for the filter flag off.
using FilterText = std::optional<QString>;

// An empty text still switches filtering on, so callers that may have nothing to filter pass
// nothing instead.
void applyFilter(Table& table, const FilterText& text) {
    if (text) {
        table.setFilter(*text);
        table.setFiltered(true);
    } else {
        table.setFiltered(false);
    }
}

// The sum of a journal's visible entries in the base currency.
double journalSum(Book& book, Table& journal) {
    const RateTable rates(book.tbCounts);
    const Column& summ = columnOf(journal, u"Summ");
    const Column& account = columnOf(journal, u"CountPoint");
    double sum = 0;
    // Sums are stored as integers in ten-thousandths and each is multiplied by the rate RateTable
    // gives for the row's account: 1234500 at rate 2 adds 123.45 × 2 = 246.9. Null sums are
    // skipped, and only records the current filter leaves visible are walked.
    for (int i = 0, n = journal.recordCount(); i < n; ++i) {
        const size_t row = journal.rowAtPos(i);
        if (!summ.isNull(row))
            sum += double(summ.i64(row)) / 10000.0 * rates.rateOf(account, row);
    }
    return sum;
}

} // namespace

ReportDriver::ReportDriver(Book& book, Ui& ui, ReportDialogs& dialogs, UserChoice* users)
    : reportName(velmora::reportName(ReportKind::ExpenseCurrentMonth)), date1(book.today()),
      date2(book.today()), book_(book), ui_(ui), dialogs_(dialogs), users_(users) {}

int ReportDriver::userCode() const {
    return users_ ? users_->code() : 0;
}

// With a user, the user condition comes first and is joined with and: user 3 and tail
// disabled=false give UserPoint=3 and disabled=false, while an empty tail gives UserPoint=3 alone.
QString ReportDriver::filterFor(const QString& tail, bool forAllUsers) const {
    if (forAllUsers)
        return tail;
    const QString user = QStringLiteral("UserPoint=") + QString::number(userCode());
    return tail.isEmpty() ? user : user + QStringLiteral(" and ") + tail;
}

bool ReportDriver::bGetReportClick() {
    output.clear();
    const auto kind = reportKind(reportName);
    // The series is set before the name is checked, so even an unknown name leaves a cleared
    // output with a pie series.
    output.chart.series =
        kind && isYearReport(*kind) ? ReportChart::Series::Bar : ReportChart::Series::Pie;
    if (!kind)
        return false;

    ReportRun run(book_, output);
    run.reportName = reportName;
    // Without a user choice the report is always for all users, whatever the page flag says.
    run.allUsers = allUsers || !users_;
    run.userCode = userCode();
    run.userName = users_ ? users_->name() : QString();
    run.date1 = date1;
    run.date2 = date2;
    if (baseCurrency)
        run.BVName = baseCurrency();
    run.now = book_.now();
    run.progress = progress;

    // No grid follows the walks; every table is put back when the build ends.
    std::vector<std::unique_ptr<DetachGuard>> detached;
    // Each guard detaches one table for the build, and destroying it puts the table back, both on
    // a normal return and when an exception leaves the try.
    for (Table* t : {&book_.tbCat, &book_.tbUnCat, &book_.tbInData, &book_.tbUsers, &book_.tbCounts,
                     &book_.tbInList, &book_.tbRash, &book_.tbCredit, &book_.tbCrList, &book_.tbIC})
        detached.push_back(std::make_unique<DetachGuard>(*t));
    FlagGuard running(book_.reportRunning);
    try {
        runBranch(*kind, run);
        // A build cancelled at a question writes no lines, so it counts as not built.
        return !output.lines.isEmpty();
    } catch (...) {
        // A failed build shows what it wrote so far; the tables are back.
        return false;
    }
}

void ReportDriver::runBranch(ReportKind kind, ReportRun& run) {
    using K = ReportKind;
    switch (kind) {
    case K::ExpenseCurrentMonth:
    case K::ExpensePreviousMonth:
    case K::ExpenseChosenMonth:
    case K::IncomeCurrentMonth:
    case K::IncomePreviousMonth:
    case K::IncomeChosenMonth:
        monthBranch(kind, run);
        break;
    case K::ExpenseInterval:
    case K::ExpenseIntervalBySubcategory:
    case K::IncomeInterval:
    case K::ExpenseByUser:
        intervalBranch(kind, run);
        break;
    case K::ExpenseYearByMonth:
    case K::IncomeYearByMonth:
        yearBranch(kind, run);
        break;
    case K::AccountBalances: {
        ViewGuard keep(book_.tbCounts);
        // Balances filter the accounts table on its User column, not on UserPoint as the journals
        // do.
        applyFilter(book_.tbCounts, run.allUsers ? FilterText()
                                                 : FilterText(QStringLiteral("User=") +
                                                              QString::number(run.userCode)));
        RunRep7(run);
        break;
    }
    case K::MyDebts:
    case K::CreditSummary: {
        if (kind == K::CreditSummary && showTextPage)
            showTextPage();
        ViewGuard keep(book_.tbCredit);
        applyFilter(book_.tbCredit, filterFor(QStringLiteral("disabled=false"), run.allUsers));
        if (kind == K::MyDebts)
            RunRep8(run);
        else
            RunRep10(run);
        break;
    }
    // Debts owed to me get no pre-filter here; the builder walks the tables as they are.
    case K::OwedToMe:
        RunRep9(run);
        break;
    case K::IncomeMinusExpense:
        incomeMinusExpense(run);
        break;
    }
}

bool ReportDriver::pickMonth(ReportRun& run) {
    MonthPickerModel model(book_.today());
    // The dialog must answer yes and the model must also be confirmed; if either is missing, the
    // report is cancelled.
    if (!dialogs_.runMonthPicker(model) || !model.confirmed())
        return false;
    run.reportMonth = model.monthText();
    run.reportYear = model.yearText();
    return true;
}

void ReportDriver::monthBranch(ReportKind kind, ReportRun& run) {
    using K = ReportKind;
    // The month comes from the run's clock, so a fixed clock gives the same months on every run.
    int y = run.now.date().year();
    int m = run.now.date().month();
    if (kind == K::ExpenseChosenMonth || kind == K::IncomeChosenMonth) {
        if (!pickMonth(run))
            return;
    } else {
        if (kind == K::ExpensePreviousMonth || kind == K::IncomePreviousMonth) {
            // The month before January is December of the previous year: month 1 of year Y becomes
            // month 12 of Y-1.
            if (m == 1) {
                m = 12;
                --y;
            } else {
                --m;
            }
        }
        run.reportMonth = QString::number(m);
        run.reportYear = QString::number(y);
    }
    const bool expense = kind == K::ExpenseCurrentMonth || kind == K::ExpensePreviousMonth ||
                         kind == K::ExpenseChosenMonth;
    Table& journal = expense ? book_.tbRash : book_.tbInList;
    ViewGuard keep(journal);
    applyFilter(journal, filterFor(QStringLiteral("Year=") + run.reportYear +
                                       QStringLiteral(" and Month=") + run.reportMonth,
                                   run.allUsers));
    if (expense)
        RunRep1(run);
    else
        RunRep2(run);
}

void ReportDriver::intervalBranch(ReportKind kind, ReportRun& run) {
    using K = ReportKind;
    // Panel shows the progress panel on entry and hides it in its destructor, so the panel
    // disappears on every exit from the branch, an exception included.
    struct Panel {
        const std::function<void(bool)>& show;
        explicit Panel(const std::function<void(bool)>& s) : show(s) { callShow(true); }
        ~Panel() { callShow(false); }
        void callShow(bool on) {
            if (show)
                show(on);
        }
    } panel(showProgress);

    // The journal is narrowed by year only when both dates fall in the same year; across years no
    // year condition is set and every entry of the chosen user stays visible.
    const bool sameYear = run.date1.year() == run.date2.year();
    const QString year =
        sameYear ? QStringLiteral("Year=") + QString::number(run.date1.year()) : QString();
    // Who spent how much lists every user: never filtered by the user box.
    const bool allUsersFilter = run.allUsers || kind == K::ExpenseByUser;
    Table& journal = kind == K::IncomeInterval ? book_.tbInList : book_.tbRash;
    ViewGuard keep(journal);
    // Expense journals are walked in date order; the income journal keeps its current index.
    if (kind != K::IncomeInterval)
        journal.setIndexFieldNames(QStringLiteral("Date"));
    const QString filter = filterFor(year, allUsersFilter);
    // An empty filter (all users and dates in different years) turns filtering off instead of
    // setting an empty text.
    applyFilter(journal, filter.isEmpty() ? FilterText() : FilterText(filter));
    switch (kind) {
    case K::ExpenseInterval:
        RunRep3(run);
        break;
    case K::ExpenseIntervalBySubcategory:
        // User 0 here makes the start be searched over every user's entries.
        run.reportStartCode = GetJampCode(run.allUsers ? 0 : run.userCode, run.date1);
        RunRep5(run);
        break;
    case K::IncomeInterval:
        RunRep4(run);
        break;
    default:
        RunRep6(run);
        break;
    }
}

void ReportDriver::yearBranch(ReportKind kind, ReportRun& run) {
    const auto answer = ui_.input(QStringLiteral("За какой год?"), QStringLiteral("Год:"),
                                  QString::number(run.now.date().year()));
    if (!answer)
        return;
    // Only a year number reaches the filter; anything else builds nothing.
    bool ok = false;
    // Surrounding spaces are ignored; a non-number throws, which bGetReportClick catches and
    // treats as not built.
    const int year = answer->trimmed().toInt(&ok);
    if (!ok)
        throw TableError(QStringLiteral("Неверный год \"%1\"").arg(*answer));
    run.reportYear = *answer;
    if (showProgress)
        showProgress(true);
    if (showChartPage)
        showChartPage();
    // The progress panel is hidden on both the normal and the exceptional path, and the exception
    // is rethrown to bGetReportClick.
    try {
        Table& journal = kind == ReportKind::ExpenseYearByMonth ? book_.tbRash : book_.tbInList;
        ViewGuard keep(journal);
        applyFilter(journal,
                    filterFor(QStringLiteral("Year=") + QString::number(year), run.allUsers));
        if (kind == ReportKind::ExpenseYearByMonth)
            RunRep11(run);
        else
            RunRep12(run);
    } catch (...) {
        if (showProgress)
            showProgress(false);
        throw;
    }
    if (showProgress)
        showProgress(false);
}

void ReportDriver::incomeMinusExpense(ReportRun& run) {
    if (!pickMonth(run))
        return;
    const QString filter = filterFor(QStringLiteral("Year=") + run.reportYear +
                                         QStringLiteral(" and Month=") + run.reportMonth,
                                     run.allUsers);
    // Each journal is filtered in its own scope, so its view is restored before the other is
    // touched; both use the same month and user filter.
    double expense = 0, income = 0;
    {
        ViewGuard keep(book_.tbRash);
        applyFilter(book_.tbRash, filter);
        expense = journalSum(book_, book_.tbRash);
    }
    run.addPoint(expense, QStringLiteral("Расход"), ReportRed);
    {
        ViewGuard keep(book_.tbInList);
        applyFilter(book_.tbInList, filter);
        income = journalSum(book_, book_.tbInList);
    }
    run.addPoint(income, QStringLiteral("Доход"), ReportGreen);

    const QString month = monthName(run.reportMonth.toInt()) + QLatin1Char(' ') + run.reportYear +
                          QStringLiteral(" год");
    const QString currency = QLatin1Char(' ') + run.BVName + QLatin1Char('.');
    run.line(QStringLiteral("<===== Отчет ====>"));
    run.line(QString());
    run.line(QStringLiteral("Тип отчета: ") + run.reportName);
    run.line(run.allUsers ? QStringLiteral("По всем пользователям")
                          : QStringLiteral("Пользователь: ") + run.userName);
    run.line(QStringLiteral("Отчет за месяц: ") + month);
    run.line(QStringLiteral("Дата/время создания отчета: ") +
             reporttext::stamp(run.now, run.locale));
    run.line(QString());
    run.line(QStringLiteral("Доход: ") + reporttext::general(income, run.locale) + currency);
    run.line(QStringLiteral("Расход: ") + reporttext::general(expense, run.locale) + currency);
    run.line(QStringLiteral("Доход минус расход: ") +
             reporttext::general(income - expense, run.locale) + currency);
    // The title gives income minus expense; for example, income 500 and expense 320 show 180.
    run.title(run.reportName + QStringLiteral(" (") + month + QStringLiteral("). РАЗНИЦА: ") +
              run.money(income - expense));
}

int ReportDriver::GetJampCode(int userCode, const QDate& from) {
    Table& t = book_.tbRash;
    ViewGuard keep(t);
    t.setIndexFieldNames(QStringLiteral("Code"));
    if (userCode != 0)
        t.setFilter(QStringLiteral("UserPoint=") + QString::number(userCode));
    else
        t.setFiltered(false);
    const Column& code = columnOf(t, u"Code");
    const Column& date = columnOf(t, u"Date");
    // Dates are compared as Julian day numbers against the day before `from`: for `from` on day D,
    // entries dated D-1 or later are skipped, so the first match is dated D-2 or earlier.
    const int64_t limit = from.addDays(-1).toJulianDay();
    // Walking back from the highest code, the first entry that passes is returned; an entry with
    // no date passes, and one with no code gives 0.
    for (int i = t.recordCount() - 1; i >= 0; --i) {
        const size_t row = t.rowAtPos(i);
        if (!date.isNull(row) && date.i32(row) >= limit)
            continue;
        return code.isNull(row) ? 0 : code.i32(row);
    }
    // -1 when no visible entry qualifies, which includes an empty table.
    return -1;
}

bool ReportDriver::chooseReport() {
    const auto chosen = dialogs_.runReportSelect();
    if (!chosen)
        return false;
    // Any chosen text is taken as the name; an unknown one shows up only when the report is built.
    reportName = *chosen;
    return true;
}

bool ReportDriver::saveText() {
    auto path = ui_.saveFile(QStringLiteral("Сохранить как..."), QStringLiteral("rep.txt"),
                             QStringLiteral("Текстовые файлы (*.txt)"));
    if (!path)
        return false;
    // A path without a suffix gets .txt, so rep becomes rep.txt, while rep.csv is kept as it is.
    if (QFileInfo(*path).suffix().isEmpty())
        *path += QStringLiteral(".txt");
    // On a failed write the user is told, and the output lines stay as they were.
    if (!textfile::writeLines(*path, output.lines)) {
        ui_.message(QStringLiteral("Не удалось записать файл ") + *path, QStringLiteral("Ошибка"));
        return false;
    }
    return true;
}

} // namespace velmora
