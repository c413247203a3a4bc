#pragma once

#include "report/ReportCatalog.h"
#include "report/ReportOutput.h"

#include <QDate>
#include <QString>
#include <functional>

namespace velmora {

class Book;
class ReportDialogs;
class Table;
class Ui;
class UserChoice;
struct ReportRun;

// The report page's state and the build behind "Построить": it gathers the
// inputs, pre-filters the table a report walks, runs the report's builder
// and puts every table back as it was, whatever happened.
class ReportDriver {
public:
    // `users` gives the chosen user; without it the reports are for all users.
    ReportDriver(Book& book, Ui& ui, ReportDialogs& dialogs, UserChoice* users);

    // --- Page state (the widgets bind to it) ---
    QString reportName; // the text of the report list
    bool allUsers = false;
    QDate date1, date2;
    // The base currency's label, read at the start of every build.
    std::function<QString()> baseCurrency;

    // --- What the page shows while and after building ---
    std::function<void(bool shown)> showProgress;
    std::function<void(int percent)> progress;
    std::function<void()> showChartPage;
    std::function<void()> showTextPage;
    ReportOutput output;

    // Builds the report named by reportName. A name that is no report, a
    // cancelled question or an error leaves the page empty (or with the
    // lines written so far). Returns whether a report was built.
    bool bGetReportClick();
    // The newest entry (by code) dated before the day before `from`, for a
    // walk in date order to start at; -1 when there is none. `userCode` 0
    // means every user's entries.
    int GetJampCode(int userCode, const QDate& from);

    // "Выбор отчета...": a chosen name becomes the report name (nothing is built).
    bool chooseReport();
    // "Сохранить как...": the text lines to a file, CR LF, system code page.
    bool saveText();
    // "Очистить".
    void clearText() { output.lines.clear(); }

private:
    void runBranch(ReportKind kind, ReportRun& run);
    bool pickMonth(ReportRun& run);
    void monthBranch(ReportKind kind, ReportRun& run);
    void intervalBranch(ReportKind kind, ReportRun& run);
    void yearBranch(ReportKind kind, ReportRun& run);
    void incomeMinusExpense(ReportRun& run);
    int userCode() const;
    QString filterFor(const QString& tail, bool forAllUsers) const;

    Book& book_;
    Ui& ui_;
    ReportDialogs& dialogs_;
    UserChoice* users_;
};

} // namespace velmora
