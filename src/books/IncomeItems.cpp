/*
 * Attaches handlers to the income-item table tbInData. A new row gets its code, and a scroll or a
 * reload updates the colour swatch. A delete first asks, then removes the item's income records
 * from tbInList, and every completed delete is saved to the file. The destructor restores the
 * handlers and removes the listener.
 */
#include "books/IncomeItems.h"

#include "book/Book.h"
#include "book/Ui.h"
#include "books/ListCommands.h"
#include "books/RecordWalk.h"
#include "store/CodeAllocation.h"

namespace velmora {

const QString IncomeItems::deleteQuestion =
    QStringLiteral("Удаление данного источника дохода повлечет удаление \r\nвсей информации "
                   "связанной с ним!\r\nПродолжить?");

IncomeItems::IncomeItems(Book& book, Ui& ui) : book_(book), ui_(ui) {
    Table& t = book_.tbInData;
    handlers_.install(t.afterInsert, [this](Table& table) { newItem(table); });
    handlers_.install(t.afterScroll, [this](Table&) { followItem(); });
    handlers_.install(t.beforeDelete, [this](Table& table) { beforeDelete(table); });
    handlers_.install(t.afterDelete, [this](Table& table) { book_.saveTable(table); });
    listener_ = t.addListener([this](Table::Change change) {
        if (change == Table::Change::Reset)
            followItem();
    });
}

IncomeItems::~IncomeItems() {
    handlers_.restore();
    book_.tbInData.removeListener(listener_);
}

void IncomeItems::newItem(Table& t) {
    // Returns at once while InsFlag is set; allocateCode is handed that flag.
    if (book_.InsFlag)
        return;
    allocateCode(t, book_.InsFlag);
    t.last();
}

void IncomeItems::followItem() {
    // During a report the swatch keeps its colour.
    if (book_.reportRunning)
        return;
    Table& t = book_.tbInData;
    // No current item, or an item without a colour, shows white.
    setSwatch(hasCurrent(t) && !t.field(u"Color").isNull() ? t.field(u"Color").asInt() : WhiteColor);
}

void IncomeItems::setSwatch(int color) {
    swatch_ = color;
    if (swatchChanged)
        swatchChanged(color);
}

void IncomeItems::chooseColor() {
    Table& t = book_.tbInData;
    if (!hasCurrent(t))
        return;
    t.checkBrowseMode();
    const bool had = !t.field(u"Color").isNull();
    const std::optional<int> chosen = ui_.chooseColor(had ? t.field(u"Color").asInt() : WhiteColor);
    // A cancelled dialog changes nothing, neither the record nor the swatch.
    if (!chosen)
        return;
    t.edit();
    t.field(u"Color").setInt(*chosen);
    t.post();
    setSwatch(*chosen);
}

void IncomeItems::beforeDelete(Table& t) {
    // A refusal throws Abort, so the item and its income records stay. Records are deleted without
    // any guard, so their own delete handling runs.
    if (!ui_.askYesNo(deleteQuestion, QStringLiteral("Предупреждение")))
        throw Abort();
    // No guard here: each income record's own delete handling gives its
    // amount back, exactly as when the user deletes it.
    deleteWhere(book_.tbInList, QStringLiteral("DohodPont=%1").arg(t.field(u"Code").asInt()));
}

void IncomeItems::search() {
    searchByName(ui_, book_.tbInData, QStringLiteral("Поиск наименования дохода:"));
}

void IncomeItems::refresh() {
    refreshList(book_, book_.tbInData);
}

void IncomeItems::order(const QString& field) {
    orderList(ui_, book_.tbInData, field);
}

std::optional<int> IncomeItems::rowColor(size_t row) const {
    const Table& t = book_.tbInData;
    const int f = t.fieldIndex(u"Color");
    if (book_.reportRunning || t.isNullAt(row, f))
        return std::nullopt;
    return t.intAt(row, f);
}

} // namespace velmora
