// The commands that add, copy and delete plan lines, and the new-line rule.
#include "plan/Plans.h"

#include "book/Book.h"
#include "book/Ui.h"
#include "store/CodeAllocation.h"

namespace velmora {

namespace {

// Sets the busy pointer for a scope and clears it on every exit, exceptions included; copying is
// deleted so the flag is cleared once.
class BusyPointer {
public:
    explicit BusyPointer(Ui& ui) : ui_(ui) { ui_.setBusy(true); }
    ~BusyPointer() { ui_.setBusy(false); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    Ui& ui_;
};

// Disables the table's controls for a scope and enables them on every exit, including the early
// return in copyPreviousMonth.
class Detached {
public:
    explicit Detached(Table& t) : t_(t) { t_.disableControls(); }
    ~Detached() { t_.enableControls(); }
    Detached(const Detached&) = delete;
    Detached& operator=(const Detached&) = delete;

private:
    Table& t_;
};

} // namespace

// A new line gets the next code, the default plan sum and the shown month,
// and is posted at once; the plan then shows the shown month again, ordered
// by Code, on its last line (the new one).
void Plans::newLine(Side& s) {
    if (book_.InsFlag)
        return;
    Table& plan = s.plan;
    if (book_.tbUsers.isEmpty()) {
        // Without a household there is nobody to plan for; a blank line
        // with no month would only lie hidden in the file.
        plan.cancel();
        return;
    }
    // Copied into the lambda, so the new line gets the month and default plan as they were when
    // the line was started.
    const int month = month_;
    const int year = year_;
    const int64_t planned = s.defaultPlan;
    allocateCode(plan, book_.InsFlag,
                 {false, [month, year, planned](Table& line) {
                      line.field(u"SummPlan").setMoney(Money::fromUnits(planned));
                      line.field(u"Year").setInt(year);
                      line.field(u"Month").setInt(month);
                  }});
    plan.setFilter(monthFilter());
    plan.setFiltered(true);
    plan.last();
}

// A record count that did not grow, or no current row, means insert was refused. A line with
// neither code nor plan is left as insert made it; otherwise it is put into edit, filled and
// posted.
void Plans::insertLine(Side& s, std::optional<int> code, const std::optional<int64_t>& planRaw) {
    Table& plan = s.plan;
    const int before = plan.totalRecordCount();
    plan.insert();
    if (plan.totalRecordCount() == before || !plan.currentRow())
        return; // no line was made
    if (!code && !planRaw)
        return;
    if (!plan.edit())
        return;
    if (code)
        plan.field(u"CatPont").setInt(*code);
    if (planRaw)
        plan.field(u"SummPlan").setMoney(Money::fromRaw(*planRaw));
    plan.post();
}

// Goes over every live row, whatever the filter. A null code asks for a line without category: for
// month 3 and code 7 it is true only when some row has that month, that year and CatPont 7.
bool Plans::monthHasCategory(Table& plan, int month, int year, std::optional<int> code) {
    const int fMonth = plan.fieldIndex(u"Month");
    const int fYear = plan.fieldIndex(u"Year");
    const int fCat = plan.fieldIndex(u"CatPont");
    for (size_t row : plan.liveRows()) {
        if (plan.isNullAt(row, fMonth) || plan.isNullAt(row, fYear) ||
            plan.intAt(row, fMonth) != month || plan.intAt(row, fYear) != year)
            continue;
        const bool empty = plan.isNullAt(row, fCat);
        if (code ? (!empty && plan.intAt(row, fCat) == *code) : empty)
            return true;
    }
    return false;
}

void Plans::addLine(PlanKind kind) {
    insertLine(side(kind), std::nullopt, std::nullopt);
}

void Plans::postLine(PlanKind kind) {
    Table& plan = side(kind).plan;
    // Only an edited or inserted line is posted.
    if (plan.state() != Table::State::Browse)
        plan.post();
}

void Plans::deleteLine(PlanKind kind) {
    Table& plan = side(kind).plan;
    // The question is asked only when there is a current line to delete.
    plan.checkBrowseMode();
    if (!plan.currentRow())
        return;
    if (!ui_.askYesNo(deleteLineQuestion, QStringLiteral("Удаление")))
        return;
    plan.remove();
}

void Plans::deleteAll(PlanKind kind) {
    Side& s = side(kind);
    if (!ui_.askYesNo(deleteAllQuestion(kind), QStringLiteral("Удаление")))
        return;
    Table& plan = s.plan;
    plan.checkBrowseMode();
    const Detached detached(plan);
    plan.setFilter(monthFilter());
    plan.setFiltered(true);
    plan.first();
    // Removes from the first shown line until the month is empty; a false remove stops the loop,
    // so a line that cannot go does not loop forever.
    while (!plan.isEmpty() && plan.remove()) {
    }
}

// Items are walked in their current view; codes come first and the lines are made afterwards, so
// the new lines cannot change the scan. Each code without a line in the shown month gets one with
// no plan sum; then facts and grid are refreshed.
void Plans::fillAll(PlanKind kind) {
    Side& s = side(kind);
    Table& plan = s.plan;
    plan.checkBrowseMode();
    {
        const Detached detachedPlan(plan);
        const Detached detachedItems(s.items);
        std::vector<int> missing;
        const int fCode = s.items.fieldIndex(u"Code");
        for (int pos = 0; pos < s.items.recordCount(); ++pos) {
            const size_t row = s.items.rowAtPos(pos);
            if (s.items.isNullAt(row, fCode))
                continue;
            const int code = s.items.intAt(row, fCode);
            if (!monthHasCategory(plan, month_, year_, code))
                missing.push_back(code);
        }
        plan.setFilter(monthFilter());
        plan.setFiltered(true);
        for (int code : missing)
            insertLine(s, code, std::nullopt);
    }
    CalcPlanFact();
    PlanGridRefresh();
}

void Plans::copyPreviousMonth(PlanKind kind) {
    Side& s = side(kind);
    Table& plan = s.plan;
    plan.checkBrowseMode();
    // January steps back to December of the year before; any other month keeps the year.
    const int prevMonth = month_ == 1 ? 12 : month_ - 1;
    const int prevYear = month_ == 1 ? year_ - 1 : year_;
    {
        const Detached detached(plan);
        plan.setFilter(monthFilter(prevMonth, prevYear));
        plan.setFiltered(true);
        if (plan.isEmpty()) {
            RunMsg(ui_, noPreviousPlanMessage(prevMonth), QStringLiteral("Информация"));
            plan.setFilter(monthFilter());
            // Back to the shown month; the Detached guard still enables the controls on this
            // return.
            return;
        }
        struct Pair {
            std::optional<int> cat;
            std::optional<int64_t> planRaw;
        };
        std::vector<Pair> pairs;
        const int fCat = plan.fieldIndex(u"CatPont");
        const int fPlan = plan.fieldIndex(u"SummPlan");
        // All pairs are taken before any insert, since inserting changes the rows this walk goes
        // over.
        for (size_t row : shownRows(plan)) {
            Pair p;
            if (!plan.isNullAt(row, fCat))
                p.cat = plan.intAt(row, fCat);
            if (!plan.isNullAt(row, fPlan))
                p.planRaw = plan.moneyAt(row, fPlan).raw();
            // A category the shown month plans already keeps its line there.
            if (!monthHasCategory(plan, month_, year_, p.cat))
                pairs.push_back(p);
        }
        plan.setFilter(monthFilter());
        for (const Pair& p : pairs)
            insertLine(s, p.cat, p.planRaw);
    }
    CalcPlanFact();
    PlanGridRefresh();
}

void Plans::orderByColumn(PlanKind kind, int column) {
    const auto& cols = columns(kind);
    // A column outside the list is ignored.
    if (column < 0 || column >= int(cols.size()))
        return;
    const BusyPointer busy(ui_);
    side(kind).plan.setIndexFieldNames(cols[size_t(column)].orderBy);
}

void Plans::setCategory(PlanKind kind, int viewPos, int code) {
    Table& plan = side(kind).plan;
    if (viewPos < 0 || viewPos >= plan.recordCount())
        return;
    // viewPos counts from 0 and recNo from 1: position 0 is record 1; the record is moved only
    // when it differs.
    if (plan.recNo() != viewPos + 1)
        plan.setRecNo(viewPos + 1);
    if (!plan.edit())
        return;
    plan.field(u"CatPont").setInt(code);
    plan.post();
}

std::vector<std::pair<int, QString>> Plans::categoryChoices(PlanKind kind) {
    Table& items = side(kind).items;
    const int fCode = items.fieldIndex(u"Code");
    const int fName = items.fieldIndex(u"Name");
    std::vector<std::pair<int, QString>> out;
    // In the items' current view order; items without a Code are left out.
    for (int pos = 0; pos < items.recordCount(); ++pos) {
        const size_t row = items.rowAtPos(pos);
        if (!items.isNullAt(row, fCode))
            out.emplace_back(items.intAt(row, fCode), items.textAt(row, fName));
    }
    return out;
}

} // namespace velmora
