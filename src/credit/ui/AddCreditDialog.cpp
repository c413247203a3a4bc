/*
 * Builds the obligation window from an AddCreditModel and hands the result back. The constructor
 * reads the model into the widgets, and the type buttons keep the tab in step through the model.
 * "Выбор" or Enter copies every widget into the model (toModel) and accepts only when the model's
 * choose agrees. Any rejection tells the model to cancel.
 */
#include "credit/ui/AddCreditDialog.h"

#include "book/ui/DialogKeys.h"
#include "credit/AddCreditModel.h"
#include "journal/ui/AmountEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

QDateEdit* dateEdit(const QDate& date, const QString& label, QWidget* parent) {
    auto* e = new QDateEdit(date, parent);
    e->setCalendarPopup(true);
    e->setAccessibleName(label);
    return e;
}

} // namespace

AddCreditDialog::AddCreditDialog(AddCreditModel& model, Ui& ui, QWidget* parent)
    : QDialog(parent), model_(model), ui_(ui) {
    setObjectName(QStringLiteral("TfmAddCredit"));
    setWindowTitle(model.caption());
    setAccessibleName(model.caption());
    auto* v = new QVBoxLayout(this);

    auto* userRow = new QHBoxLayout;
    // Shows either a box to pick the user or a fixed line naming one. In the second case users_
    // stays null, and toModel then leaves the model's user alone.
    if (model.userChoiceVisible()) {
        auto* label = new QLabel(QStringLiteral("Пользователь:"), this);
        users_ = new QComboBox(this);
        users_->setObjectName(QStringLiteral("cbUser"));
        users_->setAccessibleName(QStringLiteral("Пользователь:"));
        label->setBuddy(users_);
        for (const AddCreditModel::UserItem& u : model.users()) {
            // Each item carries the user's code as data. The item matching model.user becomes
            // current; otherwise the box stays on its first item.
            users_->addItem(u.name, u.code);
            if (u.code == model.user)
                users_->setCurrentIndex(users_->count() - 1);
        }
        userRow->addWidget(label);
        userRow->addWidget(users_, 1);
    } else {
        auto* label = new QLabel(model.userLine(), this);
        label->setObjectName(QStringLiteral("lUser"));
        label->setAccessibleName(model.userLine());
        userRow->addWidget(label, 1);
    }
    v->addLayout(userRow);

    auto* form = new QFormLayout;
    name_ = new QLineEdit(model.name, this);
    name_->setObjectName(QStringLiteral("eName"));
    name_->setAccessibleName(QStringLiteral("Наименование:"));
    form->addRow(QStringLiteral("Наименование:"), name_);
    v->addLayout(form);

    rbCredit_ = new QRadioButton(QStringLiteral("Это кредит"), this);
    rbCredit_->setObjectName(QStringLiteral("rbCredit"));
    rbCredit_->setAccessibleName(rbCredit_->text());
    rbDebt_ = new QRadioButton(QStringLiteral("Это долг (я должен)"), this);
    rbDebt_->setObjectName(QStringLiteral("rbDolg"));
    rbDebt_->setAccessibleName(rbDebt_->text());
    auto* group = new QButtonGroup(this);
    group->addButton(rbCredit_);
    group->addButton(rbDebt_);
    // Both buttons are set from the model, so exactly one starts checked.
    rbCredit_->setChecked(model.isCredit());
    rbDebt_->setChecked(!model.isCredit());
    // When the model locks the type, both buttons are disabled together.
    rbCredit_->setEnabled(model.typeEnabled());
    rbDebt_->setEnabled(model.typeEnabled());
    auto* types = new QHBoxLayout;
    types->addWidget(rbCredit_);
    types->addWidget(rbDebt_);
    types->addStretch(1);
    v->addLayout(types);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("pcCredit"));
    tabs_->addTab(buildCreditTab(), QStringLiteral("Кредит"));
    tabs_->addTab(buildDebtTab(), QStringLiteral("Долг"));
    // The opening tab comes from the model, not from the button state.
    tabs_->setCurrentIndex(model.tab());
    v->addWidget(tabs_);

    disabled_ = new QCheckBox(QStringLiteral("Этот кредит/долг погашен"), this);
    disabled_->setObjectName(QStringLiteral("cbDisabled"));
    disabled_->setAccessibleName(disabled_->text());
    disabled_->setChecked(model.disabled);
    v->addWidget(disabled_);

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

    // The tab always follows the type; picking a tab by hand is undone.
    const auto followType = [this] {
        model_.setCredit(rbCredit_->isChecked());
        tabs_->setCurrentIndex(model_.tab());
    };
    // toggled fires on rbCredit both when it is checked and when it is cleared, so this one
    // connection also covers a click on rbDebt.
    connect(rbCredit_, &QRadioButton::toggled, this, followType);
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        // Setting the index back emits currentChanged once more, now with the model's tab, so the
        // undo stops there.
        if (index != model_.tab())
            tabs_->setCurrentIndex(model_.tab());
    });
    connect(choose, &QPushButton::clicked, this, &AddCreditDialog::chooseClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // rejected is emitted on "Отказ", on Escape and on closing the window, and each of these tells
    // the model to cancel.
    connect(this, &QDialog::rejected, this, [this] { model_.cancel(); });

    // From the name through the amounts of the tab shown, as they are filled in.
    QWidget::setTabOrder(name_, sumStart_);
    // The edits of both tabs exist by now, since buildCreditTab and buildDebtTab ran above; before
    // that these pointers would be null.
    QWidget::setTabOrder(sumStart_, monthSum_);
    QWidget::setTabOrder(monthSum_, monthCount_);
    QWidget::setTabOrder(monthCount_, creditDate_);
    QWidget::setTabOrder(creditDate_, nextDate_);
    QWidget::setTabOrder(nextDate_, dolgSum_);
    QWidget::setTabOrder(dolgSum_, debtDate_);
    QWidget::setTabOrder(debtDate_, returnDate_);
    QWidget::setTabOrder(returnDate_, disabled_);
    name_->setFocus();

    // Enter anywhere acts as "Выбор".
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    setMinimumWidth(440);
}

// Builds an amount edit with a calculator button in one row, and stores the edit through `edit`
// into the caller's member.
QWidget* AddCreditDialog::amountRow(AmountEdit*& edit, const QString& label, const QString& name) {
    auto* row = new QWidget(this);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    edit = new AmountEdit(row);
    edit->setObjectName(name);
    edit->setAccessibleName(label);
    // The lambdas keep a copy of the pointer, because `edit` is a reference parameter that ends
    // with this call.
    AmountEdit* field = edit;
    // The calculator opens on the model's reading of the current text, and its result is written
    // back in the model's format.
    auto* calc = makeCalculatorButton(
        row, [this, field] { return model_.calculatorStart(field->text()); },
        [this, field](double value) { field->setText(model_.calculatorText(value)); });
    h->addWidget(edit, 1);
    h->addWidget(calc);
    return row;
}

QWidget* AddCreditDialog::buildCreditTab() {
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    form->addRow(QStringLiteral("Сумма первоначального взноса"),
                 amountRow(sumStart_, QStringLiteral("Сумма первоначального взноса"),
                           QStringLiteral("eSumStart")));
    form->addRow(QStringLiteral("Сумма ежемесячного платежа"),
                 amountRow(monthSum_, QStringLiteral("Сумма ежемесячного платежа"),
                           QStringLiteral("eMonthSum")));
    monthCount_ = new QLineEdit(page);
    monthCount_->setObjectName(QStringLiteral("eMonthCount"));
    monthCount_->setAccessibleName(QStringLiteral("Количество месяцев выплат"));
    // Digits only, any number of them, so the count may also be left empty.
    monthCount_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), monthCount_));
    form->addRow(QStringLiteral("Количество месяцев выплат"), monthCount_);
    creditDate_ = dateEdit(model_.creditDate, QStringLiteral("Дата оформления кредита"), page);
    creditDate_->setObjectName(QStringLiteral("dtpDate"));
    form->addRow(QStringLiteral("Дата оформления кредита"), creditDate_);
    nextDate_ =
        dateEdit(model_.nextDate, QStringLiteral("Дата следующего платежа по кредиту"), page);
    nextDate_->setObjectName(QStringLiteral("dtpDateStart"));
    form->addRow(QStringLiteral("Дата следующего платежа по кредиту"), nextDate_);
    // The texts go in last, once amountRow has created the edits.
    sumStart_->setText(model_.sumStartText);
    monthSum_->setText(model_.monthSumText);
    monthCount_->setText(model_.monthCountText);
    return page;
}

QWidget* AddCreditDialog::buildDebtTab() {
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    form->addRow(QStringLiteral("Сумма, которую нужно отдать"),
                 amountRow(dolgSum_, QStringLiteral("Сумма, которую нужно отдать"),
                           QStringLiteral("eDolgSum")));
    debtDate_ = dateEdit(model_.debtDate, QStringLiteral("Когда взял в долг"), page);
    debtDate_->setObjectName(QStringLiteral("dtpDolgDate"));
    form->addRow(QStringLiteral("Когда взял в долг"), debtDate_);
    returnDate_ = dateEdit(model_.returnDate, QStringLiteral("Дата, когда нужно отдать долг"), page);
    returnDate_->setObjectName(QStringLiteral("dtpDateDolg"));
    form->addRow(QStringLiteral("Дата, когда нужно отдать долг"), returnDate_);
    dolgSum_->setText(model_.dolgSumText);
    return page;
}

// Every field of both tabs is copied whatever the type, so the model also holds the values of the
// hidden tab.
void AddCreditDialog::toModel() {
    if (users_ && users_->currentIndex() >= 0)
        model_.user = users_->currentData().toInt();
    model_.name = name_->text();
    model_.setCredit(rbCredit_->isChecked());
    model_.sumStartText = sumStart_->text();
    model_.monthSumText = monthSum_->text();
    model_.dolgSumText = dolgSum_->text();
    model_.monthCountText = monthCount_->text();
    model_.creditDate = creditDate_->date();
    model_.nextDate = nextDate_->date();
    model_.debtDate = debtDate_->date();
    model_.returnDate = returnDate_->date();
    model_.disabled = disabled_->isChecked();
}

void AddCreditDialog::chooseClicked() {
    toModel();
    // The dialog closes only when the model's choose returns true; otherwise it stays open with
    // the values as typed.
    if (model_.choose(ui_))
        accept();
}

bool AddCreditDialog::eventFilter(QObject* watched, QEvent* event) {
    // The key that dialogKeyOf reads as Choose acts as "Выбор" and is consumed, so no child sees
    // it. Filters sit only on the children present when the constructor ran.
    if (dialogKeyOf(event) == DialogKey::Choose) {
        chooseClicked();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace velmora
