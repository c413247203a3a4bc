// Facts of a month against the plan: the rate rule, rounding, the totals
// and their colours, the duplicate check that stops it all.
#include "PlanFixture.h"

#include "plan/PlanFacts.h"

namespace velmora::test {
namespace {

constexpr PlanKind Expense = PlanKind::Expense;
constexpr PlanKind Income = PlanKind::Income;

TEST(PlanRounding, HalvesGoToTheEvenNeighbour) {
    struct Case {
        double value;
        int64_t rounded;
    } cases[] = {{2.5, 2},     {3.5, 4},     {0.5, 0},        {1.5, 2},
                 {-0.4, 0},    {-0.5, 0},    {-1.5, -2},      {-2.5, -2},
                 {100.4, 100}, {100.6, 101}, {2.49999999, 2}, {2.50000001, 3}};
    // Each value is scaled by FineScale and rounded to the nearest fine unit. The cases 2.49999999
    // -> 2 and 2.50000001 -> 3 hold only if FineScale resolves the eighth decimal; otherwise both
    // would land exactly on the half.
    for (const Case& c : cases)
        EXPECT_EQ(roundHalfEven(FineAmount(std::llround(c.value * FineScale))), c.rounded)
            << c.value;
}

// One plan line and the month's journal records in the fixture's accounts.
TEST(PlanFacts, OneLineAgainstTheJournals) {
    struct Entry {
        int account;
        const char* summ;
        int month = 3;
        int year = 2024;
        int item = 0; // 0: the line's category (1 for a line without one)
    };
    struct Case {
        const char* what;
        PlanKind kind;
        int category; // 0: the line names none
        const char* plan;
        std::vector<Entry> entries;
        const char* fact;
        const char* itog;
    } cases[] = {
        {"no category, expense", Expense, 0, "1000", {{PlanBook::Rub, "50"}}, "0", "1000"},
        {"no category, income", Income, 0, "2000", {{PlanBook::Rub, "50"}}, "0", "-2000"},
        {"rate 2.5", Expense, 1, "100", {{PlanBook::AtTwoAndHalf, "10"}}, "25", "75"},
        {"rate 0 counts as 1", Expense, 1, "100", {{PlanBook::RateZero, "10"}}, "10", "90"},
        {"empty rate counts as 1", Income, 1, "100", {{PlanBook::RateEmpty, "10"}}, "10", "-90"},
        {"unknown account counts as 1", Expense, 1, "100", {{PlanBook::Missing, "7"}}, "7", "93"},
        {"fact 100.4 against 100",
         Expense,
         1,
         "100",
         {{PlanBook::Rub, "60.2"}, {PlanBook::Rub, "40.2"}},
         "100",
         "0"},
        {"fact 2.5 rounds down to even",
         Expense,
         1,
         "0",
         {{PlanBook::Rub, "1"}, {PlanBook::AtTwoAndHalf, "0.6"}},
         "2",
         "-2"},
        {"fact 3.5 rounds up to even", Income, 1, "0", {{PlanBook::Rub, "3.5"}}, "4", "4"},
        // The difference takes the unrounded fact: 10 - 2.5 = 7.5 -> 8, not 10 - 2.
        {"difference from the unrounded fact",
         Expense,
         1,
         "10",
         {{PlanBook::AtTwoAndHalf, "1"}},
         "2",
         "8"},
        {"other months, years and categories left out",
         Expense,
         2,
         "500",
         {{PlanBook::Rub, "10", 3, 2024, 2},
          {PlanBook::Rub, "1000", 4, 2024, 2},
          {PlanBook::Rub, "1000", 3, 2023, 2},
          {PlanBook::Rub, "1000", 3, 2024, 1}},
         "10",
         "490"},
        {"income more than planned", Income, 2, "100", {{PlanBook::Rub, "101"}}, "101", "1"},
        {"exact sums of many kopecks",
         Expense,
         3,
         "0",
         {{PlanBook::Rub, "0.1"}, {PlanBook::Rub, "0.2"}, {PlanBook::Rub, "0.2"}},
         "0",
         "0"},
    };
    // Itog is plan minus fact for an expense and fact minus plan for an income, as in "rate 2.5":
    // 100 - 25 = 75, and "empty rate": 10 - 100 = -90. For the kopecks case, 0.1 + 0.2 + 0.2 = 0.5
    // rounds to the even 0, and 0 - 0.5 = -0.5 also gives 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlanBook h;
        h.line(c.kind, c.category, c.plan);
        for (const Entry& e : c.entries) {
            // An entry without its own item goes to the line's category, or to category 1 when the
            // line names none, so a line without a category still meets records it must not count.
            const int item = e.item > 0 ? e.item : std::max(c.category, 1);
            if (c.kind == Expense)
                h.expense(item, e.account, e.summ, e.month, e.year);
            else
                h.income(item, e.account, e.summ, e.month, e.year);
        }
        h.plans.refresh();
        // A single line can never be a repeat, so the refresh must ask the user nothing.
        EXPECT_TRUE(h.ui.asked.empty());
        // Row 0 is the only plan line. For "fact 100.4 against 100": 60.2 + 40.2 = 100.4 shows as
        // 100, and 100 - 100.4 = -0.4 gives Itog 0.
        EXPECT_EQ(h.value(c.kind, 0, u"SummFact"), QString::fromUtf8(c.fact));
        EXPECT_EQ(h.value(c.kind, 0, u"Itog"), QString::fromUtf8(c.itog));
    }
}

TEST(PlanFacts, TotalsAndTheirColours) {
    struct Case {
        const char* what;
        PlanKind kind;
        std::vector<const char*> plans; // one line per category 1, 2, ...
        std::vector<const char*> facts; // one rouble record per category
        PlanTotals totals;
    } cases[] = {
        {"plan equals the rounded fact",
         Expense,
         {"100"},
         {"100.4"},
         {"100", "100", "0", TotalColor::Red}},
        {"spent less",
         Expense,
         {"100", "200"},
         {"50", "30"},
         {"300", "80", "220", TotalColor::Green}},
        {"spent more", Expense, {"100"}, {"150"}, {"100", "150", "-50", TotalColor::Red}},
        {"earned as planned", Income, {"100"}, {"100"}, {"100", "100", "0", TotalColor::Red}},
        {"earned more", Income, {"100"}, {"101"}, {"100", "101", "1", TotalColor::Green}},
        {"halves of the totals",
         Income,
         {"0.5", "2"},
         {"1.25", "1.25"},
         {"2", "2", "0", TotalColor::Red}},
    };
    // Plan, fact and difference are summed unrounded and rounded once. In "halves of the totals",
    // 0.5 + 2 = 2.5 and 1.25 + 1.25 = 2.5 both give 2. Green comes only when the difference is
    // above zero, so an equal plan and fact is Red.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlanBook h;
        for (size_t i = 0; i < c.plans.size(); ++i) {
            h.line(c.kind, int(i) + 1, c.plans[i]);
            if (c.kind == Expense)
                h.expense(int(i) + 1, PlanBook::Rub, c.facts[i]);
            else
                h.income(int(i) + 1, PlanBook::Rub, c.facts[i]);
        }
        const PlanKind other = c.kind == Expense ? Income : Expense;
        // Before any refresh the totals are "0" with no colour.
        const PlanTotals before = h.plans.totals(c.kind);
        EXPECT_EQ(before.plan, QStringLiteral("0"));
        EXPECT_EQ(before.color, TotalColor::None);
        h.plans.refresh();
        const PlanTotals& t = h.plans.totals(c.kind);
        EXPECT_EQ(t.plan, c.totals.plan);
        EXPECT_EQ(t.fact, c.totals.fact);
        EXPECT_EQ(t.diff, c.totals.diff);
        EXPECT_EQ(t.color, c.totals.color);
        // An empty plan: nothing planned, nothing counted.
        EXPECT_EQ(h.plans.totals(other).plan, QStringLiteral("0"));
        EXPECT_EQ(h.plans.totals(other).color, TotalColor::Red);
    }
}

TEST(PlanFacts, EveryLineIsComputedWhateverTheOrder) {
    PlanBook h;
    for (int cat = 1; cat <= 3; ++cat) {
        h.line(Expense, cat, "100");
        h.expense(cat, PlanBook::Rub, cat == 1 ? "90" : cat == 2 ? "10" : "50");
    }
    // Ordered by the fact, every posted fact moves its line.
    h.plans.orderByColumn(Expense, 2);
    // Column 2 is the fact, which refresh itself writes, so the rows may move while it runs. The
    // facts are gathered by CatPont rather than by row, and the final order 2, 3, 1 follows the
    // ascending facts 10, 50 and 90.
    h.plans.refresh();
    std::map<int, QString> facts;
    for (int p = 0; p < 3; ++p)
        facts[h.intValue(Expense, p, u"CatPont")] = h.value(Expense, p, u"SummFact");
    EXPECT_EQ(facts, (std::map<int, QString>{{1, "90"}, {2, "10"}, {3, "50"}}));
    EXPECT_EQ(h.categories(Expense), (std::vector<int>{2, 3, 1}));
}

TEST(PlanFacts, TheJournalsAndTheCurrentLinesStayAsTheyWere) {
    PlanBook h;
    h.line(Expense, 1, "100");
    h.line(Expense, 2, "100");
    h.line(Income, 1, "100");
    h.expense(1, PlanBook::Rub, "10");
    h.book.tbRash.setFilter(QStringLiteral("UserPoint=2"));
    h.book.tbRash.setFiltered(true);
    h.book.tbInList.setFilter(QStringLiteral("UserPoint=1"));
    h.book.tbInList.setFiltered(false);
    // first() puts the expense plan's cursor on record 1, which the refresh must give back.
    h.plans.table(Expense).first();

    h.plans.refresh();

    // Each journal's filter text and its on or off state must come back as they were, including a
    // filter that is set but switched off.
    EXPECT_EQ(h.book.tbRash.filter(), QStringLiteral("UserPoint=2"));
    EXPECT_TRUE(h.book.tbRash.filtered());
    EXPECT_EQ(h.book.tbInList.filter(), QStringLiteral("UserPoint=1"));
    EXPECT_FALSE(h.book.tbInList.filtered());
    EXPECT_EQ(h.plans.table(Expense).recNo(), 1);
    // The fact of 10 is found whatever filter the expense journal had during the refresh.
    EXPECT_EQ(h.value(Expense, 0, u"SummFact"), QStringLiteral("10"));
}

TEST(PlanDuplicates, ARepeatStopsTheComputation) {
    // Each repeating plan gives one message, and the expense plan is checked before the income
    // plan.
    const QString expenseMessage = Plans::duplicateMessage(Expense);
    const QString incomeMessage = Plans::duplicateMessage(Income);
    EXPECT_EQ(expenseMessage, QStringLiteral("В списке расходов найдены одинаковые категории!\r\n"
                                             "Расчет фактических сумм остановлен."));
    struct Case {
        const char* what;
        std::vector<int> expenseLines; // categories, 0 = none
        std::vector<int> incomeLines;
        QStringList messages;
    } cases[] = {
        {"different categories", {1, 2, 0}, {1, 0}, {}},
        {"two lines without category", {0, 0}, {}, {expenseMessage}},
        {"a repeated income item", {1}, {2, 1, 2}, {incomeMessage}},
        {"both plans, expense first", {3, 1, 3}, {0, 0}, {expenseMessage, incomeMessage}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlanBook h;
        for (int cat : c.expenseLines)
            h.line(Expense, cat, "100");
        for (int item : c.incomeLines)
            h.line(Income, item, "100");
        // The same category in another month is no repeat.
        h.line(Expense, 1, "100", 2, 2024);
        h.line(Expense, 1, "100", 3, 2023);
        h.expense(1, PlanBook::Rub, "30");

        // CheckPlanError returns true only when no message was shown.
        EXPECT_EQ(h.plans.CheckPlanError(), c.messages.isEmpty());
        EXPECT_EQ(h.ui.messages(), c.messages);
        // Every message is shown with the caption "Ошибка".
        for (const auto& q : h.ui.asked)
            EXPECT_EQ(q.caption, QStringLiteral("Ошибка"));
        // The check's questions are cleared so that the refresh's own messages are compared alone.
        h.ui.asked.clear();

        h.plans.refresh();
        // refresh runs the same duplicate check and shows the same messages again.
        EXPECT_EQ(h.ui.messages(), c.messages);
        if (c.messages.isEmpty()) {
            // The total counts 100 for each expense line of the current month, e.g. three lines
            // give "300"; the lines in other months are left out.
            EXPECT_EQ(h.plans.totals(Expense).plan, QString::number(100 * c.expenseLines.size()));
        } else {
            // Nothing is recomputed: no fact, no total.
            EXPECT_EQ(h.value(Expense, 0, u"SummFact"), QStringLiteral("-"));
            EXPECT_EQ(h.plans.totals(Expense).plan, QStringLiteral("0"));
            EXPECT_EQ(h.plans.totals(Income).color, TotalColor::None);
        }
    }
}

TEST(PlanDuplicates, TwoNewLinesWithoutCategoriesStopTheRecomputation) {
    PlanBook h;
    h.line(Expense, 1, "100");
    // The first refresh counts 40; then a record of 20 is added, which a full recomputation would
    // raise to 60.
    h.expense(1, PlanBook::Rub, "40");
    h.plans.refresh();
    ASSERT_EQ(h.plans.totals(Expense).fact, QStringLiteral("40"));
    h.expense(1, PlanBook::Rub, "20");

    h.plans.addLine(Expense);
    // Two new lines without a category repeat each other, so this refresh stops before counting
    // the record of 20.
    h.plans.addLine(Expense);
    h.plans.refresh();

    EXPECT_EQ(h.ui.messages(), QStringList{Plans::duplicateMessage(Expense)});
    // The old fact and totals stay: the new record is not counted.
    EXPECT_EQ(h.value(Expense, 0, u"SummFact"), QStringLiteral("40"));
    EXPECT_EQ(h.plans.totals(Expense).fact, QStringLiteral("40"));
    EXPECT_EQ(h.plans.totals(Expense).plan, QStringLiteral("100"));
}

} // namespace
} // namespace velmora::test
