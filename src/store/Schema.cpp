/*
 * Builds the program's table layouts in one place. The Tables constructor adds each table's fields
 * in order and attaches lookup fields that show a value from another table. It then sets the
 * display hooks of tbShow and finally gives each table its index order and filtered flag. files
 * pairs fourteen of the tables with a file name, and byName finds any of sixteen tables by name.
 */
#include "store/Schema.h"

namespace velmora {

namespace {

using T = FieldType;

// Sets the index field names from a Latin-1 literal, then the filtered flag. An empty literal is
// passed for tables given no order here.
void orderAndFlag(Table& t, const char* order, bool filtered) {
    t.setIndexFieldNames(QString::fromLatin1(order));
    t.setFiltered(filtered);
}

} // namespace

// Used by tbShow's Active hooks, so that Bool reads as Да or Нет.
QString yesNoText(bool value) {
    return value ? QStringLiteral("Да") : QStringLiteral("Нет");
}

// Each table that a lookup reads has its fields added earlier in this constructor than the lookup
// that points at it.
Tables::Tables() {
    tbCat.addField("Code", T::Integer);
    tbCat.addField("Name", T::Text, 250);
    tbCat.addField("Color", T::Integer);

    tbUnCat.addField("Code", T::Integer);
    tbUnCat.addField("Cat", T::Integer);
    tbUnCat.addField("Name", T::Text, 250);
    tbUnCat.addField("Color", T::Integer);

    tbInData.addField("Code", T::Integer);
    tbInData.addField("Name", T::Text, 250);
    tbInData.addField("Color", T::Integer);

    tbUsers.addField("Code", T::Integer);
    tbUsers.addField("Name", T::Text, 200);
    tbUsers.addField("PWD", T::Text, 100);
    tbUsers.addField("IsAdmin", T::Bool);

    tbCounts.addField("Code", T::Integer);
    tbCounts.addField("User", T::Integer);
    tbCounts.addField("Name", T::Text, 200);
    tbCounts.addField("Long", T::Text, 10);
    tbCounts.addField("Kurs", T::Money);
    tbCounts.addField("Main", T::Bool);
    tbCounts.addField("Sum", T::Money);
    // _a is Internal, so by its kind it is kept in memory only and not stored with the other
    // fields of tbCounts.
    tbCounts.addField("_a", T::Integer, 0, FieldKind::Internal);
    // Registers an index named Sum_DESC that sorts on Sum in descending order.
    tbCounts.addDescendingIndex("Sum_DESC", "Sum");

    tbInList.addField("Code", T::Integer);
    tbInList.addField("DohodPont", T::Integer);
    tbInList.addField("Info", T::Text, 255);
    tbInList.addField("Date", T::Date);
    tbInList.addField("Month", T::Integer);
    tbInList.addField("Year", T::Integer);
    tbInList.addField("UserPoint", T::Integer);
    tbInList.addField("CountPoint", T::Integer);
    tbInList.addField("Summ", T::Money);
    // Each lookup gives its name, its type, this table's key field, the table read, that table's
    // key field and the field shown. For example, _dohod shows the Name of the tbInData record
    // whose Code equals this record's DohodPont.
    tbInList.addLookup("_dohod", T::Text, "DohodPont", tbInData, "Code", "Name");
    tbInList.addLookup("_color", T::Integer, "DohodPont", tbInData, "Code", "Color");
    // _count and _ed both read the same tbCounts record through CountPoint, showing its Name and
    // its Long.
    tbInList.addLookup("_count", T::Text, "CountPoint", tbCounts, "Code", "Name");
    tbInList.addLookup("_user", T::Text, "UserPoint", tbUsers, "Code", "Name");
    tbInList.addLookup("_ed", T::Text, "CountPoint", tbCounts, "Code", "Long");

    tbRash.addField("Code", T::Integer);
    tbRash.addField("CatPont", T::Integer);
    tbRash.addField("UnCatPoint", T::Integer);
    tbRash.addField("Info", T::Text, 255);
    tbRash.addField("Date", T::Date);
    tbRash.addField("Month", T::Integer);
    tbRash.addField("Year", T::Integer);
    tbRash.addField("UserPoint", T::Integer);
    tbRash.addField("CountPoint", T::Integer);
    tbRash.addField("Summ", T::Money);
    // tbRash reads tbCat through CatPont and tbUnCat through UnCatPoint. These keys must be
    // spelled exactly as in the field list above.
    tbRash.addLookup("_color", T::Integer, "CatPont", tbCat, "Code", "Color");
    tbRash.addLookup("_user", T::Text, "UserPoint", tbUsers, "Code", "Name");
    tbRash.addLookup("_count", T::Text, "CountPoint", tbCounts, "Code", "Name");
    tbRash.addLookup("_cat", T::Text, "CatPont", tbCat, "Code", "Name");
    tbRash.addLookup("_uncat", T::Text, "UnCatPoint", tbUnCat, "Code", "Name");
    tbRash.addLookup("_ed", T::Text, "CountPoint", tbCounts, "Code", "Long");

    tbCredit.addField("Code", T::Integer);
    tbCredit.addField("Name", T::Text, 255);
    tbCredit.addField("UserPoint", T::Integer);
    tbCredit.addField("Date", T::Date);
    tbCredit.addField("IsCredit", T::Bool);
    tbCredit.addField("SumStart", T::Money);
    tbCredit.addField("DateStart", T::Date);
    tbCredit.addField("MonthCount", T::Integer);
    tbCredit.addField("MonthOut", T::Integer);
    tbCredit.addField("MonthSum", T::Money);
    tbCredit.addField("DolgSum", T::Money);
    tbCredit.addField("DateDolg", T::Date);
    tbCredit.addField("Disabled", T::Bool);
    tbCredit.addField("C", T::Integer);
    tbCredit.addField("U", T::Integer);
    tbCredit.addLookup("_User", T::Text, "UserPoint", tbUsers, "Code", "Name");

    tbCrList.addField("Code", T::Integer);
    tbCrList.addField("CreditPoint", T::Integer);
    tbCrList.addField("Data", T::Date);
    tbCrList.addField("Sum", T::Money);

    tbIC.addField("Code", T::Integer);
    tbIC.addField("UserPoint", T::Integer);
    tbIC.addField("Name", T::Text, 255);
    tbIC.addField("Date", T::Date);
    tbIC.addField("Date2", T::Date);
    tbIC.addField("Info", T::Text, 255);
    tbIC.addField("Sum", T::Money);
    tbIC.addLookup("_user", T::Text, "UserPoint", tbUsers, "Code", "Name");

    tbShow.addField("Code", T::Integer);
    tbShow.addField("Message", T::Text, 255);
    tbShow.addField("DayOfMonth", T::Integer);
    tbShow.addField("Active", T::Bool);
    tbShow.addField("Seen", T::Bool);
    tbShow.addField("LastMonth", T::Integer);
    // When the hook gets a row index, it reads that stored row directly. Without one, it reads the
    // current record through Field. A null value shows as empty text.
    tbShow.setOnGetText(u"Active", [](Table& t, std::optional<size_t> row) {
        const int f = t.fieldIndex(u"Active");
        if (row)
            return t.isNullAt(*row, f) ? QString() : yesNoText(t.boolAt(*row, f));
        return t.field(f).isNull() ? QString() : yesNoText(t.field(f).asBool());
    });
    // Only Да, trimmed and in any case, sets true. Any other text, empty included, stores false,
    // so a grid never clears this field the way setDisplayText clears a field without a hook.
    tbShow.setOnSetText(u"Active", [](Field f, const QString& text) {
        f.setBool(text.trimmed().compare(QStringLiteral("Да"), Qt::CaseInsensitive) == 0);
    });

    tbSets.addField("Name", T::Text, 100);
    tbSets.addField("IntegerValue", T::Integer);
    tbSets.addField("RealValue", T::Real);
    tbSets.addField("StringValue", T::Text, 255);
    tbSets.addField("BooleanValue", T::Bool);

    // Both plan tables get the same eight fields. They differ only in which table their _cat
    // lookup reads below.
    for (Table* plan : {&tbRashPlan, &tbDohodPlan}) {
        plan->addField("Code", T::Integer);
        plan->addField("CatPont", T::Integer);
        plan->addField("Info", T::Text, 255);
        plan->addField("Month", T::Integer);
        plan->addField("Year", T::Integer);
        plan->addField("SummPlan", T::Money);
        plan->addField("SummFact", T::Money);
        plan->addField("Itog", T::Money);
    }
    tbRashPlan.addLookup("_cat", T::Text, "CatPont", tbCat, "Code", "Name");
    // tbDohodPlan's _cat reads tbInData, not tbCat.
    tbDohodPlan.addLookup("_cat", T::Text, "CatPont", tbInData, "Code", "Name");

    tbUs.addField("Code", T::Integer);
    tbUs.addField("Name", T::Text, 255);

    tbMail.addField("Date", T::Date);
    tbMail.addField("Body", T::Memo);

    // Order names are passed as they stand, in mixed case ("code" and "Code"). tbUnCat is ordered
    // by Name rather than by its code.
    orderAndFlag(tbCat, "code", false);
    orderAndFlag(tbUnCat, "Name", true);
    orderAndFlag(tbInData, "code", false);
    orderAndFlag(tbUsers, "Code", true);
    orderAndFlag(tbCounts, "Code", true);
    orderAndFlag(tbInList, "code", false);
    orderAndFlag(tbRash, "code", false);
    orderAndFlag(tbCredit, "Code", false);
    orderAndFlag(tbCrList, "", false);
    orderAndFlag(tbIC, "Code", false);
    orderAndFlag(tbShow, "Code", false);
    orderAndFlag(tbSets, "", false);
    orderAndFlag(tbRashPlan, "code", true);
    orderAndFlag(tbDohodPlan, "code", true);
    orderAndFlag(tbUs, "", false);
    orderAndFlag(tbMail, "", false);
}

// Lists fourteen tables with their file names. tbUs and tbMail have no entry here, though byName
// still finds them.
std::array<Tables::FileEntry, Tables::FileCount> Tables::files() {
    return {{{&tbCat, "cat.adb"},
             {&tbUnCat, "uncat.adb"},
             {&tbInData, "indata.adb"},
             {&tbUsers, "users.adb"},
             {&tbCounts, "counts.adb"},
             {&tbInList, "inlist.adb"},
             {&tbRash, "outlist.adb"},
             {&tbCredit, "credit.adb"},
             {&tbCrList, "crlist.adb"},
             {&tbIC, "dolg.adb"},
             {&tbShow, "show.adb"},
             {&tbSets, "sets.adb"},
             {&tbRashPlan, "planrash.adb"},
             {&tbDohodPlan, "plandohod.adb"}}};
}

// Compares each table's name case-insensitively in list order and returns the first match, or
// nullptr when no table has that name.
Table* Tables::byName(QStringView name) {
    for (Table* t : {&tbCat, &tbUnCat, &tbInData, &tbUsers, &tbCounts, &tbInList, &tbRash, &tbCredit, &tbCrList,
                     &tbIC, &tbShow, &tbSets, &tbRashPlan, &tbDohodPlan, &tbUs, &tbMail})
        if (t->name().compare(name, Qt::CaseInsensitive) == 0)
            return t;
    return nullptr;
}

} // namespace velmora
