/*
 * Moves the plans page layout between the settings and the page. Restore copies it in, orders both
 * plans and calls restored. Collect first calls collecting so the page can fill layout, then
 * writes it back with both plans' current orders.
 */
#include "plan/PlanSettings.h"

#include "book/Book.h"
#include "book/Settings.h"

namespace velmora {

namespace {

// A hand-edited order naming no field keeps the plan's order as it is.
void orderBy(Table& plan, const QString& field) {
    try {
        plan.setIndexFieldNames(field);
    } catch (const TableError&) {
    }
}

} // namespace

void PlanSettings::restore(const Settings& settings) {
    layout = settings.ini;
    orderBy(book_.tbRashPlan, layout.tbRashPlanIndex);
    orderBy(book_.tbDohodPlan, layout.tbDohodPlanIndex);
    if (restored)
        restored();
}

void PlanSettings::collect(Settings& settings) {
    if (collecting)
        collecting();
    IniLayout& ini = settings.ini;
    ini.pPlanRashHeight = layout.pPlanRashHeight;
    ini.grdPlanRash = layout.grdPlanRash;
    ini.grdDohodPlan = layout.grdDohodPlan;
    // The order is read from the tables rather than from layout, so a title click made since the
    // restore is kept.
    ini.tbRashPlanIndex = book_.tbRashPlan.indexFieldNames();
    ini.tbDohodPlanIndex = book_.tbDohodPlan.indexFieldNames();
}

} // namespace velmora
