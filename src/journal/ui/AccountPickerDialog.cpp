/*
 * Lays out the account picker from EntryDialogBase's parts: the user line, the account list, and
 * an amount box with its calculator button. The note and date editors are hidden.
 */
#include "journal/ui/AccountPickerDialog.h"

#include "journal/AccountPicker.h"
#include "book/ui/StoredColor.h"
#include "journal/ui/AmountEdit.h"
#include "store/ui/TableGrid.h"
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace velmora {

AccountPickerDialog::AccountPickerDialog(AccountPickerModel& model, Ui& ui, QWidget* parent)
    : EntryDialogBase(model, ui, parent), model_(model) {
    setObjectName(QStringLiteral("TfmSelInCount"));
    setWindowTitle(model.caption());
    setAccessibleName(windowTitle());
    resize(480, 400);
    auto* v = new QVBoxLayout(this);
    QWidget* userLine = buildUserLine();
    v->addWidget(userLine);
    // Stretch factor 1 gives the account list any extra height when the window grows.
    v->addWidget(buildAccounts(QStringLiteral("Счет: "), true), 1);
    buildFields();
    note_->hide();
    date_->hide();
    auto* amountGroup = new QGroupBox(model.amountCaption(), this);
    auto* h = new QHBoxLayout(amountGroup);
    h->addWidget(amount_, 1);
    h->addWidget(calc_);
    v->addWidget(amountGroup);
    v->addWidget(buildButtons());
    watchKeys();
}

void AccountPickerDialog::showEvent(QShowEvent* event) {
    EntryDialogBase::showEvent(event);
    // Focus moves to the amount after the base class has handled the show, so typing starts in the
    // amount box.
    amount_->setFocus();
}

bool AccountPickerDialog::modelChoose() {
    // Confirming is forwarded to the model, which also receives the Ui.
    return model_.choose(ui_);
}

void AccountPickerDialog::modelCancel() {
    model_.cancel();
}

} // namespace velmora
