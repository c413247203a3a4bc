#include "journal/ui/QtEntryDialogs.h"

#include "journal/ui/ExpenseEntryDialog.h"
#include "journal/ui/IncomeEntryDialog.h"
#include "journal/ui/MonthPickerDialog.h"

#include <QApplication>

namespace velmora {

namespace {

// The busy pointer while the window is built.
template <class Dialog, class Model> int runModal(Model& model, Ui& ui, QWidget* parent) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Dialog dialog(model, ui, parent);
    QApplication::restoreOverrideCursor();
    return dialog.exec();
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
    MonthPickerDialog dialog(model, parent_);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace velmora
