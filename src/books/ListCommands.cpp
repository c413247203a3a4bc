/*
 * Holds the commands every reference list shares: a search by name through an input box, a refresh
 * that saves and repositions, and column ordering. The busy pointer is set by an RAII guard, so it
 * is cleared even when the order change throws.
 */
#include "books/ListCommands.h"

#include "book/Book.h"
#include "book/Ui.h"

namespace velmora {

bool hasCurrent(Table& table) {
    // A record whose Code is null counts as no current record.
    return !table.isEmpty() && !table.field(u"Code").isNull();
}

namespace {

class Busy {
public:
    explicit Busy(Ui& ui) : ui_(ui) { ui_.setBusy(true); }
    ~Busy() { ui_.setBusy(false); }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    Ui& ui_;
};

} // namespace

bool searchByName(Ui& ui, Table& table, const QString& prompt) {
    const std::optional<QString> text = ui.input(QStringLiteral("Поиск"), prompt);
    if (!text || text->isEmpty())
        return false;
    return table.locate(u"Name", *text);
}

void refreshList(Book& book, Table& table) {
    book.saveTable(table);
    table.first();
    table.last();
}

void orderList(Ui& ui, Table& table, const QString& field) {
    Busy busy(ui);
    table.setIndexFieldNames(field);
}

void orderListByIndex(Ui& ui, Table& table, const QString& indexName) {
    Busy busy(ui);
    table.setIndexName(indexName);
}

} // namespace velmora
