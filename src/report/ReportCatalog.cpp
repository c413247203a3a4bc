/*
 * Maps the report kinds to their display names and back, and arranges the kinds into captioned
 * groups for the visual report choice. The name list is kept in enum order, so a kind's index in
 * it is its numeric value minus one, and both lookups depend on that alignment.
 */
#include "report/ReportCatalog.h"

namespace velmora {

const QStringList& reportNames() {
    static const QStringList names = {
        QStringLiteral("Расходы за текущий месяц"),
        QStringLiteral("Расходы за прошлый месяц"),
        QStringLiteral("Расходы за указанный месяц (выбор)"),
        QStringLiteral("Расходы за интервал времени"),
        QStringLiteral("Расходы за интервал по подкатегориям"),
        QStringLiteral("Расходы за год по месяцам"),
        QStringLiteral("Доходы за текущий месяц"),
        QStringLiteral("Доходы за прошлый месяц"),
        QStringLiteral("Доходы за указанный месяц (выбор)"),
        QStringLiteral("Доходы за интервал времени"),
        QStringLiteral("Доходы за год по месяцам"),
        QStringLiteral("Кто сколько потратил за интервал"),
        QStringLiteral("Остаток на счетах пользователя"),
        QStringLiteral("Сколько я должен (мои долги)"),
        QStringLiteral("Сколько мне должны (должники)"),
        QStringLiteral("Кредит - сводный отчет"),
        QStringLiteral("Доход минус расход"),
    };
    return names;
}

QString reportName(ReportKind kind) {
    // A kind outside the list gives an empty string, since QStringList::value returns a
    // default-constructed value for a bad index.
    return reportNames().value(int(kind) - 1);
}

std::optional<ReportKind> reportKind(const QString& name) {
    // Matching is exact and case-sensitive; for example, the fourth name gives index 3 and so kind
    // 4, ExpenseInterval.
    const qsizetype i = reportNames().indexOf(name);
    if (i < 0)
        return std::nullopt;
    return ReportKind(int(i) + 1);
}

bool isYearReport(ReportKind kind) {
    return kind == ReportKind::ExpenseYearByMonth || kind == ReportKind::IncomeYearByMonth;
}

} // namespace velmora

namespace velmora {

const std::vector<ReportGroup>& reportGroups() {
    using K = ReportKind;
    // Each of the seventeen kinds appears in exactly one group, and within a group the order
    // differs from the enum order.
    static const std::vector<ReportGroup> groups = {
        {QStringLiteral("Расходы"),
         {K::ExpenseCurrentMonth, K::ExpensePreviousMonth, K::ExpenseChosenMonth,
          K::ExpenseInterval, K::ExpenseIntervalBySubcategory, K::ExpenseYearByMonth}},
        {QStringLiteral("Доходы"),
         {K::IncomeCurrentMonth, K::IncomePreviousMonth, K::IncomeChosenMonth, K::IncomeInterval,
          K::IncomeYearByMonth}},
        {QStringLiteral("Кредит/Долги"), {K::CreditSummary, K::OwedToMe, K::MyDebts}},
        {QStringLiteral("Пользователи"),
         {K::AccountBalances, K::ExpenseByUser, K::IncomeMinusExpense}},
    };
    return groups;
}

} // namespace velmora
