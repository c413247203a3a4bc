/*
 * Keeps the expense and income monthly plans in step with the shown month and the journals. Each
 * Side bundles a plan table with its journal, item list, journal field, new-line default, title
 * and totals; sides_[0] is expense and sides_[1] is income. A month change retitles, refilters
 * both plans to that Year and Month, and retotals the stored facts only when the page is active.
 * CalcPlanFact instead checks for repeated categories, recomputes SummFact and Itog from the
 * journals, then the totals. The page hears every change through changed and repaintGrids.
 */
#include "plan/Plans.h"

#include "book/Book.h"
#include "book/MonthNames.h"
#include "book/Ui.h"
#include "plan/PlanFacts.h"
#include "store/CodeAllocation.h"

#include <QStringList>
#include <algorithm>

namespace velmora {

namespace {

// Both plan grids stay still while a walk edits their lines; each hears one
// reset at the end, also when the walk stops with an error.
class DetachedPlans {
public:
    DetachedPlans(Table& a, Table& b) : a_(a), b_(b) {
        a_.disableControls();
        b_.disableControls();
    }
    ~DetachedPlans() {
        a_.enableControls();
        b_.enableControls();
    }
    // Copying would enable the same tables twice, once in each destructor.
    DetachedPlans(const DetachedPlans&) = delete;
    DetachedPlans& operator=(const DetachedPlans&) = delete;

private:
    Table& a_;
    Table& b_;
};

} // namespace

// The order of the Side initialisers must match side(): index 0 is expense and index 1 is income.
// The 1000 and 2000 are each side's defaultPlan for new lines.
Plans::Plans(Book& book, Ui& ui)
    : book_(book), ui_(ui), sides_{Side{PlanKind::Expense,
                                        book.tbRashPlan,
                                        book.tbRash,
                                        book.tbCat,
                                        u"CatPont",
                                        1000,
                                        {},
                                        {}},
                                   Side{PlanKind::Income,
                                        book.tbDohodPlan,
                                        book.tbInList,
                                        book.tbInData,
                                        u"DohodPont",
                                        2000,
                                        {},
                                        {}}} {
    // s refers into sides_, a member array of a non-copyable object, so the reference stays valid.
    // Each insert on a plan then runs newLine for its own side.
    for (Side& s : sides_)
        handlers_.install(s.plan.afterInsert, [this, &s](Table&) { newLine(s); });
    // Starting on today's month sets the titles and filters but computes no facts or totals; those
    // come with pageShown.
    setShownMonth(book_.today());
}

Plans::~Plans() = default;

// Both lists are built on the first call and live for the whole program, so the returned reference
// stays valid. Index 3 is the Itog column, matching DifferenceColumn.
const std::vector<Plans::Column>& Plans::columns(PlanKind kind) {
    static const std::vector<Column> expense = {
        {QStringLiteral("Категория расхода"), QStringLiteral("_cat"), QStringLiteral("CatPont"),
         false, false},
        {QStringLiteral("Расход (план)"), QStringLiteral("SummPlan"), QStringLiteral("SummPlan"),
         false, true},
        {QStringLiteral("Расход (факт)"), QStringLiteral("SummFact"), QStringLiteral("SummFact"),
         true, true},
        {QStringLiteral("Разница"), QStringLiteral("Itog"), QStringLiteral("Itog"), true, true},
        {QStringLiteral("Примечание"), QStringLiteral("Info"), QStringLiteral("Info"), false,
         false},
    };
    static const std::vector<Column> income = {
        {QStringLiteral("Категория дохода"), QStringLiteral("_cat"), QStringLiteral("CatPont"),
         false, false},
        {QStringLiteral("Доход (план)"), QStringLiteral("SummPlan"), QStringLiteral("SummPlan"),
         false, true},
        {QStringLiteral("Доход (факт)"), QStringLiteral("SummFact"), QStringLiteral("SummFact"),
         true, true},
        {QStringLiteral("Разница"), QStringLiteral("Itog"), QStringLiteral("Itog"), true, true},
        {QStringLiteral("Примечание"), QStringLiteral("Info"), QStringLiteral("Info"), false,
         false},
    };
    return kind == PlanKind::Expense ? expense : income;
}

Table& Plans::table(PlanKind kind) {
    return side(kind).plan;
}

Table& Plans::items(PlanKind kind) {
    return side(kind).items;
}

// --- The shown month ---

QString Plans::monthFilter(int month, int year) {
    // The arguments are month then year, but the text names Year first.
    return QStringLiteral("Year=%1 and Month=%2").arg(year).arg(month);
}

QString Plans::monthFilter() const {
    return monthFilter(month_, year_);
}

void Plans::applyFilters() {
    for (Side& s : sides_) {
        s.plan.checkBrowseMode();
        s.plan.setFilter(monthFilter());
        s.plan.setFiltered(true);
    }
}

void Plans::afterMonthChange() {
    applyFilters();
    // An unset pageActive counts as inactive. While the page is hidden, a month change leaves the
    // totals as they were until pageShown.
    if (pageActive && pageActive()) {
        PreparePlanSumm();
        PlanGridRefresh();
    }
    notifyChanged();
}

void Plans::setMonth(int month) {
    // Only a month change retitles, because the titles carry the month name and no year.
    month_ = month;
    SetPlanMonth();
    afterMonthChange();
}

void Plans::setYear(int year) {
    year_ = year;
    afterMonthChange();
}

void Plans::setShownMonth(const QDate& date) {
    month_ = date.month();
    year_ = date.year();
    // Unlike setMonth, this never retotals, even when the page is in sight.
    SetPlanMonth();
    applyFilters();
    notifyChanged();
}

void Plans::notifyChanged() {
    if (changed)
        changed();
}

// --- The operations ---

void Plans::SetPlanMonth() {
    const QString name = monthName(month_).toLower();
    side(PlanKind::Expense).title = QStringLiteral(" Расходы: план на ") + name;
    side(PlanKind::Income).title = QStringLiteral(" Доходы: план на ") + name;
    // Callers notify again afterwards; the extra call only re-shows the same state.
    notifyChanged();
}

std::vector<size_t> Plans::shownRows(Table& plan) {
    std::vector<size_t> rows;
    // recordCount counts the filtered lines. Each view position 0..n-1 is mapped to its physical
    // row, so callers can read and move by row even after posting reorders the view.
    rows.reserve(size_t(plan.recordCount()));
    for (int pos = 0; pos < plan.recordCount(); ++pos)
        rows.push_back(plan.rowAtPos(pos));
    return rows;
}

bool Plans::hasRepeat(Side& s) {
    const int cat = s.plan.fieldIndex(u"CatPont");
    QStringList texts;
    for (size_t row : shownRows(s.plan))
        texts << (s.plan.isNullAt(row, cat) ? QString() : QString::number(s.plan.intAt(row, cat)));
    // Sorting puts equal texts side by side, so adjacent_find finds any repeat in one pass. For
    // example, 5, 12, 5 sorts to "12", "5", "5".
    texts.sort();
    return std::adjacent_find(texts.begin(), texts.end()) != texts.end();
}

bool Plans::CheckPlanError() {
    bool ok = true;
    // The loop does not stop at the first repeat, so each plan with a repeat shows its own
    // message.
    for (Side& s : sides_) {
        s.plan.checkBrowseMode();
        if (hasRepeat(s)) {
            RunMsg(ui_, duplicateMessage(s.kind), QStringLiteral("Ошибка"));
            ok = false;
        }
    }
    return ok;
}

void Plans::computeFacts(Side& s) {
    // One walk over the journal for all lines: filtering it per line would
    // walk a large journal once for every category.
    const auto facts =
        monthFactsByItem(s.journal, s.journalItemField, book_.tbCounts, month_, year_);
    Table& plan = s.plan;
    const int cat = plan.fieldIndex(u"CatPont");
    const int summPlan = plan.fieldIndex(u"SummPlan");
    // The rows are taken first: posting a fact moves lines when the plan
    // is ordered by the fact or the difference.
    for (size_t row : shownRows(plan)) {
        // A category with no journal entry for the month gets a fact of 0, not a null.
        FineAmount fact = 0;
        if (!plan.isNullAt(row, cat)) {
            const auto it = facts.find(plan.intAt(row, cat));
            if (it != facts.end())
                fact = it->second;
        }
        // A line whose plan sum was cleared plans nothing.
        const FineAmount planned =
            plan.isNullAt(row, summPlan) ? 0 : fineFromMoneyRaw(plan.moneyAt(row, summPlan).raw());
        // The sign is flipped per side so that a non-negative Itog is always the good case. An
        // expense planned at 1000 with 1200 spent gives -200; an income planned at 1000 with 1200
        // earned gives 200.
        const FineAmount diff = s.kind == PlanKind::Expense ? planned - fact : fact - planned;
        // A line that cannot be reached or put into edit keeps its old fact, and the walk goes on
        // to the next line.
        if (!plan.moveToRow(row) || !plan.edit())
            continue;
        plan.field(u"SummFact").setMoney(Money::fromUnits(roundHalfEven(fact)));
        plan.field(u"Itog").setMoney(Money::fromUnits(roundHalfEven(diff)));
        plan.post();
    }
}

void Plans::CalcPlanFact() {
    // Each plan's current line is remembered by Code before the walk moves the cursor, so it can
    // be found again afterwards.
    std::array<std::optional<int>, 2> current;
    for (size_t i = 0; i < sides_.size(); ++i) {
        Table& plan = sides_[i].plan;
        plan.checkBrowseMode();
        if (plan.currentRow() && !plan.field(u"Code").isNull())
            current[i] = plan.field(u"Code").asInt();
    }
    {
        // The block scope keeps both grids detached until the current lines are relocated.
        // PreparePlanSumm opens a second DetachedPlans inside this one.
        const DetachedPlans detached(sides_[0].plan, sides_[1].plan);
        if (CheckPlanError()) {
            for (Side& s : sides_)
                computeFacts(s);
            PreparePlanSumm();
        }
        // The current lines are relocated whether or not the check passed.
        for (size_t i = 0; i < sides_.size(); ++i)
            if (current[i])
                sides_[i].plan.locateInt(u"Code", *current[i]);
    }
}

void Plans::computeTotals(Side& s) {
    Table& plan = s.plan;
    const int fPlan = plan.fieldIndex(u"SummPlan");
    const int fFact = plan.fieldIndex(u"SummFact");
    Money p, f;
    for (size_t row : shownRows(plan)) {
        // Null sums are skipped, so they add nothing.
        if (!plan.isNullAt(row, fPlan))
            p += plan.moneyAt(row, fPlan);
        if (!plan.isNullAt(row, fFact))
            f += plan.moneyAt(row, fFact);
    }
    const bool expense = s.kind == PlanKind::Expense;
    s.totals.plan = QString::number(p.roundHalfEven());
    s.totals.fact = QString::number(f.roundHalfEven());
    // The difference uses the same sign rule as a line's Itog.
    s.totals.diff = QString::number((expense ? p - f : f - p).roundHalfEven());
    // Spending less than planned is good; earning more than planned is.
    if (expense)
        s.totals.color = p > f ? TotalColor::Green : TotalColor::Red;
    else
        s.totals.color = p >= f ? TotalColor::Red : TotalColor::Green;
}

void Plans::PreparePlanSumm() {
    // Totals read every shown row; detaching keeps the grids from following those reads.
    const DetachedPlans detached(sides_[0].plan, sides_[1].plan);
    for (Side& s : sides_)
        computeTotals(s);
    notifyChanged();
}

void Plans::PlanGridRefresh() {
    if (repaintGrids)
        repaintGrids();
}

void Plans::pageShown() {
    // Titles come first, then facts. Entering the page recomputes from the journals, while a month
    // change only retotals.
    SetPlanMonth();
    CalcPlanFact();
}

void Plans::refresh() {
    // The repaint makes the Разница cells pick up the new Itog values through differenceGood.
    CalcPlanFact();
    PlanGridRefresh();
}

bool Plans::differenceGood(PlanKind kind, size_t row) {
    Table& plan = side(kind).plan;
    const int itog = plan.fieldIndex(u"Itog");
    // row is a physical row, as given by rowAtPos, not a view position. A null Itog counts as
    // good; -0.50 is bad and 0 is good.
    return plan.isNullAt(row, itog) || plan.moneyAt(row, itog).raw() >= 0;
}

// --- Texts ---

const QString Plans::deleteLineQuestion = QStringLiteral("Удалить запись?");

QString Plans::deleteAllQuestion(PlanKind kind) {
    return kind == PlanKind::Expense ? QStringLiteral("Удалить весь план по расходам на месяц?")
                                     : QStringLiteral("Удалить весь план по доходам на месяц?");
}

QString Plans::duplicateMessage(PlanKind kind) {
    return kind == PlanKind::Expense
               ? QStringLiteral("В списке расходов найдены одинаковые категории!\r\nРасчет "
                                "фактических сумм остановлен.")
               : QStringLiteral("В списке доходов найдены одинаковые категории!\r\nРасчет "
                                "фактических сумм остановлен.");
}

// The month is inserted as a plain number: 2 gives "В 2-м месяце план не обнаружен!".
QString Plans::noPreviousPlanMessage(int previousMonth) {
    return QStringLiteral("В %1-м месяце план не обнаружен!").arg(previousMonth);
}

} // namespace velmora
