/*
 * Tests how application options travel through the sets table and the ini file. The fixture builds
 * a Book on a test program folder with a pinned clock and a Settings over it. restart() closes one
 * run and loads the next (saveAtClose, SaveIni, saveAll, then a fresh Book with load()), so most
 * tests set options, restart and then call OptionsSetProcess. Hook callbacks on settings record
 * chosen users, click handlers and applied row names, which lets tests check the gates and the
 * order in which rows are applied. describe and changedOptions supply a readable comparison string
 * and an option set that differs from the initial state, while GetIniParam and SetIniParam are
 * also exercised directly on single rows.
 */
#include "book/Settings.h"
#include "book/Book.h"
#include "book/SettingsRows.h"
#include "store/TableFile.h"

#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>
#include <memory>

using namespace velmora;

namespace {

// Fixed day used both for the book's clock and for building AppOptions, so every value taken from
// the current day is the same in every run.
const QDate Today(2026, 12, 12);

// Every member in one readable line, so a failed comparison shows what differs.
std::string describe(const AppOptions& o) {
    // Builds one name=value entry per member, in a fixed order, so two strings differ exactly
    // where the options differ.
    QStringList parts;
    auto add = [&](const char* name, const QString& value) {
        parts << QLatin1String(name) + QLatin1Char('=') + value;
    };
    // Booleans print as 0 or 1 because they go through QString::number on an int.
    auto b = [](bool v) { return QString::number(int(v)); };
    add("cbSaveFilters", b(o.cbSaveFilters));
    add("cbShowTrue", b(o.cbShowTrue));
    add("cbRCopy", b(o.cbRCopy));
    add("cbRepSave", b(o.cbRepSave));
    add("cbCheckUpdate", b(o.cbCheckUpdate));
    add("ScbInPWD", b(o.ScbInPWD));
    add("startPassword", o.startPassword);
    add("seRCopy", QString::number(o.seRCopy));
    add("UserName", QString::number(o.UserName));
    add("cbOutListAll", b(o.cbOutListAll));
    add("cbInListAll", b(o.cbInListAll));
    add("cbNoCredit", b(o.cbNoCredit));
    add("cbAllCredit", b(o.cbAllCredit));
    add("seMonthOut", QString::number(o.seMonthOut));
    add("seMonthIn", QString::number(o.seMonthIn));
    add("seYearIn", QString::number(o.seYearIn));
    add("seYearOut", QString::number(o.seYearOut));
    add("cbOutListFilter", b(o.cbOutListFilter));
    add("cbInListFilter", b(o.cbInListFilter));
    add("eHost", o.eHost);
    add("eUser", o.eUser);
    add("ePWD", o.ePWD);
    add("ePort", o.ePort);
    add("cbRep", o.cbRep);
    add("cbRepAllUsers", b(o.cbRepAllUsers));
    add("eRepDate1", o.eRepDate1.toString(Qt::ISODate));
    add("eRepDate2", o.eRepDate2.toString(Qt::ISODate));
    add("lastBackupDate", o.lastBackupDate.toString(Qt::ISODate));
    add("IsSovetShow", b(o.IsSovetShow));
    add("LastUpdateDate", QString::number(o.LastUpdateDate));
    add("eValName", o.eValName);
    add("eVal", o.eVal);
    add("cbNoTableColor", b(o.cbNoTableColor));
    add("FormHeight", QString::number(o.FormHeight));
    add("FormWidth", QString::number(o.FormWidth));
    add("grdCountsHeight", QString::number(o.grdCountsHeight));
    add("AvatarFN", o.AvatarFN);
    // Each column width becomes its own entry under the array's name, so the position of a wrong
    // width can be read from where it appears in the string.
    for (int w : o.grdOutData)
        add("grdOutData", QString::number(w));
    for (int w : o.grdInList)
        add("grdInList", QString::number(w));
    return parts.join(QLatin1Char(' ')).toStdString();
}

// Options that differ from the initial state in every row.
AppOptions changedOptions() {
    // Starts from the initial state for Today, so any member not set below (the report dates, for
    // instance) keeps its initial value.
    AppOptions o(Today);
    o.cbSaveFilters = true; // keeps the remembered filters readable
    o.cbShowTrue = false;
    o.cbRCopy = false;
    o.cbRepSave = true; // keeps the report choice readable
    o.cbCheckUpdate = false;
    o.ScbInPWD = true;
    // Non-Latin text and punctuation check that text rows and the encoded password keep every
    // character.
    o.startPassword = QStringLiteral("Тайна 42!");
    o.seRCopy = 30;
    o.UserName = 3;
    o.cbOutListAll = false;
    o.cbInListAll = false;
    o.cbNoCredit = true;
    o.cbAllCredit = false;
    o.seMonthOut = 2;
    o.seMonthIn = 3;
    o.seYearIn = 2019;
    o.seYearOut = 2018;
    o.cbOutListFilter = true;
    o.cbInListFilter = true;
    o.eHost = QStringLiteral("pop.example.org");
    o.eUser = QStringLiteral("ivanov");
    o.ePWD = QStringLiteral("секрет");
    o.ePort = QStringLiteral("995");
    o.cbRep = QStringLiteral("Доходы по месяцам");
    o.cbRepAllUsers = true;
    o.lastBackupDate = QDate(2026, 11, 30);
    o.IsSovetShow = false;
    // Stored as a plain integer row, not as a date.
    o.LastUpdateDate = 46000;
    o.eValName = QStringLiteral("Доллары");
    o.eVal = QStringLiteral("$");
    o.cbNoTableColor = true;
    o.FormHeight = 700;
    o.FormWidth = 1200;
    o.grdCountsHeight = 280;
    o.AvatarFN = QStringLiteral("avatar.png");
    // Expense column c gets width 50 + c, so column 7 is 57; income column c gets 70 + c, so
    // column 6 is 76, which are the values StoredValuesOfEachKind expects.
    for (int c = 0; c < AppOptions::ExpenseGridColumns; ++c)
        o.grdOutData[size_t(c)] = 50 + c;
    for (int c = 0; c < AppOptions::IncomeGridColumns; ++c)
        o.grdInList[size_t(c)] = 70 + c;
    return o;
}

// Each test gets its own program folder. Looped tests also call SetUp by hand to get a fresh Book
// and Settings, but the folder member itself is not recreated by that call.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Fixes locale-dependent formatting for every test.
        test::useRussianLocale();
        book = std::make_unique<Book>(folder.path());
        // Pins the book's clock to Today at 10:00, so anything that reads the current time sees
        // the same moment.
        book->setNow(QDateTime(Today, QTime(10, 0)));
        // Settings is built over the current Book, so whenever book is replaced, settings must be
        // rebuilt after it, as restart does.
        settings = std::make_unique<Settings>(*book);
    }

    // The close of one run and the start of the next: the rows go through sets.adb.
    void restart() {
        // saveAtClose writes the option rows into tbSets, SaveIni writes the ini file, and saveAll
        // puts the tables on disk. Only what reaches disk survives into the next Book.
        settings->saveAtClose();
        settings->SaveIni();
        ASSERT_TRUE(book->saveAll());
        book = std::make_unique<Book>(folder.path());
        book->setNow(QDateTime(Today, QTime(10, 0)));
        // A failed load prints the book's own error text.
        ASSERT_TRUE(book->load()) << book->loadError.toStdString();
        settings = std::make_unique<Settings>(*book);
    }

    // Writes one row straight into the table, as an older run would have left it.
    void putRow(const QString& name, int i, const QString& s, bool b) {
        // Goes through SetIniParam with a RealValue of -1.0, so a name written twice updates its
        // row instead of adding a second one.
        SetIniParam(book->tbSets, name, i, s, b, -1.0);
    }

    test::ProgramFolder folder;
    std::unique_ptr<Book> book;
    std::unique_ptr<Settings> settings;
};

TEST_F(SettingsTest, EveryRowSurvivesARestart) {
    settings->options = changedOptions();
    restart();
    // false means this is not a first start, so the stored backup date is used.
    ASSERT_TRUE(settings->OptionsSetProcess(false));
    AppOptions expected = changedOptions();
    // Report dates never survive: both start at today.
    expected.eRepDate1 = Today;
    expected.eRepDate2 = Today;
    // The string comparison shows which member differs; the == check is the real equality test.
    EXPECT_EQ(describe(settings->options), describe(expected));
    EXPECT_TRUE(settings->options == expected);
}

// The user chosen on the pages (tbUs) is what the close keeps and, with
// "Помнить фильтры" on, what the next start chooses again.
TEST_F(SettingsTest, TheChosenUserSurvivesARestart) {
    // With filters remembered, the user chosen at close is chosen again. With them off, no user is
    // chosen (code 0), yet the row still holds the chosen code.
    struct Case {
        bool saveFilters;
        int chosen;
        int restored; // 0: nobody is chosen at start
    };
    for (const Case c : {Case{true, 2, 2}, Case{true, 1, 1}, Case{false, 2, 0}}) {
        SCOPED_TRACE(testing::Message() << "filters " << c.saveFilters << " user " << c.chosen);
        SetUp();
        settings->options.cbSaveFilters = c.saveFilters;
        Table& us = book->tbUs;
        // The user is picked through tbUs (first Code 1, then the chosen code), so the close must
        // take it from the table's current record and not from options.UserName.
        ASSERT_TRUE(us.insert());
        us.field(u"Code").setInt(1);
        ASSERT_TRUE(us.post());
        // Chosen on a page after the start restored user 1.
        ASSERT_TRUE(us.edit());
        us.field(u"Code").setInt(c.chosen);
        ASSERT_TRUE(us.post());
        restart();
        int chosenUser = 0;
        // The hook is set after restart because restart replaces settings and drops any hooks set
        // before it.
        settings->hooks.chooseUser = [&](int code) { chosenUser = code; };
        ASSERT_TRUE(settings->OptionsSetProcess(false));
        EXPECT_EQ(chosenUser, c.restored);
        // The stored row holds the chosen code whatever the gate says; the gate only decides
        // whether the start applies it.
        const IniParam row = GetIniParam(book->tbSets, QStringLiteral("UserName"));
        EXPECT_TRUE(row.found);
        EXPECT_EQ(row.PInt, c.chosen);
    }
}

// Checks the physical layout: one row per settingRows entry, in that order, with fillers in the
// value columns a row's kind does not use.
TEST_F(SettingsTest, RowsAreWrittenInTableOrderWithFillersForUnusedValues) {
    settings->options = changedOptions();
    settings->saveAtClose();
    Table& sets = book->tbSets;
    // Clears any filter first, so recordCount counts every row and not just the last one looked
    // up.
    sets.setFiltered(false);
    ASSERT_EQ(sets.recordCount(), int(settingRows().size()));
    sets.first();
    for (const SettingRow& row : settingRows()) {
        SCOPED_TRACE(row.name.toStdString());
        EXPECT_EQ(sets["Name"].asText(), row.name);
        const bool isInt = row.kind == SettingKind::Integer;
        const bool isText = row.kind == SettingKind::Text;
        const bool isBool = row.kind == SettingKind::Bool;
        // Filler values: -1 for IntegerValue, an empty string for StringValue, false for
        // BooleanValue, and RealValue is -1.0 for every kind.
        if (!isInt) {
            EXPECT_EQ(sets["IntegerValue"].asInt(), -1);
        }
        if (!isText) {
            EXPECT_EQ(sets["StringValue"].asText(), QString());
        }
        if (!isBool) {
            EXPECT_FALSE(sets["BooleanValue"].asBool());
        }
        EXPECT_EQ(sets["RealValue"].asReal(), -1.0);
        sets.next();
    }
    // A second close rewrites the table instead of adding to it.
    settings->saveAtClose();
    sets.setFiltered(false);
    EXPECT_EQ(sets.recordCount(), int(settingRows().size()));
}

// Reads single rows back after a close. Each case gives the int, string and bool columns expected
// for one name.
TEST_F(SettingsTest, StoredValuesOfEachKind) {
    settings->options = changedOptions();
    settings->saveAtClose();
    struct Case {
        const char* name;
        int i;
        QString s;
        bool b;
    };
    // LastRCopyDate is the row name for lastBackupDate, and the dates are stored as day.month.year
    // text. The widths follow from changedOptions: 50 + 7 is 57 and 70 + 6 is 76.
    const Case cases[] = {
        {"cbShowTrue", -1, "", false},
        {"cbSaveFilters", -1, "", true},
        {"seRCopy", 30, "", false},
        // the password is kept with every character code XOR 5
        {"PWDIn", -1, QStringLiteral("Чемие%17$"), false},
        {"LastRCopyDate", -1, "30.11.2026", false},
        {"eRepDate1", -1, "12.12.2026", false},
        {"grdOutData-7", 57, "", false},
        {"grdInList-6", 76, "", false},
        {"grdCounts.Height", 280, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const IniParam p = GetIniParam(book->tbSets, QLatin1String(c.name));
        ASSERT_TRUE(p.found);
        EXPECT_EQ(p.PInt, c.i);
        EXPECT_EQ(p.PStr, c.s);
        EXPECT_EQ(p.PBool, c.b);
    }
    // An unknown name reports found as false.
    EXPECT_FALSE(GetIniParam(book->tbSets, QStringLiteral("NoSuchRow")).found);
}

// A row with only its Name set must read as fillers, the same values a missing row gives.
TEST_F(SettingsTest, GetIniParamReadsEmptyValuesAsFillers) {
    Table& sets = book->tbSets;
    sets.insert();
    sets["Name"].setText(QStringLiteral("Empty"));
    sets.post();
    const IniParam p = GetIniParam(sets, QStringLiteral("Empty"));
    EXPECT_TRUE(p.found);
    EXPECT_EQ(p.PInt, -1);
    EXPECT_EQ(p.PReal, -1.0);
    EXPECT_FALSE(p.PBool);
    EXPECT_EQ(p.PStr, QString());
    // The filter stays on the row read.
    EXPECT_TRUE(sets.filtered());
    EXPECT_EQ(sets.filter(), QStringLiteral("Name='Empty'"));

    // A missing row also gives -1 for both the integer and the real value, so callers can rely on
    // fillers without checking found.
    const IniParam missing = GetIniParam(sets, QStringLiteral("Missing"));
    EXPECT_FALSE(missing.found);
    EXPECT_EQ(missing.PInt, -1);
    EXPECT_EQ(missing.PReal, -1.0);
}

// A lookup must match the whole name exactly, with case, even when another stored name begins with
// it.
TEST_F(SettingsTest, SetIniParamUpdatesTheExactRowOnly) {
    Table& sets = book->tbSets;
    // "cbRep" is the beginning of "cbRepSave": the quick search lands on the longer name.
    putRow(QStringLiteral("cbRepSave"), -1, QString(), true);
    putRow(QStringLiteral("cbRep"), -1, QStringLiteral("Первый"), false);
    putRow(QStringLiteral("cbRep"), -1, QStringLiteral("Второй"), false);
    putRow(QStringLiteral("CBREP"), 5, QString(), false); // another name by case
    sets.setFiltered(false);
    // Three rows result: cbRepSave, a single cbRep (its second write replaced the first), and
    // CBREP.
    EXPECT_EQ(sets.recordCount(), 3);
    EXPECT_EQ(GetIniParam(sets, QStringLiteral("cbRep")).PStr, QStringLiteral("Второй"));
    EXPECT_TRUE(GetIniParam(sets, QStringLiteral("cbRepSave")).PBool);
    EXPECT_EQ(GetIniParam(sets, QStringLiteral("CBREP")).PInt, 5);
}

// The gates: with "Помнить фильтры" or "Помнить параметры отчета" off,
// their rows start from the controls' own state although the rows exist.
TEST_F(SettingsTest, GatesDecideWhichRowsAreRestored) {
    // All four combinations of the two gates; each one writes fresh rows through restart.
    struct Case {
        bool saveFilters;
        bool repSave;
    };
    for (const Case c :
         {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << "filters " << c.saveFilters << " report " << c.repSave);
        SetUp();
        // The gate flags themselves are stored in the rows, so each case saves its own pair.
        AppOptions stored = changedOptions();
        stored.cbSaveFilters = c.saveFilters;
        stored.cbRepSave = c.repSave;
        settings->options = stored;
        restart();
        int chosenUser = 0;
        QStringList clicks;
        settings->hooks.chooseUser = [&](int code) { chosenUser = code; };
        settings->hooks.cbOutListAllClick = [&] { clicks << "cbOutListAll"; };
        settings->hooks.cbInListFilterClick = [&] { clicks << "cbInListFilter"; };
        ASSERT_TRUE(settings->OptionsSetProcess(false));
        const AppOptions& o = settings->options;
        const AppOptions initial(Today);
        // Rows behind the filter gate should match the stored options when the gate is on and the
        // initial state when it is off.
        const AppOptions& filtersFrom = c.saveFilters ? stored : initial;
        EXPECT_EQ(o.UserName, filtersFrom.UserName);
        // changedOptions stores user 3, which is chosen only when filters are remembered.
        EXPECT_EQ(chosenUser, c.saveFilters ? 3 : 0);
        EXPECT_EQ(o.cbOutListAll, filtersFrom.cbOutListAll);
        EXPECT_EQ(o.cbNoCredit, filtersFrom.cbNoCredit);
        EXPECT_EQ(o.seMonthOut, filtersFrom.seMonthOut);
        EXPECT_EQ(o.seYearIn, filtersFrom.seYearIn);
        // Window sizes and the counts grid height sit behind the filter gate as well.
        EXPECT_EQ(o.FormHeight, filtersFrom.FormHeight);
        EXPECT_EQ(o.FormWidth, filtersFrom.FormWidth);
        EXPECT_EQ(o.grdCountsHeight, filtersFrom.grdCountsHeight);
        EXPECT_EQ(o.cbInListFilter, filtersFrom.cbInListFilter);
        // Click handlers run only for rows that are actually applied, so with filters off neither
        // fires.
        EXPECT_EQ(clicks,
                  c.saveFilters ? QStringList({"cbOutListAll", "cbInListFilter"}) : QStringList());

        const AppOptions& reportFrom = c.repSave ? stored : initial;
        EXPECT_EQ(o.cbRep, reportFrom.cbRep);
        EXPECT_EQ(o.cbRepAllUsers, reportFrom.cbRepAllUsers);

        // Rows without a gate come back either way.
        EXPECT_EQ(o.eVal, stored.eVal);
        EXPECT_EQ(o.seRCopy, stored.seRCopy);
        EXPECT_EQ(o.grdOutData, stored.grdOutData);
        // The gate rows always come back, since they decide the others.
        EXPECT_EQ(o.cbSaveFilters, c.saveFilters);
        EXPECT_EQ(o.cbRepSave, c.repSave);
    }
}

// Records every applied row name and hook call in one log, so the expected list pins the exact
// start order.
TEST_F(SettingsTest, RowsAreAppliedInTheirStartOrder) {
    settings->options = changedOptions();
    // Turned on so that the update-timer hook fires and takes its place in the log.
    settings->options.cbCheckUpdate = true;
    restart();
    QStringList log;
    auto note = [&](const QString& what) { log << what; };
    // rowApplied is a list of callbacks; this one logs each row name after the row is applied.
    settings->hooks.rowApplied.push_back(note);
    settings->hooks.chooseUser = [&](int code) { note(QStringLiteral("user %1").arg(code)); };
    // A click handler sees its box already restored.
    settings->hooks.cbOutListAllClick = [&] {
        note(QStringLiteral("click cbOutListAll=%1").arg(settings->options.cbOutListAll));
    };
    settings->hooks.cbInListAllClick = [&] { note(QStringLiteral("click cbInListAll")); };
    settings->hooks.cbNoCreditClick = [&] {
        note(QStringLiteral("click cbNoCredit=%1").arg(settings->options.cbNoCredit));
    };
    settings->hooks.cbAllCreditClick = [&] { note(QStringLiteral("click cbAllCredit")); };
    settings->hooks.cbOutListFilterClick = [&] { note(QStringLiteral("click cbOutListFilter")); };
    settings->hooks.cbInListFilterClick = [&] { note(QStringLiteral("click cbInListFilter")); };
    settings->hooks.hideSections = [&] { note(QStringLiteral("hide sections")); };
    settings->hooks.startUpdateTimer = [&] { note(QStringLiteral("update timer")); };
    settings->hooks.loadAvatar = [&](const QString& path) {
        note(QStringLiteral("avatar ") + path);
    };
    bool guardSeen = false;
    // A second callback checks that settings->loading is true while rows are being applied.
    settings->hooks.rowApplied.push_back([&](const QString&) { guardSeen = settings->loading; });

    ASSERT_TRUE(settings->OptionsSetProcess(false));
    // A box's click entry comes before its row name, and the user choice comes after UserName. The
    // sections are hidden after the last filter row, the timer starts after ePort, and the avatar
    // loads after AvatarFN. The report rows come last.
    QStringList expected = {"cbSaveFilters",
                            "cbShowTrue",
                            "cbRCopy",
                            "cbRepSave",
                            "cbCheckUpdate",
                            "LastUpdateDate",
                            "seRCopy",
                            "UserName",
                            "user 3",
                            "click cbOutListAll=0",
                            "cbOutListAll",
                            "click cbInListAll",
                            "cbInListAll",
                            "click cbNoCredit=1",
                            "cbNoCredit",
                            "click cbAllCredit",
                            "cbAllCredit",
                            "seMonthOut",
                            "seMonthIn",
                            "seYearIn",
                            "seYearOut",
                            "FormHeight",
                            "FormWidth",
                            "grdCounts.Height",
                            "click cbOutListFilter",
                            "cbOutListFilter",
                            "click cbInListFilter",
                            "cbInListFilter",
                            "hide sections",
                            "ScbInPWD",
                            "PWDIn",
                            "eHost",
                            "eUser",
                            "ePWD",
                            "ePort",
                            "update timer",
                            "IsSovetShow",
                            "eValName",
                            "eVal",
                            "cbNoTableColor"};
    // Eight expense columns and seven income columns, each its own row, in column order.
    for (int c = 0; c < 8; ++c)
        expected << QStringLiteral("grdOutData-%1").arg(c);
    for (int c = 0; c < 7; ++c)
        expected << QStringLiteral("grdInList-%1").arg(c);
    // The avatar is loaded from the program folder path joined with the stored file name.
    expected << "AvatarFN" << QStringLiteral("avatar ") + folder.path() + "avatar.png"
             << "LastRCopyDate"
             << "cbRep"
             << "cbRepAllUsers";
    EXPECT_EQ(log, expected);
    // loading is true while rows are applied and false once OptionsSetProcess returns.
    EXPECT_TRUE(guardSeen);
    EXPECT_FALSE(settings->loading);
}

// With no rows at all, every option keeps its initial value and none of the hooks below may run.
TEST_F(SettingsTest, AMissingTableLeavesEveryControlAsBuilt) {
    int hooks = 0;
    settings->hooks.startUpdateTimer = [&] { ++hooks; }; // no row: no timer
    settings->hooks.cbOutListAllClick = [&] { ++hooks; };
    settings->hooks.loadAvatar = [&](const QString&) { ++hooks; };
    settings->hooks.hideSections = [&] { ++hooks; };
    ASSERT_TRUE(settings->OptionsSetProcess(false));
    // Compares the whole set with the initial state; the lines below then spell out several of the
    // initial values.
    EXPECT_EQ(describe(settings->options), describe(AppOptions(Today)));
    EXPECT_EQ(hooks, 0);
    const AppOptions& o = settings->options;
    EXPECT_EQ(o.eValName, QStringLiteral("Рубли"));
    EXPECT_EQ(o.eVal, QStringLiteral("руб"));
    EXPECT_EQ(o.seRCopy, 7);
    EXPECT_EQ(o.seMonthOut, 12);
    EXPECT_EQ(o.seYearIn, 2026);
    EXPECT_EQ(o.cbRep, QStringLiteral("Расходы за текущий месяц"));
    EXPECT_EQ(o.eUser, QStringLiteral("User"));
    EXPECT_EQ(o.ePort, QStringLiteral("110"));
}

// Sizes of 0 or less stand for the size as built; columns keep their design width.
TEST_F(SettingsTest, SizesOfZeroOrLessAreNotApplied) {
    // Rows with zero, negative and positive sizes, so each branch of the size rule is seen.
    putRow(QStringLiteral("FormHeight"), 0, QString(), false);
    putRow(QStringLiteral("FormWidth"), -20, QString(), false);
    putRow(QStringLiteral("grdCounts.Height"), 410, QString(), false);
    putRow(QStringLiteral("grdOutData-0"), 0, QString(), false);
    putRow(QStringLiteral("grdOutData-1"), -5, QString(), false);
    putRow(QStringLiteral("grdOutData-2"), 133, QString(), false);
    putRow(QStringLiteral("grdInList-6"), 0, QString(), false);
    // Values set before reading show whether a skipped row leaves the current value alone or
    // restores the built size.
    settings->options.FormHeight = 999; // as the window stands before the rows are read
    settings->options.grdOutData[0] = 88;
    ASSERT_TRUE(settings->OptionsSetProcess(false));
    const AppOptions& o = settings->options;
    // The zero height gives 650, not the 999 set before, and the width of -20 gives 1055, so
    // skipped window sizes fall back to the built size.
    EXPECT_EQ(o.FormHeight, 650);
    EXPECT_EQ(o.FormWidth, 1055);
    EXPECT_EQ(o.grdCountsHeight, 410);
    // A column width of 0 or less is not applied, so column 0 keeps the 88 set just before; column
    // 2 takes 133 from its row.
    EXPECT_EQ(o.grdOutData[0], 88);
    EXPECT_EQ(o.grdOutData[1], 0);
    EXPECT_EQ(o.grdOutData[2], 133);
    EXPECT_EQ(o.grdInList[6], 0);
}

// The stored date is used only when this is not a first start and the text parses as a real date;
// in every other case the backup date becomes today.
TEST_F(SettingsTest, LastBackupDateFollowsTheStartKind) {
    struct Case {
        const char* stored;
        bool firstStart;
        QDate expected;
    };
    const Case cases[] = {
        {"01.12.2026", false, QDate(2026, 12, 1)},
        {"01.12.2026", true, Today}, // the first start ignores the row
        {"вчера", false, Today},     // not a date: ignored
        {"31.02.2026", false, Today},
        {"", false, Today},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " first " << c.firstStart);
        SetUp();
        // An eVal row after the date row shows that an unusable date does not stop the rows after
        // it.
        putRow(QStringLiteral("LastRCopyDate"), -1, QString::fromUtf8(c.stored), false);
        putRow(QStringLiteral("eVal"), -1, QStringLiteral("грн"), false); // a row after it
        // A sentinel value, so the test can tell a result of today apart from a value left
        // untouched.
        settings->options.lastBackupDate = QDate(2000, 1, 1);
        // Every case must still succeed, bad date text included.
        EXPECT_TRUE(settings->OptionsSetProcess(c.firstStart));
        EXPECT_EQ(settings->options.lastBackupDate, c.expected);
        EXPECT_EQ(settings->options.eVal, QStringLiteral("грн"));
    }
}

// An exception from a click handler makes OptionsSetProcess return false instead of throwing. Rows
// applied before it stay applied, and rows after it are not applied.
TEST_F(SettingsTest, AnErrorStopsTheRestSilently) {
    putRow(QStringLiteral("cbShowTrue"), -1, QString(), false);
    putRow(QStringLiteral("cbOutListAll"), -1, QString(), false);
    putRow(QStringLiteral("eVal"), -1, QStringLiteral("грн"), false);
    // TableError is the kind of exception the processing catches.
    settings->hooks.cbOutListAllClick = [] { throw TableError(QStringLiteral("фильтр")); };
    EXPECT_FALSE(settings->OptionsSetProcess(false));
    EXPECT_FALSE(settings->options.cbShowTrue);               // applied before the error
    EXPECT_FALSE(settings->options.cbOutListAll);             // the box itself was set
    EXPECT_EQ(settings->options.eVal, QStringLiteral("руб")); // never reached
    // The loading flag is reset even when the run stops early.
    EXPECT_FALSE(settings->loading);
}

// The update timer starts only when the cbCheckUpdate row exists and is checked. Without the row,
// the timer stays off whatever the initial value is.
TEST_F(SettingsTest, UpdateTimerNeedsTheCheckedRow) {
    struct Case {
        bool rowExists;
        bool checked;
        bool timer;
    };
    for (const Case c :
         {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        SCOPED_TRACE(testing::Message() << "row " << c.rowExists << " checked " << c.checked);
        SetUp();
        if (c.rowExists)
            putRow(QStringLiteral("cbCheckUpdate"), -1, QString(), c.checked);
        bool started = false;
        settings->hooks.startUpdateTimer = [&] { started = true; };
        settings->OptionsSetProcess(false);
        EXPECT_EQ(started, c.timer);
    }
}

// Collectors run during the close, before the rows and the ini are written, so owners can copy
// their live state into options and ini.
TEST_F(SettingsTest, OwnersCopyTheirStateBeforeTheRowsAreWritten) {
    int height = 720;
    // Captures height by reference, so the value is read when the collector runs at close.
    settings->addCollector([&] { settings->options.FormHeight = height; });
    settings->addCollector([&] { settings->ini.pPlanRashHeight = 211; });
    // 720 comes back through the sets rows and 211 through the ini file, once LoadIni has run.
    restart();
    settings->OptionsSetProcess(false);
    settings->LoadIni();
    EXPECT_EQ(settings->options.FormHeight, 720);
    EXPECT_EQ(settings->ini.pPlanRashHeight, 211);
}

// A missing ini file gives the layout defaults and Code as the table order. SaveIni then creates
// the file with a [MainForm] section.
TEST_F(SettingsTest, IniFileMissingGivesDefaultsAndIsCreatedAtClose) {
    const QString ini = folder.file(QStringLiteral("velmora.ini"));
    ASSERT_FALSE(QFile::exists(ini));
    settings->LoadIni();
    const IniLayout defaults;
    EXPECT_EQ(settings->ini.pPlanRashHeight, 330);
    EXPECT_EQ(settings->ini.grdPlanRash, (std::array<int, 5>{260, 119, 119, 90, 200}));
    EXPECT_EQ(settings->ini.grdDohodPlan, (std::array<int, 5>{260, 119, 119, 90, 200}));
    EXPECT_EQ(book->tbRashPlan.indexFieldNames(), QStringLiteral("Code"));

    // Changes one column width and one table order, so the written file and the reload both show
    // values that differ from the defaults.
    settings->ini.grdDohodPlan[4] = 150;
    book->tbRashPlan.setIndexFieldNames(QStringLiteral("Info"));
    ASSERT_TRUE(settings->SaveIni());
    const QString text = QString::fromUtf8(test::readAll(ini));
    // The keys are written as object.property, with a -N suffix for each column index.
    EXPECT_TRUE(text.startsWith(QStringLiteral("[MainForm]\n"))) << text.toStdString();
    for (const char* line :
         {"pPlanRash.Height=330\n", "grdPlanRash.Columns-0=260\n", "grdDohodPlan.Columns-4=150\n",
          "tbRashPlan.IndexFieldNames=Info\n", "tbDohodPlan.IndexFieldNames=Code\n"})
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line;

    // After a restart, LoadIni must bring back the saved width and order, while the untouched
    // table keeps Code.
    restart();
    settings->LoadIni();
    EXPECT_EQ(settings->ini.grdDohodPlan[4], 150);
    EXPECT_EQ(book->tbRashPlan.indexFieldNames(), QStringLiteral("Info"));
    EXPECT_EQ(book->tbDohodPlan.indexFieldNames(), QStringLiteral("Code"));
}

// The hand-written file has CRLF line ends, a comment, another section, a lowercase section name,
// and an uppercase key with spaces around the equals sign.
TEST_F(SettingsTest, IniFileReadsLikeAHandWrittenOne) {
    const QString ini = folder.file(QStringLiteral("velmora.ini"));
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("; notes\r\n[Other]\r\nkey=1\r\n\r\n[mainform]\r\nPPLANRASH.HEIGHT = 250\r\n"
            "grdPlanRash.Columns-1=abc\r\ngrdPlanRash.Columns-2=99\r\n"
            "tbDohodPlan.IndexFieldNames=NoSuchField\r\n");
    f.close();
    settings->LoadIni();
    EXPECT_EQ(settings->ini.pPlanRashHeight, 250);
    // A value that is not a number keeps the default for that column.
    EXPECT_EQ(settings->ini.grdPlanRash[1], 119); // not a number: the default
    EXPECT_EQ(settings->ini.grdPlanRash[2], 99);
    // An order naming no field keeps the order as built.
    EXPECT_EQ(book->tbDohodPlan.indexFieldNames(), QStringLiteral("code"));

    // Saving keeps the other section and the comment, writes LF line ends, and reuses the existing
    // spelling of a key instead of adding a second one.
    ASSERT_TRUE(settings->SaveIni());
    const QString text = QString::fromUtf8(test::readAll(ini));
    EXPECT_TRUE(text.contains(QStringLiteral("[Other]\nkey=1\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("PPLANRASH.HEIGHT=250\n"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("pPlanRash.Height"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("; notes\n")));
}

// A failed load must keep the close from overwriting sets.adb.
TEST_F(SettingsTest, NothingReachesSetsAdbWhenTheLoadFailed) {
    settings->options = changedOptions();
    restart();
    const QByteArray before = test::readAll(folder.base() + QStringLiteral("sets.adb"));
    // With loadFailed set, saveAll fails and the file bytes stay exactly as before, even though
    // the options changed.
    book->loadFailed = true;
    settings->options.eVal = QStringLiteral("€");
    settings->saveAtClose();
    EXPECT_FALSE(book->saveAll());
    EXPECT_EQ(test::readAll(folder.base() + QStringLiteral("sets.adb")), before);
}

} // namespace
