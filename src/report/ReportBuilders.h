#pragma once

namespace velmora {

struct ReportRun;

// The report builders. Each walks the table that the driver has
// pre-filtered (and ordered), appends its lines to the report text, its
// points to the chart and one line to the chart title. The journals are
// walked once; the groups (categories, items, subcategories, users) then
// take their sums in their own order, which gives the same figures as
// summing the journal once per group.
void RunRep1(ReportRun& run);  // expenses of a month by category
void RunRep2(ReportRun& run);  // income of a month by item
void RunRep3(ReportRun& run);  // expenses of an interval by category
void RunRep4(ReportRun& run);  // income of an interval by item
void RunRep5(ReportRun& run);  // expenses of an interval by subcategory
void RunRep6(ReportRun& run);  // expenses of an interval by user
void RunRep7(ReportRun& run);  // account balances
void RunRep8(ReportRun& run);  // my debts
void RunRep9(ReportRun& run);  // debts owed to me
void RunRep10(ReportRun& run); // credit summary
void RunRep11(ReportRun& run); // expenses of a year by month
void RunRep12(ReportRun& run); // income of a year by month

} // namespace velmora
