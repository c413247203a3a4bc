/*
 * Builds the payment window from a CreditPaymentModel. It reads the caption, the info line, the
 * first-payment flag, the remaining-debt line, the sum text and the date from the model. Edits are
 * written back only when "Выбор" is pressed or the calculator returns. chooseClicked accepts only
 * when the model's choose agrees, and the rejected signal always reaches model.cancel. An event
 * filter on the children turns the dialog's Choose key into the same path as the button.
 */
#include "credit/ui/CreditPaymentDialog.h"

#include "book/ui/DialogKeys.h"
#include "credit/CreditPaymentModel.h"
#include "journal/ui/AmountEdit.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora {

CreditPaymentDialog::CreditPaymentDialog(CreditPaymentModel& model, Ui& ui, QWidget* parent)
    : QDialog(parent), model_(model), ui_(ui) {
    setObjectName(QStringLiteral("TfmCreditList"));
    setWindowTitle(model.caption());
    setAccessibleName(model.caption());
    auto* v = new QVBoxLayout(this);

    auto* info = new QLabel(model.infoLine(), this);
    info->setObjectName(QStringLiteral("pInfo"));
    info->setAccessibleName(model.infoLine());
    QFont bold = info->font();
    bold.setBold(true);
    info->setFont(bold);
    info->setWordWrap(true);
    v->addWidget(info);

    first_ = new QLabel(QStringLiteral("Это первый взнос!"), this);
    first_->setObjectName(QStringLiteral("lFirst"));
    first_->setStyleSheet(QStringLiteral("color: #800000;"));
    // The "first payment" warning is shown only when the model reports a first payment.
    first_->setVisible(model.firstPayment());
    v->addWidget(first_);
    // The remaining-debt label is built only when the model gives a non-empty line.
    if (!model.remainingLine().isEmpty()) {
        auto* remaining = new QLabel(model.remainingLine(), this);
        remaining->setObjectName(QStringLiteral("lDolgSum"));
        v->addWidget(remaining);
    }

    auto* form = new QFormLayout;
    auto* sumRow = new QHBoxLayout;
    sum_ = new AmountEdit(this);
    sum_->setObjectName(QStringLiteral("eSum"));
    sum_->setAccessibleName(QStringLiteral("Сумма:"));
    sum_->setText(model.sumText);
    // The start callback first stores the typed text, so calculatorStart works from what is on
    // screen. The result goes through the model, and the edit then shows the model's sumText
    // rather than the raw number.
    auto* calc = makeCalculatorButton(
        this,
        [this] {
            model_.sumText = sum_->text();
            return model_.calculatorStart();
        },
        [this](double value) {
            model_.setCalculatorResult(value);
            sum_->setText(model_.sumText);
        });
    sumRow->addWidget(sum_, 1);
    sumRow->addWidget(calc);
    form->addRow(QStringLiteral("Сумма:"), sumRow);
    date_ = new QDateEdit(model.date, this);
    date_->setObjectName(QStringLiteral("dtpData"));
    date_->setCalendarPopup(true);
    date_->setAccessibleName(QStringLiteral("Дата:"));
    form->addRow(QStringLiteral("Дата:"), date_);
    v->addLayout(form);

    auto* buttons = new QHBoxLayout;
    auto* choose = new QPushButton(QStringLiteral("Выбор"), this);
    choose->setObjectName(QStringLiteral("bOK"));
    choose->setAccessibleName(choose->text());
    choose->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Отказ"), this);
    cancel->setObjectName(QStringLiteral("bCancel"));
    cancel->setAccessibleName(cancel->text());
    buttons->addStretch(1);
    buttons->addWidget(choose);
    buttons->addWidget(cancel);
    v->addLayout(buttons);

    connect(choose, &QPushButton::clicked, this, &CreditPaymentDialog::chooseClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Both "Отказ" and closing the window end in rejected, so the model's cancel runs on every way
    // out except acceptance.
    connect(this, &QDialog::rejected, this, [this] { model_.cancel(); });
    // Only the children that exist at this point get the filter.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    setMinimumWidth(320);
    // The sum is focused and selected, so typing replaces the amount the model suggested.
    sum_->setFocus();
    sum_->selectAll();
}

void CreditPaymentDialog::chooseClicked() {
    model_.sumText = sum_->text();
    model_.date = date_->date();
    // When choose returns false, the dialog stays open and keeps the typed values.
    if (model_.choose(ui_))
        accept();
}

bool CreditPaymentDialog::eventFilter(QObject* watched, QEvent* event) {
    // The Choose key is consumed here so the focused widget never sees it. Every other event takes
    // the normal path.
    if (dialogKeyOf(event) == DialogKey::Choose) {
        chooseClicked();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace velmora
