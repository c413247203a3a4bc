/*
 * Runs each entry dialog modally over parent_ and reports true only when it ended Accepted.
 */
#include "journal/ui/QtEntryDialogs.h"

#include "journal/ui/AccountPickerDialog.h"
#include "journal/ui/ExpenseEntryDialog.h"
#include "journal/ui/IncomeEntryDialog.h"
#include "journal/ui/MonthPickerDialog.h"

#include "book/ui/RunDialog.h"

namespace velmora {

namespace {

// The busy pointer while the window is built, put back also when building fails.
template <class Dialog, class Model> int runModal(Model& model, Ui& ui, QWidget* parent) {
    // The empty setup lambda leaves the dialog as its constructor built it before it is shown.
    return runDialog<Dialog>([](Dialog&) {}, model, ui, parent);
}

} // namespace

bool QtEntryDialogs::runExpenseDialog(ExpenseEntryModel& model) {
    return runModal<ExpenseEntryDialog>(model, ui_, parent_) == QDialog::Accepted;
}

bool QtEntryDialogs::runIncomeDialog(IncomeEntryModel& model) {
    return runModal<IncomeEntryDialog>(model, ui_, parent_) == QDialog::Accepted;
}

bool QtEntryDialogs::runAccountPicker(AccountPickerModel& model) {
    return runModal<AccountPickerDialog>(model, ui_, parent_) == QDialog::Accepted;
}

bool QtEntryDialogs::runMonthPicker(MonthPickerModel& model) {
    // Built and run directly, without runDialog and ui_; parent_ is a QPointer, so a deleted
    // parent gives a window with no owner instead of a dangling one.
    MonthPickerDialog dialog(model, parent_);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace velmora
