#pragma once

namespace velmora {

class Book;
class EntryDialogs;
struct EntryExchange;
class MonthPickerModel;

// The entry dialogs as the other parts of the program call them (credit
// payments, mail entries, debts, reports): each opens its model on the
// book's files with the presets of `x`, runs the dialog and leaves the
// user's choice in `x`. They change no table and no balance themselves.
bool runExpenseEntry(Book& book, EntryDialogs& dialogs, EntryExchange& x);
bool runIncomeEntry(Book& book, EntryDialogs& dialogs, EntryExchange& x);
// The account picker: `deposit` money goes into the account rather than out.
bool runAccountPicker(Book& book, EntryDialogs& dialogs, EntryExchange& x, bool deposit);
// The month picker; its model holds the month and year texts afterwards.
bool runMonthPicker(Book& book, EntryDialogs& dialogs, MonthPickerModel& result);

} // namespace velmora
