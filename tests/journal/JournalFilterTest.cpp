// The filter bar of a journal page, the month totals and the month picker.
#include "JournalFixture.h"

#include "journal/ExpenseJournal.h"
#include "journal/IncomeJournal.h"
#include "journal/JournalFilter.h"

namespace velmora::test {
namespace {

// journalFilterText joins its parts with " and ", user first, then month and year. It gives an
// empty string when all users are shown and no month is chosen. For example, (false, true, 2, 3,
// 2012) gives "UserPoint=2 and month=3 and year=2012".
TEST(JournalFilterText, FourCombinations) {
    struct Case {
        bool allUsers, byMonth;
        const char* text;
    } cases[] = {
        {true, false, ""},
        {true, true, "month=3 and year=2012"},
        {false, false, "UserPoint=2"},
        {false, true, "UserPoint=2 and month=3 and year=2012"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(journalFilterText(c.allUsers, c.byMonth, 2, 3, 2012), QString::fromUtf8(c.text));
    // In the filter, user and month numbers appear as plain numbers with no padding. The caption
    // below behaves differently.
    EXPECT_EQ(journalFilterText(false, true, 12, 11, 1999),
              QStringLiteral("UserPoint=12 and month=11 and year=1999"));
}

TEST(JournalFilterText, TotalCaptionHasATwoDigitMonth) {
    // The caption pads the month to two digits: 3 and 2012 give "03.2012", while 10 stays "10".
    EXPECT_EQ(monthTotalCaption(QStringLiteral("Доход за "), 3, 2012),
              QStringLiteral("Доход за 03.2012 = "));
    EXPECT_EQ(monthTotalCaption(QStringLiteral("Расход за "), 10, 2012),
              QStringLiteral("Расход за 10.2012 = "));
}

class JournalPages : public JournalFixture {
protected:
    ExpenseJournal expenses{book, ui, dialogs};
    IncomeJournal incomes{book, ui, dialogs};

    // Records written directly, as the program's own walks do.
    void entry(Table& t, int code, int user, int account, const char* summ, QDate date,
               const char* note = "") {
        // Month and Year are copied from the date, because the month filter compares those fields.
        // The last pair writes CatPont when the table has that field, and DohodPont otherwise.
        addRow(t, {{"Code", code},
                   {"UserPoint", user},
                   {"CountPoint", account},
                   {"Summ", summ},
                   {"Date", date},
                   {"Month", date.month()},
                   {"Year", date.year()},
                   {"Info", note},
                   {t.hasField(u"CatPont") ? "CatPont" : "DohodPont", 1}});
    }
    // The walk goes by position from 0 to recordCount, so the list follows the table's current
    // order. The tests expect it to hold only the records the filter lets through.
    static QList<int> codes(Table& t) {
        QList<int> out;
        for (int p = 0; p < t.recordCount(); ++p)
            out << t.intAt(t.rowAtPos(p), t.fieldIndex(u"Code"));
        return out;
    }
};

TEST_F(JournalPages, StartsOnTodaysMonthWithoutFilter) {
    // The month and year come from the fixture's fixed date, 15 March 2012. The pages start with
    // every user shown and no month filter.
    EXPECT_TRUE(expenses.allUsers);
    EXPECT_FALSE(expenses.byMonth);
    EXPECT_EQ(expenses.month, 3);
    EXPECT_EQ(expenses.year, 2012);
    EXPECT_EQ(expenses.chosenUser, 1);
}

TEST_F(JournalPages, FilterControlsDecideTheShownRecords) {
    entry(book.tbRash, 1, 1, 1, "1", QDate(2012, 3, 1));
    entry(book.tbRash, 2, 2, 4, "2", QDate(2012, 3, 2));
    entry(book.tbRash, 3, 2, 4, "3", QDate(2012, 4, 1));
    // Code 4 is in March of another year. It is hidden by the month filter because the year is
    // compared too.
    entry(book.tbRash, 4, 1, 1, "4", QDate(2011, 3, 1));
    struct Case {
        bool allUsers, byMonth;
        QList<int> shown;
    } cases[] = {
        {true, false, {1, 2, 3, 4}},
        {true, true, {1, 2}},
        {false, false, {2, 3}},
        {false, true, {2}},
    };
    // The flags are assigned directly and applyFilter is called, so each case sets the filter from
    // exactly these four values.
    expenses.chosenUser = 2;
    for (const Case& c : cases) {
        expenses.allUsers = c.allUsers;
        expenses.byMonth = c.byMonth;
        expenses.applyFilter();
        EXPECT_EQ(codes(book.tbRash), c.shown) << c.allUsers << c.byMonth;
        // After each filter the current record is the last one: recNo equals recordCount.
        EXPECT_EQ(book.tbRash.recNo(), book.tbRash.recordCount()); // on the last record
    }
}

// Calling setMonth or setYear while the month filter is on clears byMonth. The filter is rebuilt
// with the user part only, and the total is worked out again for the new month. For May 2012 and
// user 2 that is code 2's 20. Code 3 belongs to user 1 and is left out. March 2011 has no entries,
// so the total is 0.
TEST_F(JournalPages, ChangingMonthOrYearUnchecksFilterAndRecomputesTotal) {
    entry(book.tbRash, 1, 2, 4, "10", QDate(2012, 3, 1));
    entry(book.tbRash, 2, 2, 4, "20", QDate(2012, 5, 1));
    entry(book.tbRash, 3, 1, 1, "40", QDate(2012, 5, 1));
    expenses.chosenUser = 2;
    expenses.setAllUsers(false);
    expenses.setByMonth(true);
    EXPECT_EQ(codes(book.tbRash), (QList<int>{1}));
    expenses.setMonth(5);
    EXPECT_FALSE(expenses.byMonth);
    EXPECT_EQ(book.tbRash.filter(), QStringLiteral("UserPoint=2"));
    EXPECT_EQ(codes(book.tbRash), (QList<int>{1, 2})); // every month of the chosen user
    EXPECT_EQ(expenses.totalCaption(), QStringLiteral("Расход за 05.2012 = "));
    EXPECT_EQ(expenses.totalValue(), QStringLiteral("20 руб"));

    expenses.setByMonth(true);
    expenses.setYear(2011);
    EXPECT_FALSE(expenses.byMonth);
    EXPECT_EQ(expenses.totalValue(), QStringLiteral("0 руб"));
}

// While all users are shown, changing the chosen user leaves the table unfiltered. Once that flag
// is off, the change refilters straight away.
TEST_F(JournalPages, ChangingTheUserRefiltersOnlyWhenNotAllUsers) {
    entry(book.tbRash, 1, 1, 1, "1", QDate(2012, 3, 1));
    entry(book.tbRash, 2, 2, 4, "2", QDate(2012, 3, 2));
    expenses.setChosenUser(2);
    EXPECT_FALSE(book.tbRash.filtered());
    expenses.setAllUsers(false);
    expenses.setChosenUser(1);
    EXPECT_EQ(codes(book.tbRash), (QList<int>{1}));
}

// Each case counts only user 1's entries for March 2012. Each amount is converted by its account's
// Kurs, and the sum is rounded half to even. Account 3 at 30 gives 100 × 30 = 3000, and account 5
// adds 50, so the total is 3050. 10.5 rounds to 10 and 11.5 rounds to 12. 0.4 + 0.1 = 0.5 rounds
// to 0. Account 3 is counted even though it is inactive.
TEST_F(JournalPages, MonthTotalConvertsByRateAndRoundsHalfToEven) {
    struct Case {
        std::vector<std::pair<int, const char*>> entries; // account, amount
        const char* total;
    } cases[] = {
        {{{3, "100"}, {5, "50"}}, "3050"}, // Kurs 30 and an account without a rate
        {{{1, "10.5"}}, "10"},
        {{{1, "11.5"}}, "12"},
        {{{1, "0.4"}, {2, "0.1"}}, "0"},
        {{{6, "1"}}, "1"}, // Kurs 0 counts as 1
        {{}, "0"},
    };
    // Account 5 has no Kurs and account 6 has a Kurs of 0. Both count their amounts at 1.
    addRow(book.tbCounts, {{"Code", 5}, {"User", 1}, {"Name", "Без курса"}});
    addRow(book.tbCounts, {{"Code", 6}, {"User", 1}, {"Name", "Нулевой курс"}, {"Kurs", "0"}});
    for (const Case& c : cases) {
        // The table is emptied for each case, so rows from an earlier case never add to the total.
        book.tbRash.emptyTable();
        int code = 0;
        for (const auto& [account, amount] : c.entries)
            entry(book.tbRash, ++code, 1, account, amount, QDate(2012, 3, 10));
        // These two rows are in April 2012 and March 2011. The total must leave them out.
        entry(book.tbRash, ++code, 1, 1, "1000", QDate(2012, 4, 10)); // another month
        entry(book.tbRash, ++code, 1, 1, "1000", QDate(2011, 3, 10)); // another year
        expenses.updateMonthTotal();
        EXPECT_EQ(expenses.totalValue(), QString::fromUtf8(c.total) + QStringLiteral(" руб"))
            << c.total;
    }
}

TEST_F(JournalPages, IncomeTotalCaptionAndOneUsersEntries) {
    entry(book.tbInList, 1, 1, 1, "100", QDate(2012, 3, 1));
    entry(book.tbInList, 2, 2, 4, "30", QDate(2012, 3, 1));
    // The baseCurrency text is appended to the total as its unit. With all users shown, both
    // users' entries add up: 100 + 30 = 130. Restricting to user 2 leaves only 30.
    incomes.baseCurrency = QStringLiteral("у.е.");
    incomes.updateMonthTotal();
    EXPECT_EQ(incomes.totalCaption(), QStringLiteral("Доход за 03.2012 = "));
    EXPECT_EQ(incomes.totalValue(), QStringLiteral("130 у.е."));
    incomes.allUsers = false;
    incomes.chosenUser = 2;
    incomes.updateMonthTotal();
    EXPECT_EQ(incomes.totalValue(), QStringLiteral("30 у.е."));
}

// updateMonthTotal must keep the page's filter and its current record. After first() on the table
// filtered to user 2, the current record is code 2, and it stays there after the total is worked
// out.
TEST_F(JournalPages, TotalLeavesTheJournalAsItWas) {
    entry(book.tbRash, 1, 1, 1, "1", QDate(2012, 3, 1));
    entry(book.tbRash, 2, 2, 4, "2", QDate(2012, 3, 2));
    entry(book.tbRash, 3, 2, 4, "3", QDate(2012, 3, 3));
    expenses.chosenUser = 2;
    expenses.setAllUsers(false);
    book.tbRash.first();
    expenses.updateMonthTotal();
    EXPECT_EQ(book.tbRash.filter(), QStringLiteral("UserPoint=2"));
    EXPECT_EQ(book.tbRash.field(u"Code").asInt(), 2);
}

// Each answer is queued before search asks for it. A match is a note that starts with the answer,
// ignoring case. "ОБУ" finds code 2. "кафе" finds code 3 but not code 1, whose note only contains
// that word. A cancelled answer (nullopt) or a note nobody has leaves the current record where it
// was.
TEST_F(JournalPages, SearchFindsNoteByBeginningIgnoringCase) {
    entry(book.tbRash, 1, 1, 1, "1", QDate(2012, 3, 1), "Обед в кафе");
    entry(book.tbRash, 2, 1, 1, "1", QDate(2012, 3, 1), "обувь");
    entry(book.tbRash, 3, 1, 1, "1", QDate(2012, 3, 1), "Кафе");
    struct Case {
        std::optional<QString> answer;
        int current;
    } cases[] = {{QStringLiteral("ОБУ"), 2},
                 {QStringLiteral("кафе"), 3},
                 {std::nullopt, 3},
                 {QStringLiteral("нет"), 3},
                 {QStringLiteral("об"), 1}};
    for (const Case& c : cases) {
        ui.inputs.push_back(c.answer);
        expenses.search();
        EXPECT_EQ(book.tbRash.field(u"Code").asInt(), c.current);
        EXPECT_EQ(ui.asked.back().caption, QStringLiteral("Поиск"));
        EXPECT_EQ(ui.asked.back().text, QStringLiteral("Примечание:"));
    }
}

// Each column title picks the field that indexFieldNames is set to. For expenses, the unit title
// "Ед." orders by CountPoint. Income has no such title, so orderByTitle returns false and keeps
// the earlier Summ ordering.
TEST_F(JournalPages, TitleClickOrdersByTheStoredField) {
    struct Case {
        const char* title;
        const char* field;
    } expenseCases[] = {{"Категория расхода", "CatPont"},
                        {"Подкатегория", "UnCatPoint"},
                        {"Пользователь", "UserPoint"},
                        {"Списать со счета", "CountPoint"},
                        {"Дата", "Date"},
                        {"Примечание", "Info"},
                        {"Ед.", "CountPoint"},
                        {"Сумма", "Summ"}};
    for (const Case& c : expenseCases) {
        EXPECT_TRUE(expenses.orderByTitle(QString::fromUtf8(c.title)));
        EXPECT_EQ(book.tbRash.indexFieldNames(), QString::fromUtf8(c.field));
    }
    Case incomeCases[] = {{"Источник дохода", "DohodPont"}, {"Пользователь", "UserPoint"},
                          {"На счет", "CountPoint"},        {"Дата", "Date"},
                          {"Примечание", "Info"},           {"Сумма", "Summ"}};
    for (const Case& c : incomeCases) {
        EXPECT_TRUE(incomes.orderByTitle(QString::fromUtf8(c.title)));
        EXPECT_EQ(book.tbInList.indexFieldNames(), QString::fromUtf8(c.field));
    }
    EXPECT_FALSE(incomes.orderByTitle(QStringLiteral("Ед.")));
    EXPECT_EQ(book.tbInList.indexFieldNames(), QStringLiteral("Summ"));
}

// rowBackground takes a row index. Category 1 takes the Color stored in tbCat, while category 2
// has none and gets nullopt. With noTableColors set, rows 0 and 2 get the same stripe value and
// row 1 gets none. While a report is running, no background is given.
TEST_F(JournalPages, RowColoursAndStripes) {
    addRow(book.tbRash, {{"Code", 1}, {"CatPont", 1}});
    addRow(book.tbRash, {{"Code", 2}, {"CatPont", 2}});
    addRow(book.tbRash, {{"Code", 3}, {"CatPont", 1}});
    EXPECT_EQ(expenses.rowBackground(0), std::optional<int>(0x00C0FFC0));
    EXPECT_EQ(expenses.rowBackground(1), std::nullopt); // "Транспорт" has no colour
    expenses.noTableColors = true;
    EXPECT_EQ(expenses.rowBackground(0), std::optional<int>(0x00E6E6E6));
    EXPECT_EQ(expenses.rowBackground(1), std::nullopt);
    EXPECT_EQ(expenses.rowBackground(2), std::optional<int>(0x00E6E6E6));
    book.reportRunning = true;
    EXPECT_EQ(expenses.rowBackground(0), std::nullopt);
}

// The proposed month is two months before today's, but never earlier than January, and the year is
// always today's. May gives March and December gives October. February, January and March all give
// January, not a month of the year before.
TEST(MonthPicker, ProposesTwoMonthsBack) {
    struct Case {
        QDate today;
        const char* month;
    } cases[] = {{QDate(2012, 5, 20), "Март"},   {QDate(2012, 2, 10), "Январь"},
                 {QDate(2012, 1, 31), "Январь"}, {QDate(2012, 3, 1), "Январь"},
                 {QDate(2012, 4, 1), "Февраль"}, {QDate(2012, 12, 31), "Октябрь"}};
    for (const Case& c : cases) {
        MonthPickerModel m(c.today);
        EXPECT_EQ(m.month, QString::fromUtf8(c.month)) << c.today.toString().toStdString();
        EXPECT_EQ(m.year, c.today.year());
    }
}

// choose sets confirmed, and monthText gives the month number as text: March gives "3" and
// December gives "12". cancel clears confirmed. monthNumber accepts names in upper case, so
// matching ignores case. An unknown name gives 0.
TEST(MonthPicker, ChoiceGivesMonthNumberAndYearAsText) {
    MonthPickerModel m(QDate(2012, 5, 20));
    m.choose();
    EXPECT_TRUE(m.confirmed());
    EXPECT_EQ(m.monthText(), QStringLiteral("3"));
    EXPECT_EQ(m.yearText(), QStringLiteral("2012"));
    m.month = QStringLiteral("Декабрь");
    m.year = 1999;
    m.choose();
    EXPECT_EQ(m.monthText(), QStringLiteral("12"));
    EXPECT_EQ(m.yearText(), QStringLiteral("1999"));
    m.cancel();
    EXPECT_FALSE(m.confirmed());
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(MonthPickerModel::monthNumber(MonthPickerModel::monthNames()[i].toUpper()),
                  i + 1);
    EXPECT_EQ(MonthPickerModel::monthNumber(QStringLiteral("Мартобрь")), 0);
}

} // namespace
} // namespace velmora::test
