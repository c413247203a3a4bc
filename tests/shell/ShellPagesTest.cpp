/*
 * Tests how the shell switches pages through LeftPanelClick and openHelpTopic, plus the small
 * helpers for month names, hint text and the decimal separator. Switching a page first saves the
 * tables the page being left owns, then applies the new section's table settings. A test hook that
 * runs while the new page is shown reads the file on disk to prove the save came first. Each
 * section must also set the window page, its panel button, LastLeftPanel and prevPageName.
 */
#include "ShellFixture.h"

#include "book/AppHint.h"
#include "book/DecimalSeparator.h"
#include "book/MonthNames.h"
#include "shell/Sections.h"

#include <QFile>

using namespace velmora;
using namespace velmora::test;

namespace {
// Every shell in this file starts at this one fixed moment, so anything the start derives from the
// clock is the same on every run.
const QDateTime kNow(QDate(2027, 3, 15), QTime(9, 30));

// Loads users.adb into a separate Tables, so the name comes from what was written to disk, not
// from the book in memory. It gives an empty string when no record has that Code.
QString userNameInFile(const QString& base, int code) {
    Tables t;
    tablefile::load(t.tbUsers, base + QStringLiteral("users.adb"));
    t.tbUsers.setFiltered(false);
    return t.tbUsers.locateInt(u"Code", code) ? t.tbUsers.field(u"Name").asText() : QString();
}

// Unlike userNameInFile, this leaves the loaded table's filter as it is before the lookup.
QString categoryNameInFile(const QString& base, int code) {
    Tables t;
    tablefile::load(t.tbCat, base + QStringLiteral("cat.adb"));
    return t.tbCat.locateInt(u"Code", code) ? t.tbCat.field(u"Name").asText() : QString();
}

// The filter is dropped so that locateInt can reach any record. A failed ASSERT_TRUE returns only
// from this helper, and the calling test goes on.
void rename(Table& t, int code, const QString& name) {
    t.setFiltered(false);
    ASSERT_TRUE(t.locateInt(u"Code", code));
    t.edit();
    t.field(u"Name").setText(name);
    t.post();
}

} // namespace

using Pages = ShellFixture;

// Section 4 is the users and accounts page (tsCounts) and section 9 is the plan page. The save is
// expected on leaving the page, not on entering it.
TEST_F(Pages, LeavingTheUsersPageSavesUsersAndAccountsBeforeTheNextPageActs) {
    Shell& s = start(kNow);
    const QString base = folder.base();
    rename(book->tbUsers, 1, QStringLiteral("Пётр"));
    s.pages.LeftPanelClick(4);
    // The file still holds the name the record had before the in-memory rename.
    EXPECT_EQ(userNameInFile(base, 1), QStringLiteral("Иван")); // entering saves nothing

    rename(book->tbUsers, 2, QStringLiteral("Анна"));
    QString seenByPlans;
    // This hook runs while page 9 is being shown, so the name it reads shows what was on disk
    // before the plan page acted.
    s.hooks.planPageShown = [&] { seenByPlans = userNameInFile(base, 2); };
    const QByteArray countsBefore = readAll(base + QStringLiteral("counts.adb"));
    // A one-unit change to the first account, so the later byte comparison shows counts.adb was
    // rewritten.
    book->tbCounts.setFiltered(false);
    book->tbCounts.first();
    book->tbCounts.edit();
    book->tbCounts.field(u"Sum").setMoney(Money::fromUnits(1));
    book->tbCounts.post();
    s.pages.LeftPanelClick(9);
    EXPECT_EQ(seenByPlans, QStringLiteral("Анна"));
    EXPECT_NE(readAll(base + QStringLiteral("counts.adb")), countsBefore);
    EXPECT_EQ(s.pages.prevPageName, QStringLiteral("tsPlan"));
}

// Section 5 is the reference books page (tsSprv). Leaving it for section 1 must write cat.adb,
// uncat.adb and indata.adb.
TEST_F(Pages, LeavingTheReferenceBooksSavesCategoriesSubcategoriesAndIncomeItems) {
    Shell& s = start(kNow);
    s.pages.LeftPanelClick(5);
    rename(book->tbCat, 1, QStringLiteral("Еда"));
    // The bytes are taken after entering the page and before the edit, so any difference comes
    // from the save on leaving.
    const QByteArray uncat = readAll(folder.base() + QStringLiteral("uncat.adb"));
    rename(book->tbUnCat, 2, QStringLiteral("Хлеб"));
    rename(book->tbInData, 1, QStringLiteral("Оклад"));
    s.pages.LeftPanelClick(1);
    EXPECT_EQ(categoryNameInFile(folder.base(), 1), QStringLiteral("Еда"));
    EXPECT_NE(readAll(folder.base() + QStringLiteral("uncat.adb")), uncat);
    EXPECT_TRUE(readAll(folder.base() + QStringLiteral("indata.adb")).size() > 0);
    Tables t;
    tablefile::load(t.tbInData, folder.base() + QStringLiteral("indata.adb"));
    ASSERT_TRUE(t.tbInData.locateInt(u"Code", 1));
    EXPECT_EQ(t.tbInData.field(u"Name").asText(), QStringLiteral("Оклад"));
}

// Walks all nine sections in order. Each case gives the section number, the expected page name,
// and a check on the tables that section sets.
TEST_F(Pages, EachSectionShowsItsPageAndSetsItsTables) {
    Shell& s = start(kNow);
    struct Case {
        int section;
        const char* page;
        std::function<void(Book&)> check;
    };
    const std::vector<Case> cases{
        {1, "tsList",
         [](Book& b) {
             EXPECT_FALSE(b.tbUnCat.filtered());
             EXPECT_FALSE(b.tbCounts.filtered());
             // The expense journal must end up on its last record. The loop below first moves it
             // to the first record, so this only passes if the section moved it.
             EXPECT_EQ(b.tbRash.recNo(), b.tbRash.recordCount());
         }},
        {2, "tsInList",
         [](Book& b) {
             EXPECT_FALSE(b.tbInData.filtered());
             EXPECT_FALSE(b.tbCounts.filtered());
             EXPECT_EQ(b.tbInList.recNo(), b.tbInList.recordCount());
         }},
        {3, "tsCredit",
         [](Book& b) {
             EXPECT_TRUE(b.tbCrList.filtered());
             EXPECT_EQ(b.tbCrList.recNo(), b.tbCrList.recordCount());
             EXPECT_EQ(b.tbCredit.recNo(), b.tbCredit.recordCount());
             EXPECT_EQ(b.tbIC.recNo(), b.tbIC.recordCount());
         }},
        {4, "tsCounts",
         [](Book& b) {
             EXPECT_FALSE(b.tbUsers.filtered());
             EXPECT_TRUE(b.tbCounts.filtered());
         }},
        {5, "tsSprv",
         [](Book& b) {
             EXPECT_FALSE(b.tbCat.filtered());
             EXPECT_TRUE(b.tbUnCat.filtered());
             EXPECT_FALSE(b.tbInData.filtered());
         }},
        {6, "tsOptions", [](Book&) {}},
        {7, "tsMainRep", [](Book&) {}},
        {8, "tsHelp", [](Book&) {}},
        {9, "tsPlan", [](Book&) {}},
    };
    // Over the whole walk, the report and plan hooks should each fire exactly once, for sections 7
    // and 9.
    int reportShown = 0, planShown = 0;
    s.hooks.reportPageShown = [&] { ++reportShown; };
    s.hooks.planPageShown = [&] { ++planShown; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        // Tables in the opposite state, so that each action shows.
        for (Table* t :
             {&book->tbUnCat, &book->tbCounts, &book->tbInData, &book->tbUsers, &book->tbCat})
            t->setFiltered(c.section == 4 || c.section == 5 ? !t->filtered() : true);
        // Unfiltered here so that section 3's filtering of the credit list can be seen.
        book->tbCrList.setFiltered(false);
        for (Table* t :
             {&book->tbRash, &book->tbInList, &book->tbCrList, &book->tbCredit, &book->tbIC})
            t->first();
        // The previously selected section, whose button must go off unless it is clicked again.
        const int last = s.pages.LastLeftPanel;
        s.pages.LeftPanelClick(c.section);
        // Pages are numbered from zero and sections from one, so section 3 shows page 2.
        EXPECT_EQ(window.page, c.section - 1);
        EXPECT_EQ(QString::fromLatin1(sectionAtPage(window.page).page),
                  QString::fromLatin1(c.page));
        EXPECT_TRUE(window.buttons.at(c.section));
        if (last != c.section) {
            EXPECT_FALSE(window.buttons.at(last));
        }
        EXPECT_EQ(s.pages.LastLeftPanel, c.section);
        EXPECT_EQ(s.pages.prevPageName, QString::fromLatin1(c.page));
        c.check(*book);
    }
    EXPECT_EQ(reportShown, 1);
    EXPECT_EQ(planShown, 1);
    // Only section 8, the help page, opened a document, and that document was the help index.
    EXPECT_EQ(window.helpOpened, QStringList{folder.path() + QStringLiteral("help/index.html")});
}

// A second click on section 4 refilters tbCounts after the test unfiltered it, so the section's
// actions run again and are not skipped as a no-op.
TEST_F(Pages, SelectingTheSelectedSectionRunsItsActionsAgain) {
    Shell& s = start(kNow);
    s.pages.LeftPanelClick(4);
    book->tbCounts.setFiltered(false);
    s.pages.LeftPanelClick(4);
    EXPECT_TRUE(book->tbCounts.filtered());
    EXPECT_TRUE(window.buttons.at(4));
}

// A topic request shows the help page twice, once for the index and once for the topic. It selects
// section 8, so leaving the users page saves the renamed user.
TEST_F(Pages, AHelpButtonOpensTheIndexThenItsPage) {
    Shell& s = start(kNow);
    s.pages.LeftPanelClick(4);
    rename(book->tbUsers, 1, QStringLiteral("Пётр"));
    window.pagesShown.clear();
    s.pages.openHelpTopic(QStringLiteral("3.htm#dolg"));
    EXPECT_EQ(window.pagesShown, (std::vector<int>{HelpPageIndex, HelpPageIndex}));
    EXPECT_EQ(window.helpOpened, (QStringList{folder.path() + QStringLiteral("help/index.html"),
                                              folder.path() + QStringLiteral("help/3.htm#dolg")}));
    EXPECT_EQ(s.pages.LastLeftPanel, 8);
    EXPECT_TRUE(window.buttons.at(8));
    EXPECT_FALSE(window.buttons.at(4));
    EXPECT_EQ(userNameInFile(folder.base(), 1), QStringLiteral("Пётр")); // the users page was left

    window.helpOpened.clear();
    // openHelpPage builds the document name from the number, so 5 gives help/5.htm.
    s.pages.openHelpPage(5);
    EXPECT_EQ(window.helpOpened.last(), folder.path() + QStringLiteral("help/5.htm"));
}

// monthNumber ignores letter case. Numbers outside 1 to 12 have no name, and an unknown word gives
// 0.
TEST(MonthNames, NamesAndNumbers) {
    const QStringList names{"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                            "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(monthName(m), names[m - 1]);
        EXPECT_EQ(monthNumber(names[m - 1].toLower()), m);
        EXPECT_EQ(monthNumber(names[m - 1].toUpper()), m);
    }
    for (int other : {0, 13, -1})
        EXPECT_TRUE(monthName(other).isEmpty());
    EXPECT_EQ(monthNumber(QStringLiteral("мартобря")), 0);
}

// A hint is split at '|'. The status line shows the text after it, or the whole text when there is
// no '|', while shortHintText gives the part before it.
TEST(AppHintText, TheStatusLineShowsTheSecondPart) {
    const std::vector<std::pair<QString, QString>> cases{
        {"Обновить", "Обновить"},
        {"Справка|Справка по данному разделу", "Справка по данному разделу"},
        {"", ""},
        {"|только длинная", "только длинная"},
    };
    for (const auto& [hint, shown] : cases)
        EXPECT_EQ(statusHintText(hint), shown) << hint.toStdString();
    EXPECT_EQ(shortHintText(QStringLiteral("Справка|Справка по данному разделу")),
              QStringLiteral("Справка"));
}

// decimalSeparator returns the value taken by the last initDecimalSeparator call. A later locale
// change only takes effect after another init.
TEST(DecimalSeparatorOfTheSystem, IsTakenOnceAtStart) {
    useRussianLocale();
    initDecimalSeparator();
    EXPECT_EQ(decimalSeparator(), QLatin1Char(','));
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(decimalSeparator(), QLatin1Char(',')); // kept for the whole run
    initDecimalSeparator();
    EXPECT_EQ(decimalSeparator(), QLatin1Char('.'));
    // Puts the Russian locale back for the tests that run after this one.
    useRussianLocale();
}
