#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace velmora {

// The seventeen reports, in the order of the report list.
enum class ReportKind {
    ExpenseCurrentMonth = 1,
    ExpensePreviousMonth,
    ExpenseChosenMonth,
    ExpenseInterval,
    ExpenseIntervalBySubcategory,
    ExpenseYearByMonth,
    IncomeCurrentMonth,
    IncomePreviousMonth,
    IncomeChosenMonth,
    IncomeInterval,
    IncomeYearByMonth,
    ExpenseByUser,
    AccountBalances,
    MyDebts,
    OwedToMe,
    CreditSummary,
    IncomeMinusExpense,
};

// The report names as the list shows them.
const QStringList& reportNames();
QString reportName(ReportKind kind);
// The report with exactly this name; nothing for any other text.
std::optional<ReportKind> reportKind(const QString& name);
// The year reports draw bars; every other report a pie.
bool isYearReport(ReportKind kind);

} // namespace velmora

namespace velmora {

// The groups of the visual report choice, each with its reports from top
// to bottom.
struct ReportGroup {
    QString caption;
    std::vector<ReportKind> reports;
};
const std::vector<ReportGroup>& reportGroups();

} // namespace velmora
