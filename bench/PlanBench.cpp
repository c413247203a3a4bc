// Measurements of the plans page over a large book: recomputing the facts
// of a month with 60 expense and 20 income lines, and stepping the month.
// `velmora-bench plan DIR` after `velmora-bench generate DIR`; it loads
// DIR/base itself, adds the plan lines (and the income items they need) in
// memory only, and exits with 1 when a fact differs from the one a plain
// filtered walk of the journal gives.

#include "Bench.h"
#include "BenchUi.h"
#include "Timing.h"
#include "book/Book.h"
#include "book/Ui.h"
#include "plan/PlanFacts.h"
#include "plan/Plans.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace velmora::bench {

namespace {

constexpr int ExpenseLines = 60;
constexpr int IncomeLines = 20;
constexpr int Month = 5;
constexpr int Year = 2020;

// Income items up to `count`, so that every income line names its own.
void ensureItems(Book& book, int count) {
    Table& items = book.tbInData;
    int have = 0;
    for (size_t row : items.liveRows())
        have = std::max(have, items.intAt(row, items.fieldIndex(u"Code")));
    for (int code = have + 1; code <= count; ++code) {
        book.InsFlag = true;
        items.insert();
        items.field(u"Code").setInt(code);
        items.field(u"Name").setText(QStringLiteral("Доход %1").arg(code));
        items.post();
        book.InsFlag = false;
    }
}

// The shown month's plan: one line per category 1..lines, plan sums varied.
void makeLines(Plans& plans, PlanKind kind, int lines) {
    Table& t = plans.table(kind);
    while (!t.isEmpty()) // the generated month's lines go
        t.remove();
    for (int c = 1; c <= lines; ++c) {
        plans.addLine(kind);
        t.edit();
        t.field(u"CatPont").setInt(c);
        t.field(u"SummPlan").setMoney(Money::fromUnits(1000 * c));
        t.post();
    }
}

// The facts as a filtered walk of the journal finds them, line by line.
int checkAgainstFilteredWalk(Book& book, Plans& plans, PlanKind kind) {
    Table& plan = plans.table(kind);
    Table& journal = kind == PlanKind::Expense ? book.tbRash : book.tbInList;
    const QString itemField =
        kind == PlanKind::Expense ? QStringLiteral("CatPont") : QStringLiteral("DohodPont");
    const Table::ViewState saved = journal.saveView();
    int failures = 0;
    for (int pos = 0; pos < plan.recordCount(); ++pos) {
        const size_t row = plan.rowAtPos(pos);
        const int cat = plan.intAt(row, plan.fieldIndex(u"CatPont"));
        journal.setFilter(Plans::monthFilter(Month, Year) + QStringLiteral(" and ") + itemField +
                          QLatin1Char('=') + QString::number(cat));
        journal.setFiltered(true);
        FineAmount fact = 0;
        for (int j = 0; j < journal.recordCount(); ++j) {
            const size_t r = journal.rowAtPos(j);
            if (journal.isNullAt(r, journal.fieldIndex(u"Summ")))
                continue;
            int64_t rate = 10000;
            book.tbCounts.setFiltered(false);
            if (book.tbCounts.locateInt(u"Code",
                                        journal.intAt(r, journal.fieldIndex(u"CountPoint")))) {
                const Money k = book.tbCounts.field(u"Kurs").asMoney();
                if (!book.tbCounts.field(u"Kurs").isNull() && !k.isZero())
                    rate = k.raw();
            }
            fact += FineAmount(journal.moneyAt(r, journal.fieldIndex(u"Summ")).raw()) * rate;
        }
        const Money stored = plan.moneyAt(row, plan.fieldIndex(u"SummFact"));
        if (stored != Money::fromUnits(roundHalfEven(fact))) {
            std::fprintf(stderr, "category %d: fact %s, the journal says %lld\n", cat,
                         qPrintable(stored.toString(QLocale::c())),
                         static_cast<long long>(roundHalfEven(fact)));
            ++failures;
        }
    }
    journal.restoreView(saved);
    return failures;
}

} // namespace

int runPlan(const QString& dir) {
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    auto book = std::make_unique<Book>(dir);
    if (!book->load()) {
        std::fprintf(stderr, "load failed: %s\n", qPrintable(book->loadError));
        return 1;
    }
    book->setNow(QDateTime(QDate(Year, Month, 14), QTime(12, 0)));
    BenchUi ui(true);
    Plans plans(*book, ui);
    bool active = true;
    plans.pageActive = [&active] { return active; };
    plans.setShownMonth(book->today());
    ensureItems(*book, IncomeLines);
    makeLines(plans, PlanKind::Expense, ExpenseLines);
    makeLines(plans, PlanKind::Income, IncomeLines);
    // The journal pages as a user leaves them: one user's month filtered.
    book->tbRash.setFilter(QStringLiteral("UserPoint=3 and month=5 and year=2020"));
    book->tbRash.setFiltered(true);

    std::vector<double> recomputes;
    for (int i = 0; i < 11; ++i)
        recomputes.push_back(elapsedMs([&] { plans.refresh(); }));
    reportSamples("plan_recompute_facts_60_expense_20_income_lines", recomputes, 50);
    std::printf("plan_totals: expense plan %s fact %s; income plan %s fact %s\n",
                qPrintable(plans.totals(PlanKind::Expense).plan),
                qPrintable(plans.totals(PlanKind::Expense).fact),
                qPrintable(plans.totals(PlanKind::Income).plan),
                qPrintable(plans.totals(PlanKind::Income).fact));

    std::vector<double> steps;
    for (int i = 0; i < 11; ++i)
        steps.push_back(elapsedMs([&] { plans.setMonth(i % 2 ? Month : Month - 1); }));
    reportSamples("plan_month_step_with_totals", steps, 50);
    plans.setMonth(Month);

    int failures = int(ui.messages.size()); // a duplicate message would mean nothing was computed
    double walk = elapsedMs([&] {
        failures += checkAgainstFilteredWalk(*book, plans, PlanKind::Expense);
        failures += checkAgainstFilteredWalk(*book, plans, PlanKind::Income);
    });
    std::printf("plan_check_by_filtered_walk: %.0f ms for %d lines (the per-line filter, for "
                "comparison)\n",
                walk, ExpenseLines + IncomeLines);
    if (failures)
        std::fprintf(stderr, "%d plan checks failed\n", failures);
    return failures ? 1 : 0;
}

static BenchCommand planCommand("plan", "recompute a month's plan facts (60 + 20 lines)", runPlan);

} // namespace velmora::bench
