/*
 * Defines the fixed list of settings rows and seeds AppOptions from a given date. The month and
 * year filters and the report and backup dates start at that day, the mailbox fields start at the
 * DefaultMail constants, and the report title and currency names start at fixed texts. settingRows
 * is built once and gives each row's name, value kind and the option that gates its restore, in
 * the order the rows are written.
 */
#include "book/Options.h"

namespace velmora {

// Initializers follow member declaration order. Today's month (e.g. 5 for a date in May) seeds
// both month filters, and its year seeds both year filters.
AppOptions::AppOptions(const QDate& today)
    : seMonthOut(today.month()), seMonthIn(today.month()), seYearIn(today.year()),
      seYearOut(today.year()), eHost(QString::fromUtf16(DefaultMailHost)),
      eUser(QString::fromUtf16(DefaultMailUser)), ePWD(QString::fromUtf16(DefaultMailPassword)),
      ePort(QString::fromUtf16(DefaultMailPort)), cbRep(QStringLiteral("Расходы за текущий месяц")),
      eRepDate1(today), eRepDate2(today), lastBackupDate(today), eValName(QStringLiteral("Рубли")),
      eVal(QStringLiteral("руб")) {}

const std::vector<SettingRow>& settingRows() {
    // Built once on first call as a function-local static: 37 named rows followed by 15 grid width
    // rows, 52 in all.
    static const std::vector<SettingRow> rows = [] {
        using K = SettingKind;
        using G = SettingGate;
        std::vector<SettingRow> r = {
            {QStringLiteral("cbSaveFilters"), K::Bool, G::None},
            {QStringLiteral("cbShowTrue"), K::Bool, G::None},
            {QStringLiteral("cbRCopy"), K::Bool, G::None},
            {QStringLiteral("cbRepSave"), K::Bool, G::None},
            {QStringLiteral("cbCheckUpdate"), K::Bool, G::None},
            {QStringLiteral("ScbInPWD"), K::Bool, G::None},
            {QStringLiteral("PWDIn"), K::Text, G::None},
            {QStringLiteral("seRCopy"), K::Integer, G::None},
            {QStringLiteral("UserName"), K::Integer, G::Filters},
            {QStringLiteral("cbOutListAll"), K::Bool, G::Filters},
            {QStringLiteral("cbInListAll"), K::Bool, G::Filters},
            {QStringLiteral("cbNoCredit"), K::Bool, G::Filters},
            {QStringLiteral("cbAllCredit"), K::Bool, G::Filters},
            {QStringLiteral("seMonthOut"), K::Integer, G::Filters},
            {QStringLiteral("seMonthIn"), K::Integer, G::Filters},
            {QStringLiteral("seYearIn"), K::Integer, G::Filters},
            {QStringLiteral("seYearOut"), K::Integer, G::Filters},
            {QStringLiteral("cbOutListFilter"), K::Bool, G::Filters},
            {QStringLiteral("cbInListFilter"), K::Bool, G::Filters},
            {QStringLiteral("eHost"), K::Text, G::None},
            {QStringLiteral("eUser"), K::Text, G::None},
            {QStringLiteral("ePWD"), K::Text, G::None},
            {QStringLiteral("ePort"), K::Text, G::None},
            {QStringLiteral("cbRep"), K::Text, G::Report},
            {QStringLiteral("cbRepAllUsers"), K::Bool, G::Report},
            {QStringLiteral("eRepDate1"), K::Text, G::None},
            {QStringLiteral("eRepDate2"), K::Text, G::None},
            {QStringLiteral("LastRCopyDate"), K::Text, G::None},
            {QStringLiteral("IsSovetShow"), K::Bool, G::None},
            {QStringLiteral("LastUpdateDate"), K::Integer, G::None},
            {QStringLiteral("eValName"), K::Text, G::None},
            {QStringLiteral("eVal"), K::Text, G::None},
            {QStringLiteral("cbNoTableColor"), K::Bool, G::None},
            {QStringLiteral("FormHeight"), K::Integer, G::Filters},
            {QStringLiteral("FormWidth"), K::Integer, G::Filters},
            {QStringLiteral("grdCounts.Height"), K::Integer, G::Filters},
            {QStringLiteral("AvatarFN"), K::Text, G::None},
        };
        // Grid width rows are numbered from 0: grdOutData-0..grdOutData-7 and
        // grdInList-0..grdInList-6, matching the two width arrays in AppOptions.
        for (int i = 0; i < AppOptions::ExpenseGridColumns; ++i)
            r.push_back({QStringLiteral("grdOutData-%1").arg(i), K::Integer, G::None});
        for (int i = 0; i < AppOptions::IncomeGridColumns; ++i)
            r.push_back({QStringLiteral("grdInList-%1").arg(i), K::Integer, G::None});
        return r;
    }();
    return rows;
}

} // namespace velmora
