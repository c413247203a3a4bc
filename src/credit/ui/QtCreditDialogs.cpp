/*
 * Implements CreditDialogs by showing each dialog modally over the parent window. The wait cursor
 * covers only construction, is restored before exec, and the result is true only when the dialog
 * was accepted.
 */
#include "credit/ui/QtCreditDialogs.h"

#include "credit/ui/AddCreditDialog.h"
#include "credit/ui/CreditPaymentDialog.h"

#include <QApplication>

namespace velmora {

namespace {

// The busy pointer while the window is built.
template <class Dialog, class Model> bool runModal(Model& model, Ui& ui, QWidget* parent) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Dialog dialog(model, ui, parent);
    QApplication::restoreOverrideCursor();
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

bool QtCreditDialogs::runAddCredit(AddCreditModel& model) {
    return runModal<AddCreditDialog>(model, ui_, parent_);
}

bool QtCreditDialogs::runCreditPayment(CreditPaymentModel& model) {
    return runModal<CreditPaymentDialog>(model, ui_, parent_);
}

} // namespace velmora
