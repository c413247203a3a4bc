/*
 * Wraps each entry dialog in one call. It clears the result flag, builds the model on the book's
 * folder and flag lines, opens it and runs the dialog. Success is reported only when both the
 * dialog and the exchange confirm. The model and its table copies exist only for the duration of
 * the call.
 */
#include "journal/EntryRunner.h"

#include "book/Book.h"
#include "journal/EntryDialogs.h"
#include "journal/AccountPicker.h"
#include "journal/ExpenseEntryModel.h"
#include "journal/IncomeEntryModel.h"
#include "journal/MonthPicker.h"

namespace velmora {

bool runExpenseEntry(Book& book, EntryDialogs& dialogs, EntryExchange& x) {
    // Cleared first, so a dialog that ends without choose() cannot report the previous run's
    // success.
    x.confirmed = false;
    ExpenseEntryModel model(book.dataFolder(), book.accountFlagLines, x, book.today());
    model.open();
    return dialogs.runExpenseDialog(model) && x.confirmed;
}

bool runIncomeEntry(Book& book, EntryDialogs& dialogs, EntryExchange& x) {
    x.confirmed = false;
    IncomeEntryModel model(book.dataFolder(), book.accountFlagLines, x, book.today());
    model.open();
    return dialogs.runIncomeDialog(model) && x.confirmed;
}

bool runAccountPicker(Book& book, EntryDialogs& dialogs, EntryExchange& x, bool deposit) {
    x.confirmed = false;
    AccountPickerModel model(book.dataFolder(), book.accountFlagLines, x, book.today(), deposit);
    model.open();
    return dialogs.runAccountPicker(model) && x.confirmed;
}

bool runMonthPicker(Book& book, EntryDialogs& dialogs, MonthPickerModel& result) {
    // The caller's model is replaced by a fresh one for today, so any earlier choice in it is
    // dropped.
    result = MonthPickerModel(book.today());
    return dialogs.runMonthPicker(result) && result.confirmed();
}

} // namespace velmora
