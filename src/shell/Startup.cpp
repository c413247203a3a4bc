/*
 * Runs the program's start in two phases on the shared Shell. FormCreate clears the book's guard
 * flags, loads the book, puts back logged changes, re-dates the sample on a first start, applies
 * the settings through the hooks and marks the deferred start as due. TimerTimer, called later,
 * checks the start-up password and the load result, then shows the start messages, reminders, the
 * due backup and the tip. The first-start marker decides whether the sample is moved and whether
 * the backup is skipped.
 */
#include "shell/Startup.h"

#include "book/Book.h"
#include "book/FlagGuard.h"
#include "shell/Shell.h"
#include "book/Ui.h"
#include "book/AccountFlags.h"
#include "book/ChangeLog.h"

#include <QFile>

namespace velmora {

bool checkFirstStart(const QString& programFolder) {
    QString folder = programFolder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const QString marker = folder + QLatin1String(FirstStartMarker);
    if (QFile::exists(marker))
        return false;
    QFile f(marker);
    if (f.open(QIODevice::WriteOnly))
        f.write("1\n");
    return true;
}

namespace {

void redateJournal(Book& book, Table& journal, const QDate& today) {
    // i counts only rows with a non-null Code, so in the table's current order the first such row
    // gets today and the third gets today minus 2; rows without a Code keep their dates.
    int i = -1;
    journal.first();
    while (!journal.eof()) {
        if (!journal.field(u"Code").isNull()) {
            ++i;
            const QDate date = today.addDays(-i);
            FlagGuard program(book.entryEditMode); // no entry dialog for the program's own edit
            if (journal.edit()) {
                journal.field(u"Date").setDate(date);
                journal.field(u"Year").setInt(date.year());
                journal.field(u"Month").setInt(date.month());
                journal.post();
            }
        }
        journal.next();
    }
}

void movePlans(Table& plan, const QDate& today) {
    // The filter is lifted so that rows it hides get the current month too, and controls stay
    // disabled while every row is edited.
    plan.disableControls();
    plan.setFiltered(false);
    plan.first();
    while (!plan.eof()) {
        if (plan.edit()) {
            plan.field(u"Year").setInt(today.year());
            plan.field(u"Month").setInt(today.month());
            plan.post();
        }
        plan.next();
    }
    plan.setFiltered(true);
    plan.enableControls();
}

} // namespace

void redateSample(Book& book) {
    const QDate today = book.today();
    redateJournal(book, book.tbRash, today);
    redateJournal(book, book.tbInList, today);
    // Indexed by Date only after both loops, so each journal was walked in its earlier order while
    // its dates changed.
    book.tbRash.setIndexFieldNames(QStringLiteral("Date"));
    book.tbInList.setIndexFieldNames(QStringLiteral("Date"));
    movePlans(book.tbRashPlan, today);
    movePlans(book.tbDohodPlan, today);
}

void FormCreate(Shell& shell) {
    Book& book = shell.book;
    // Checked before the load; this call writes the marker, so isFRun is the only record of the
    // answer for this session.
    const bool firstRun = checkFirstStart(book.programFolder());
    shell.isFRun = firstRun;

    book.loadFailed = false;
    book.InsFlag = false;
    book.UserDelFlag = false;
    book.journalEditGuard = false;
    book.entryEditMode = false;
    book.reportRunning = false;
    book.subcategoryGuard = false;

    // The first section is selected before the load: button 1 and page 0, tsList.
    shell.pages.HideTabs();
    shell.pages.LeftPanelClick(1);
    shell.pages.LastLeftPanel = 1;
    shell.window.showPage(0);

    book.load();
    if (!book.loadFailed) {
        // Changes made after the last save of a session that ended without
        // its close: put back, then saved at once.
        ChangeLog::Recovery recovery = book.changeLog().recover();
        // Recovered changes are saved at once, before anything else edits the book.
        if (recovery.needsSave())
            book.saveAll();
        shell.startMessages = std::move(recovery.messages);
    }

    // Both journals must still be small: with 21 expenses and 6 incomes the sample is moved, while
    // 22 expenses or 7 incomes leave it as it is.
    if (shell.isFRun && !book.loadFailed && book.tbRash.recordCount() < 22 &&
        book.tbInList.recordCount() < 7) {
        try {
            redateSample(book);
        } catch (...) {
            // Moving the sample is a courtesy; a failure changes nothing else.
        }
    }

    book.tbUnCat.setFiltered(false);
    book.tbUs.emptyTable();
    if (book.tbUs.insert()) {
        book.tbUs.field(u"Code").setInt(1);
        book.tbUs.post();
    }

    book.tbRash.first();
    book.tbRash.last();
    const QDate today = book.today();
    callHook(shell.hooks.setJournalMonths, today);
    callHook(shell.hooks.setPlanMonth, today);

    shell.pages.prevPageName = QStringLiteral("tsList");
    callHook(shell.hooks.showFirstReportPage);

    try {
        callHook(shell.hooks.optionsSetProcess);
    } catch (...) {
        // Settings that cannot be applied leave the defaults in place.
    }
    callHook(shell.hooks.loadIni);

    callHook(shell.hooks.computeMonthTotals);

    // TMainForm::start starts the timer only when this is set.
    shell.timerEnabled = true;

    book.tbRash.last();
    callHook(shell.hooks.repairSubcategories);

    // Assigned again from the local copy, so the first-start answer holds whatever the hooks above
    // did.
    shell.isFRun = firstRun;
    if (shell.isFRun)
        callHook(shell.hooks.setJournalMonths, today);

    // The log starts last, so the start's own edits (the re-dating, the tbUs row) are not recorded
    // as user changes.
    if (!book.loadFailed) {
        setNACount(book.tbCounts, book.accountFlagLines);
        // From here on every change the user makes is logged.
        book.changeLog().start(shell.ui);
    }
}

QString loadFailureMessage(const Book& book) {
    const QString text = QStringLiteral("Ошибка загрузки базы данных!");
    return book.loadError.isEmpty() ? text : text + QStringLiteral("\n\n") + book.loadError;
}

bool TimerTimer(Shell& shell) {
    // Cleared first, so a repeated timeout does nothing.
    shell.timerEnabled = false;
    Book& book = shell.book;

    // Without this hook the password counts as accepted; a refusal closes the window before the
    // sections are shown.
    if (shell.hooks.startPasswordAccepted && !shell.hooks.startPasswordAccepted()) {
        shell.window.closeWindow();
        return false;
    }
    shell.window.showSections();

    if (book.loadFailed) {
        shell.ui.message(loadFailureMessage(book), QStringLiteral("Критическая ошибка"));
        shell.window.closeWindow();
        return false;
    }

    for (const auto& [text, caption] : shell.startMessages)
        shell.ui.message(text, caption);
    shell.startMessages.clear();

    callHook(shell.hooks.showReminders);

    if (!shell.isFRun) {
        try {
            callHook(shell.hooks.makeDueBackup);
        } catch (...) {
            // A backup that cannot be made is tried again at the next start.
        }
    }

    callHook(shell.hooks.showTipOfDay);
    return true;
}

} // namespace velmora
