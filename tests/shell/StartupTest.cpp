/*
 * Tests the shell's start. checkFirstStart marks a folder with a marker file, and only the first
 * start in a folder re-dates the sample data. On that start the journals count back day by day
 * from today and the plans move to the current month, but only when the journals are no larger
 * than the sample of 21 expenses and 6 income records. The start runs in two steps, FormCreate and
 * then TimerTimer, and the tests pin the order in which their hooks run. A missing table file or a
 * refused password closes the shell at the timer step; only the password case still saves the
 * book.
 */
#include "ShellFixture.h"

#include <QDir>
#include <QFile>

using namespace velmora;
using namespace velmora::test;

namespace {

// The date of every record by Code, the filter ignored.
std::map<int, QDate> datesByCode(Table& t, const char* field = "Date") {
    std::map<int, QDate> out;
    // The view is saved and restored so that reading every record leaves the caller's filter and
    // position as they were.
    const Table::ViewState view = t.saveView();
    t.setFiltered(false);
    for (t.first(); !t.eof(); t.next())
        out[t.field(u"Code").asInt()] = t.field(QString::fromLatin1(field)).asDate();
    t.restoreView(view);
    return out;
}

// Like datesByCode, but gives each record's Year and Month, with the filter ignored.
std::map<int, std::pair<int, int>> monthsByCode(Table& t) {
    std::map<int, std::pair<int, int>> out;
    const Table::ViewState view = t.saveView();
    t.setFiltered(false);
    for (t.first(); !t.eof(); t.next())
        out[t.field(u"Code").asInt()] = {t.field(u"Year").asInt(), t.field(u"Month").asInt()};
    t.restoreView(view);
    return out;
}

// 2 January makes the day-by-day re-dating cross the turn of the year: Code 1 gets 2027-01-02,
// Code 2 gets 01-01, and Code 3 gets 2026-12-31.
const QDateTime kNewYear(QDate(2027, 1, 2), QTime(10, 0));

} // namespace

// A folder path with and without its trailing separator counts as the same folder.
TEST(FirstStartMarker, OnlyTheFirstStartInAFolderIsTheFirst) {
    ProgramFolder folder;
    EXPECT_TRUE(checkFirstStart(folder.path()));
    EXPECT_TRUE(QFile::exists(folder.file(QLatin1String(FirstStartMarker))));
    EXPECT_FALSE(checkFirstStart(folder.path()));
    EXPECT_FALSE(
        checkFirstStart(folder.path().chopped(1))); // with or without the trailing separator
}

using Startup = ShellFixture;

// The fixture's folder has no marker, so this start is the first one.
TEST_F(Startup, FirstStartMovesTheSampleJournalsToThePresent) {
    Shell& s = start(kNewYear);
    ASSERT_FALSE(book->loadFailed);
    EXPECT_TRUE(s.isFRun);
    ASSERT_EQ(book->tbRash.recordCount(), 21);
    ASSERT_EQ(book->tbInList.recordCount(), 6);

    // The lowest Code gets today, each next one a day earlier, across the
    // turn of the year; Month and Year follow the date.
    for (Table* journal : {&book->tbRash, &book->tbInList}) {
        SCOPED_TRACE(journal->name().toStdString());
        const auto dates = datesByCode(*journal);
        const auto months = monthsByCode(*journal);
        int i = 0;
        for (const auto& [code, date] : dates) {
            // The i-th record by ascending Code is dated i days before today. Code 21, the 21st,
            // gets 20 days earlier: 2026-12-13.
            EXPECT_EQ(date, kNewYear.date().addDays(-i)) << "Code " << code;
            EXPECT_EQ(months.at(code), std::make_pair(date.year(), date.month()))
                << "Code " << code;
            ++i;
        }
        // After re-dating, the journals are indexed by Date.
        EXPECT_EQ(journal->indexFieldNames(), QStringLiteral("Date"));
    }
    EXPECT_EQ(datesByCode(book->tbRash).at(1), QDate(2027, 1, 2));
    EXPECT_EQ(datesByCode(book->tbRash).at(3), QDate(2026, 12, 31));
    EXPECT_EQ(monthsByCode(book->tbRash).at(3), std::make_pair(2026, 12));
    // The newest record is not today's.
    EXPECT_EQ(datesByCode(book->tbRash).at(21), QDate(2026, 12, 13));

    // Every plan line is moved to the current month, and the plans are filtered again.
    for (Table* plan : {&book->tbRashPlan, &book->tbDohodPlan}) {
        ASSERT_GT(plan->totalRecordCount(), 0);
        for (const auto& [code, ym] : monthsByCode(*plan))
            EXPECT_EQ(ym, std::make_pair(2027, 1)) << plan->name().toStdString() << " " << code;
        EXPECT_TRUE(plan->filtered());
    }
    EXPECT_FALSE(book->entryEditMode);
    EXPECT_TRUE(s.timerEnabled);
}

// Journals larger than the delivered example are the user's own: nothing moves.
class StartupLargeJournals : public ShellFixture,
                             public ::testing::WithParamInterface<std::pair<int, int>> {};

// Each case makes at least one journal larger than the sample, so no journal or plan date may
// change, even though it is still the first start.
TEST_P(StartupLargeJournals, ReDateNothing) {
    const auto [extraExpenses, extraIncome] = GetParam();
    addRecords("outlist.adb", extraExpenses);
    addRecords("inlist.adb", extraIncome);
    Book before(folder.path());
    ASSERT_TRUE(before.load());

    start(kNewYear);
    ASSERT_TRUE(shell->isFRun);
    EXPECT_EQ(datesByCode(book->tbRash), datesByCode(before.tbRash));
    EXPECT_EQ(datesByCode(book->tbInList), datesByCode(before.tbInList));
    EXPECT_EQ(monthsByCode(book->tbRashPlan), monthsByCode(before.tbRashPlan));
    EXPECT_EQ(monthsByCode(book->tbDohodPlan), monthsByCode(before.tbDohodPlan));
    EXPECT_EQ(monthsByCode(book->tbRashPlan).at(1), std::make_pair(2026, 3));
}

INSTANTIATE_TEST_SUITE_P(Thresholds, StartupLargeJournals,
                         ::testing::Values(std::make_pair(1, 0),   // 22 expenses, 6 income
                                           std::make_pair(0, 1),   // 21 expenses, 7 income
                                           std::make_pair(5, 3))); // both above

// The first start runs no backup. A start 40 days later is not a first start: it keeps the journal
// dates and the plan month, and it does run the backup.
TEST_F(Startup, ALaterStartReDatesNothingAndMakesTheDueBackup) {
    std::vector<QString> calls;
    auto record = [&](const char* name) {
        return [&calls, name] { calls.push_back(QString::fromLatin1(name)); };
    };

    Shell& first = start(kNewYear);
    first.hooks.makeDueBackup = record("backup");
    ASSERT_TRUE(TimerTimer(first));
    EXPECT_TRUE(calls.empty()); // no backup on the first start
    window.closeWindow();
    const auto firstDates = datesByCode(book->tbRash);

    Shell& later = start(kNewYear.addDays(40));
    EXPECT_FALSE(later.isFRun);
    EXPECT_EQ(datesByCode(book->tbRash), firstDates);
    // The plans stay in January, the month set by the first start, even though the later start
    // falls in February.
    EXPECT_EQ(monthsByCode(book->tbRashPlan).at(1), std::make_pair(2027, 1));
    later.hooks.makeDueBackup = record("backup");
    ASSERT_TRUE(TimerTimer(later));
    EXPECT_EQ(calls, std::vector<QString>{QStringLiteral("backup")});
}

// newRun creates a shell whose steps are run here one by one. The expected list fixes the hook
// order across FormCreate and TimerTimer, including a second journal-month call after the totals.
TEST_F(Startup, StepsCallTheSubsystemsInOrder) {
    std::vector<QString> calls;
    Shell& s = newRun(kNewYear);
    auto record = [&](const char* name) {
        return [&calls, name] { calls.push_back(QString::fromLatin1(name)); };
    };
    s.hooks.setJournalMonths = [&](const QDate& d) {
        calls.push_back(QStringLiteral("journals ") + d.toString(Qt::ISODate));
    };
    s.hooks.setPlanMonth = [&](const QDate& d) {
        calls.push_back(QStringLiteral("plans ") + d.toString(Qt::ISODate));
    };
    s.hooks.showFirstReportPage = record("report page");
    s.hooks.optionsSetProcess = [&] {
        calls.push_back(QStringLiteral("settings"));
        // The error thrown here must not stop the steps after it, as the ini, totals and later
        // entries in the list show.
        throw TableError(QStringLiteral("a broken settings row")); // ignored
    };
    s.hooks.loadIni = record("ini");
    s.hooks.computeMonthTotals = record("totals");
    s.hooks.showReminders = record("reminders");
    s.hooks.makeDueBackup = record("backup");
    s.hooks.showTipOfDay = record("tip");
    FormCreate(s);
    EXPECT_TRUE(TimerTimer(s));
    // No backup entry appears because this is a first start.
    EXPECT_EQ(calls, (std::vector<QString>{"journals 2027-01-02", "plans 2027-01-02", "report page",
                                           "settings", "ini", "totals", "journals 2027-01-02",
                                           "reminders", "tip"}));
    // The timer is switched off after its single run.
    EXPECT_FALSE(s.timerEnabled);
    EXPECT_TRUE(window.sectionsShown);
    EXPECT_TRUE(ui.asked.empty());

    // The first section is selected and the chosen user is the first one.
    EXPECT_EQ(window.page, 0);
    EXPECT_TRUE(window.buttons.at(1));
    EXPECT_EQ(s.pages.LastLeftPanel, 1);
    EXPECT_EQ(s.pages.prevPageName, QStringLiteral("tsList"));
    ASSERT_EQ(book->tbUs.recordCount(), 1);
    EXPECT_EQ(book->tbUs.field(u"Code").asInt(), 1);
    EXPECT_FALSE(book->tbUnCat.filtered());
}

// Each nac.adb line is "Code|flag". Accounts 1 and 4 take their flags from the file, and accounts
// 2 and 3, which are not listed, stay at 0.
TEST_F(Startup, AccountFlagsAreAppliedFromNacAdb) {
    QFile nac(folder.base() + QStringLiteral("nac.adb"));
    ASSERT_TRUE(nac.open(QIODevice::WriteOnly));
    nac.write("1|0\n4|1\n");
    nac.close();
    start(kNewYear);
    std::map<int, int> flags;
    book->tbCounts.setFiltered(false);
    for (book->tbCounts.first(); !book->tbCounts.eof(); book->tbCounts.next())
        flags[book->tbCounts.field(u"Code").asInt()] = book->tbCounts.field(u"_a").asInt();
    EXPECT_EQ(flags, (std::map<int, int>{{1, 0}, {2, 0}, {3, 0}, {4, 1}}));
}

// Loading stops at the missing counts.adb: tables loaded before it have records and those after it
// stay empty. The error is shown only at the timer step, which then closes without saving
// anything.
TEST_F(Startup, AMissingTableFileIsReportedAndNothingIsWritten) {
    ASSERT_TRUE(QFile::remove(folder.base() + QStringLiteral("counts.adb")));
    checkFirstStart(folder.path()); // not the first start: the marker is there already
    const auto before = folderBytes(folder.path());

    Shell& s = start(kNewYear);
    EXPECT_TRUE(book->loadFailed);
    // The tables before the missing file are loaded, the rest are not.
    EXPECT_GT(book->tbCat.totalRecordCount(), 0);
    EXPECT_GT(book->tbUsers.totalRecordCount(), 0);
    EXPECT_EQ(book->tbCounts.totalRecordCount(), 0);
    EXPECT_EQ(book->tbRash.totalRecordCount(), 0);
    EXPECT_EQ(book->tbDohodPlan.totalRecordCount(), 0);
    EXPECT_TRUE(ui.asked.empty()); // nothing is shown before the window is up

    bool settingsWritten = false;
    s.hooks.optionsSaveProcess = [&] { settingsWritten = true; };
    s.hooks.saveIni = [&] { settingsWritten = true; };
    bool reminders = false;
    s.hooks.showReminders = [&] { reminders = true; };
    EXPECT_FALSE(TimerTimer(s));
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0].kind, QStringLiteral("message"));
    // The message, and below it the file that failed and why.
    const QStringList parts = ui.asked[0].text.split(QStringLiteral("\n\n"));
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0], QStringLiteral("Ошибка загрузки базы данных!"));
    EXPECT_TRUE(parts[1].contains(QStringLiteral("counts.adb"))) << parts[1].toStdString();
    EXPECT_TRUE(parts[1].contains(QStringLiteral("файл не найден"))) << parts[1].toStdString();
    EXPECT_EQ(ui.asked[0].caption, QStringLiteral("Критическая ошибка"));
    EXPECT_EQ(window.closeRequests, 1);
    EXPECT_TRUE(s.closed);
    EXPECT_FALSE(reminders);
    EXPECT_FALSE(settingsWritten);

    // A page change while the load has failed closes too; nothing is saved.
    s.pages.LeftPanelClick(4);
    EXPECT_EQ(window.closeRequests, 2);
    // Neither the timer step nor the page change changed a single byte in the folder.
    EXPECT_EQ(folderBytes(folder.path()), before);
}

// The password hook shows its own message and refuses. The start then closes before the sections
// appear, yet the close still writes the book, which is why users.adb is back.
TEST_F(Startup, ARefusedPasswordClosesAndStillSavesTheBook) {
    Shell& s = start(kNewYear);
    s.hooks.startPasswordAccepted = [this] {
        ui.message(QStringLiteral("Пароль не верен!"), QStringLiteral("Ошибка"));
        return false;
    };
    bool reminders = false;
    s.hooks.showReminders = [&] { reminders = true; };
    int settingsRows = -1;
    s.hooks.optionsSaveProcess = [&] { settingsRows = book->tbSets.totalRecordCount(); };
    QFile::remove(folder.base() + QStringLiteral("users.adb"));

    EXPECT_FALSE(TimerTimer(s));
    EXPECT_EQ(ui.messages(),
              QStringList{QStringLiteral("Пароль не верен!")}); // told once, by the password step
    EXPECT_EQ(window.closeRequests, 1);
    EXPECT_FALSE(window.sectionsShown);
    EXPECT_FALSE(reminders);
    // This hook receives an empty settings table, because the table is cleared before its rows are
    // written.
    EXPECT_EQ(settingsRows, 0); // the settings table is emptied before the rows are written
    EXPECT_TRUE(QFile::exists(folder.base() + QStringLiteral("users.adb")));
}
