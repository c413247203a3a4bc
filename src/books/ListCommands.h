#pragma once

#include <QString>

namespace velmora {

class Book;
class Table;
class Ui;

// The commands every reference list shares.

// The colour shown for a record without one (stored form 0x00BBGGRR).
inline constexpr int WhiteColor = 0xFFFFFF;

// Whether the table has a current record with a Code.
bool hasCurrent(Table& table);

// "Поиск": asks in an input box (caption "Поиск") and moves to the first
// listed record whose Name begins with the answer, ignoring case. A
// cancelled or empty answer, or no match, leaves the cursor where it was.
bool searchByName(Ui& ui, Table& table, const QString& prompt);

// "<->": writes the table to its file at once (nothing while the load
// failed), then goes to the first and back to the last record.
void refreshList(Book& book, Table& table);

// A click on a column title: orders by `field` (ascending), the busy
// pointer showing meanwhile.
void orderList(Ui& ui, Table& table, const QString& field);
// The same with a named (descending) index.
void orderListByIndex(Ui& ui, Table& table, const QString& indexName);

} // namespace velmora
