// The commands of the plan grids and the shown month.
#include "PlanFixture.h"

namespace velmora::test {
namespace {

constexpr PlanKind Expense = PlanKind::Expense;
constexpr PlanKind Income = PlanKind::Income;

// Each test gets a fresh PlanBook, so the shown month is March 2024 and both plan tables start
// empty.
class PlanLines : public ::testing::Test {
protected:
    PlanBook h;
    // The reference is set from h, which is declared first and so is built first; swapping the two
    // members would bind the reference before the household exists.
    Plans& plans = h.plans;
};

// The shown month is moved to May 2023, so the two lines written per kind split across months. The
// new line's code must come from every stored line, not just the shown ones, while its month and
// year come from the shown month.
TEST_F(PlanLines, ANewLineHasTheNextCodeTheDefaultPlanAndTheShownMonth) {
    struct Case {
        PlanKind kind;
        const char* plan;
    } cases[] = {{Expense, "1000"}, {Income, "2000"}};
    plans.setMonth(5);
    plans.setYear(2023);
    for (const Case& c : cases) {
        Table& t = plans.table(c.kind);
        // This line is filtered out of the view but still holds code 1, so the next code cannot be
        // taken from the shown count.
        h.line(c.kind, 1, "10", 3, 2024); // code 1, another month
        h.line(c.kind, 2, "10", 5, 2023); // code 2, the shown one
        // Column 1 orders by SummPlan; the checks below expect addLine to put the order back on
        // Code.
        plans.orderByColumn(c.kind, 1);   // a title's order, dropped by the insert

        plans.addLine(c.kind);

        // The shown month held one line before the insert (code 2), so two are shown after it; the
        // March line stays hidden.
        EXPECT_EQ(t.recordCount(), 2);
        EXPECT_EQ(t.indexFieldNames(), QStringLiteral("Code"));
        EXPECT_EQ(t.filter(), QStringLiteral("Year=2023 and Month=5"));
        EXPECT_TRUE(t.filtered());
        // With the order back on Code, code 3 sorts after code 2, so the new line is the second
        // shown record.
        EXPECT_EQ(t.recNo(), 2); // the new line is current
        // Browse means the new line has already been posted, not left open for editing.
        EXPECT_EQ(t.state(), Table::State::Browse);
        // The next code is 2 + 1: the highest stored code in this kind's table plus one. Each kind
        // has its own table, so Income counts its codes separately.
        EXPECT_EQ(t.field(u"Code").asInt(), 3);
        EXPECT_EQ(t.field(u"SummPlan").asMoney(), PlanBook::money(c.plan));
        EXPECT_EQ(t.field(u"Month").asInt(), 5);
        EXPECT_EQ(t.field(u"Year").asInt(), 2023);
        EXPECT_TRUE(t.field(u"CatPont").isNull());
        // Either a null or an empty Info is accepted for a line that has no note.
        EXPECT_TRUE(t.field(u"Info").isNull() || t.field(u"Info").asText().isEmpty());
    }
}

// After the household's only user is removed, addLine writes nothing and leaves the table in
// Browse rather than in insert.
TEST_F(PlanLines, NoLineWithoutAUser) {
    h.book.tbUsers.first();
    h.book.tbUsers.remove();
    plans.addLine(Expense);
    EXPECT_EQ(plans.table(Expense).totalRecordCount(), 0);
    EXPECT_EQ(plans.table(Expense).state(), Table::State::Browse);
}

TEST_F(PlanLines, TheCategoryDropDownStoresTheCode) {
    plans.addLine(Expense);
    // The choices are (code, name) pairs in category order; expense lines draw on the three
    // expense categories and income lines on the two income items.
    const auto choices = plans.categoryChoices(Expense);
    ASSERT_EQ(choices.size(), 3u);
    EXPECT_EQ(choices[1], std::make_pair(2, QStringLiteral("Транспорт")));
    plans.setCategory(Expense, 0, choices[1].first);
    Table& t = plans.table(Expense);
    EXPECT_EQ(t.field(u"CatPont").asInt(), 2);
    // The lookup field _cat follows the stored code and shows the category's name.
    EXPECT_EQ(t.field(u"_cat").asText(), QStringLiteral("Транспорт"));
    EXPECT_EQ(plans.categoryChoices(Income).front(), std::make_pair(1, QStringLiteral("Зарплата")));
}

// In the setup, category 2 is planned for March, a February line for category 1 does not count,
// category 3 has a March expense of 70 roubles, and income item 2 has 4 on the account whose rate
// is 2.5.
TEST_F(PlanLines, FillAllAddsTheMissingCategoriesOnce) {
    h.line(Expense, 2, "300");
    h.line(Expense, 1, "100", 2, 2024); // another month does not count
    h.expense(3, PlanBook::Rub, "70");
    h.income(2, PlanBook::AtTwoAndHalf, "4");

    plans.fillAll(Expense);
    // The existing category 2 line stays first; the missing categories 1 and 3 follow in category
    // order.
    EXPECT_EQ(h.categories(Expense), (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(h.value(Expense, 1, u"SummPlan"), QStringLiteral("1000"));
    // The facts were computed afterwards.
    EXPECT_EQ(h.value(Expense, 2, u"SummFact"), QStringLiteral("70"));
    // The plan total is 300 + 1000 + 1000 = 2300: the kept line plus two new lines at the expense
    // default.
    EXPECT_EQ(plans.totals(Expense).plan, QStringLiteral("2300"));

    // A second fill finds every category already planned, so it adds no duplicates.
    plans.fillAll(Expense);
    EXPECT_EQ(h.categories(Expense), (std::vector<int>{2, 1, 3}));

    plans.fillAll(Income);
    EXPECT_EQ(h.categories(Income), (std::vector<int>{1, 2}));
    EXPECT_EQ(h.value(Income, 0, u"SummPlan"), QStringLiteral("2000"));
    // Item 2's fact is converted at its account's rate: 4 × 2.5 = 10. The new income lines take
    // the income default of 2000.
    EXPECT_EQ(h.value(Income, 1, u"SummFact"), QStringLiteral("10"));
    // Filling asks the user nothing.
    EXPECT_TRUE(h.ui.asked.empty());
}

// The previous month holds plans for categories 2 (250, with a note), 1 (no sum) and 3 (999). The
// shown month already plans category 3 at 50, and a June 2020 line belongs to neither month.
TEST_F(PlanLines, LastMonthsPlanIsCopied) {
    struct Case {
        const char* what;
        int month, year; // shown
        int prevMonth, prevYear;
    } cases[] = {{"March from February", 3, 2024, 2, 2024},
                 {"January from December of the year before", 1, 2024, 12, 2023}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds its own household, so lines from the first case cannot leak into the
        // second.
        PlanBook b;
        b.plans.setMonth(c.month);
        b.plans.setYear(c.year);
        b.line(Expense, 2, "250", c.prevMonth, c.prevYear, "копия?");
        b.line(Expense, 1, "", c.prevMonth, c.prevYear);    // no plan sum: the default stays
        b.line(Expense, 3, "999", c.prevMonth, c.prevYear); // planned in the shown month already
        b.line(Expense, 3, "50", c.month, c.year);
        b.line(Expense, 1, "1", 6, 2020); // neither month

        b.plans.copyPreviousMonth(Expense);

        EXPECT_TRUE(b.ui.asked.empty());
        // Category 3 was already planned, so it keeps first place and its 50 rather than being
        // overwritten by 999. Categories 2 and 1 are copied after it in the previous month's
        // order.
        EXPECT_EQ(b.categories(Expense), (std::vector<int>{3, 2, 1}));
        EXPECT_EQ(b.value(Expense, 0, u"SummPlan"), QStringLiteral("50"));
        EXPECT_EQ(b.value(Expense, 1, u"SummPlan"), QStringLiteral("250"));
        // A previous line without a plan sum still gives a line, carrying the expense default of
        // 1000.
        EXPECT_EQ(b.value(Expense, 2, u"SummPlan"), QStringLiteral("1000"));
        Table& t = b.plans.table(Expense);
        // The note on category 2 is not copied; only the category and the plan sum carry over.
        EXPECT_TRUE(t.textAt(t.rowAtPos(1), t.fieldIndex(u"Info")).isEmpty());
        EXPECT_EQ(t.filter(), Plans::monthFilter(c.month, c.year));
        // Facts computed: difference = plan for untouched categories.
        EXPECT_EQ(b.value(Expense, 1, u"Itog"), QStringLiteral("250"));
    }
}

// The message names the month before the shown one: 12 for January and 6 for July.
TEST_F(PlanLines, AnEmptyPreviousMonthIsReported) {
    struct Case {
        int month;
        const char* message;
    } cases[] = {{1, "В 12-м месяце план не обнаружен!"}, {7, "В 6-м месяце план не обнаружен!"}};
    for (const Case& c : cases) {
        PlanBook b;
        b.plans.setMonth(c.month);
        b.line(Income, 1, "100", c.month); // the shown month only
        // For January 2024 the month looked for is December 2023. A December 2024 line therefore
        // does not count, and for July it is not June either.
        b.line(Income, 1, "100", 12,
               2024); // December of the shown year is not the one before January
        b.plans.copyPreviousMonth(Income);
        ASSERT_EQ(b.ui.asked.size(), 1u);
        EXPECT_EQ(b.ui.asked[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(b.ui.asked[0].caption, QStringLiteral("Информация"));
        // Nothing is copied, and the shown month keeps only its own line under its own filter.
        EXPECT_EQ(b.categories(Income), std::vector<int>{1});
        EXPECT_EQ(b.plans.table(Income).filter(), b.plans.monthFilter());
    }
}

// The scripted answers are consumed in order: the first question is answered no, the second yes.
TEST_F(PlanLines, DeleteAskesFirst) {
    h.line(Expense, 1, "100");
    h.line(Expense, 2, "100");
    Table& t = plans.table(Expense);
    // The first line, category 1, is made current; it is the line the second call removes.
    t.first();

    h.ui.yesNo = {false};
    plans.deleteLine(Expense);
    // A no answer leaves both lines in place.
    EXPECT_EQ(t.recordCount(), 2);
    h.ui.yesNo = {true};
    plans.deleteLine(Expense);
    EXPECT_EQ(h.categories(Expense), std::vector<int>{2});
    ASSERT_EQ(h.ui.asked.size(), 2u);
    EXPECT_EQ(h.ui.asked[1].text, QStringLiteral("Удалить запись?"));
    EXPECT_EQ(h.ui.asked[1].caption, QStringLiteral("Удаление"));

    // An empty month: nothing to delete, nothing asked.
    plans.setMonth(4);
    h.ui.asked.clear();
    // With no line shown there is nothing to delete, so no question is put to the user.
    plans.deleteLine(Expense);
    EXPECT_TRUE(h.ui.asked.empty());
}

// Each case has two March lines and one April line. The answers are no, then yes.
TEST_F(PlanLines, DeleteAllEmptiesOnlyTheShownMonth) {
    struct Case {
        PlanKind kind;
        const char* question;
    } cases[] = {{Expense, "Удалить весь план по расходам на месяц?"},
                 {Income, "Удалить весь план по доходам на месяц?"}};
    for (const Case& c : cases) {
        PlanBook b;
        b.line(c.kind, 1, "100");
        b.line(c.kind, 2, "100");
        b.line(c.kind, 1, "100", 4);
        b.ui.yesNo = {false, true};
        b.plans.deleteAll(c.kind);
        EXPECT_EQ(b.plans.table(c.kind).recordCount(), 2);
        b.plans.deleteAll(c.kind);
        // The yes answer empties March, and the April line stays stored: zero lines shown but one
        // line in the table.
        EXPECT_EQ(b.plans.table(c.kind).recordCount(), 0);
        EXPECT_EQ(b.plans.table(c.kind).totalRecordCount(), 1);
        ASSERT_EQ(b.ui.asked.size(), 2u);
        EXPECT_EQ(b.ui.asked[0].text, QString::fromUtf8(c.question));
        EXPECT_EQ(b.ui.asked[0].caption, QStringLiteral("Удаление"));
        // An empty month still asks, then deletes nothing.
        b.ui.yesNo = {true};
        b.plans.deleteAll(c.kind);
        // On an empty month the question is still asked (the third one in this case), and the
        // April line survives.
        EXPECT_EQ(b.ui.asked.size(), 3u);
        EXPECT_EQ(b.plans.table(c.kind).totalRecordCount(), 1);
    }
}

// The three lines differ in category, plan and note, so each ordering yields a different category
// list.
TEST_F(PlanLines, TitleClicksOrderAscendingByTheStoredField) {
    h.line(Expense, 3, "100", 3, 2024, "б");
    h.line(Expense, 1, "300", 3, 2024, "в");
    h.line(Expense, 2, "200", 3, 2024, "а");
    struct Case {
        int column;
        const char* field;
        std::vector<int> categories;
    } cases[] = {{0, "CatPont", {1, 2, 3}}, {1, "SummPlan", {3, 2, 1}}, {4, "Info", {2, 3, 1}}};
    for (const Case& c : cases) {
        plans.orderByColumn(Expense, c.column);
        EXPECT_EQ(plans.table(Expense).indexFieldNames(), QString::fromUtf8(c.field));
        EXPECT_EQ(h.categories(Expense), c.categories);
        // Any busy indicator raised while reordering has been lowered again.
        EXPECT_EQ(h.ui.busyDepth, 0);
    }
    // Column 3 orders by the stored difference field Itog.
    plans.orderByColumn(Expense, 3);
    EXPECT_EQ(plans.table(Expense).indexFieldNames(), QStringLiteral("Itog"));
}

// The hooks let the test say whether the plans page is on screen and count the grid repaints.
TEST_F(PlanLines, AnotherMonthShowsItsStoredFacts) {
    bool active = false;
    plans.pageActive = [&active] { return active; };
    int repaints = 0;
    plans.repaintGrids = [&repaints] { ++repaints; };
    h.line(Expense, 1, "100");
    h.line(Expense, 1, "500", 4);
    h.expense(1, PlanBook::Rub, "30");
    h.expense(1, PlanBook::Rub, "80", 4);

    active = true;
    // Facts are computed only for the month shown when the page appears; here March gives an
    // expense fact of 30.
    plans.pageShown(); // computes March
    EXPECT_EQ(plans.title(Expense), QStringLiteral(" Расходы: план на март"));
    EXPECT_EQ(plans.title(Income), QStringLiteral(" Доходы: план на март"));
    EXPECT_EQ(plans.totals(Expense).fact, QStringLiteral("30"));

    // Switching to April only refilters the table: the 80 April expense is not counted, so April's
    // null fact shows as "-" and its fact total is 0.
    plans.setMonth(4); // April was never computed: its facts stay empty
    EXPECT_EQ(plans.title(Expense), QStringLiteral(" Расходы: план на апрель"));
    EXPECT_EQ(plans.table(Expense).filter(), QStringLiteral("Year=2024 and Month=4"));
    EXPECT_EQ(h.value(Expense, 0, u"SummFact"), QStringLiteral("-"));
    EXPECT_EQ(plans.totals(Expense).plan, QStringLiteral("500"));
    EXPECT_EQ(plans.totals(Expense).fact, QStringLiteral("0"));
    // Exactly one repaint has been requested by this point.
    EXPECT_EQ(repaints, 1);

    h.expense(1, PlanBook::Rub, "1000"); // a new March record
    // Returning to March shows the stored fact of 30; the new 1000 is not added until the facts
    // are computed again.
    plans.setMonth(3);
    EXPECT_EQ(h.value(Expense, 0, u"SummFact"), QStringLiteral("30"));
    EXPECT_EQ(plans.totals(Expense).fact, QStringLiteral("30"));

    // Away from the page the totals wait.
    active = false;
    // While the page is inactive, the table follows the new year and shows no lines, but the
    // totals and the title still describe March 2024.
    plans.setYear(2023);
    EXPECT_EQ(plans.table(Expense).recordCount(), 0);
    EXPECT_EQ(plans.totals(Expense).plan, QStringLiteral("100"));
    EXPECT_EQ(plans.title(Expense), QStringLiteral(" Расходы: план на март"));

    active = true;
    plans.setYear(2024);
    // Once active again, the refresh recomputes March: 30 + 1000 = 1030 against a plan of 100
    // gives a difference of 100 − 1030 = −930.
    plans.refresh();
    EXPECT_EQ(h.value(Expense, 0, u"SummFact"), QStringLiteral("1030"));
    EXPECT_EQ(plans.totals(Expense).diff, QStringLiteral("-930"));
}

// Every plan is 100. Category 1 is overspent by 0.4, category 2 by 1, and category 3 has no
// expense.
TEST_F(PlanLines, TheDifferenceCellsAreGoodFromZeroUp) {
    h.line(Expense, 1, "100");
    h.line(Expense, 2, "100");
    h.line(Expense, 3, "100");
    h.expense(1, PlanBook::Rub, "100.4");
    h.expense(2, PlanBook::Rub, "101");
    plans.refresh();
    Table& t = plans.table(Expense);
    EXPECT_TRUE(plans.differenceGood(Expense, t.rowAtPos(0)));  // 0
    EXPECT_FALSE(plans.differenceGood(Expense, t.rowAtPos(1))); // -1
    EXPECT_TRUE(plans.differenceGood(Expense, t.rowAtPos(2)));  // 100
    // A line without a stored difference counts as good.
    plans.addLine(Expense);                                     // no Itog yet
    EXPECT_TRUE(plans.differenceGood(Expense, t.rowAtPos(3)));
}

} // namespace
} // namespace velmora::test
