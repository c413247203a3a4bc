/*
 * Builds the transfer window over a TransferModel and keeps the two in step. Each side gets a user
 * combo filled from that side's users table, whose change calls setUser. It also gets an accounts
 * grid over the side's accounts table, whose header clicks call orderAccounts. The amount and rate
 * fields take the model's texts at start and give them back on Выбор, and listeners on both
 * accounts tables refresh the yellow info line. An event filter on the dialog and each child
 * present at construction maps Enter to chooseClicked and Esc to reject, and the destructor
 * removes the listeners.
 */
#include "transfer/ui/TransferDialog.h"

#include "book/ui/DialogKeys.h"
#include "book/ui/Hints.h"
#include "journal/ui/AmountEdit.h"
#include "store/Table.h"
#include "store/ui/TableGrid.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

const QString amountHint =
    QStringLiteral("Это сумма, которая будет списана со счета источника (в его валюте!)");

} // namespace

TransferDialog::TransferDialog(TransferModel& model, Ui& ui, QWidget* parent)
    : QDialog(parent), model_(model), ui_(ui) {
    setObjectName(QStringLiteral("TfmCountOff"));
    setWindowTitle(QStringLiteral("Перевод средств"));
    setAccessibleName(QStringLiteral("Перевод средств"));
    setModal(true);

    auto* sides = new QHBoxLayout;
    sides->addWidget(buildSide(Side::Source, QStringLiteral("Счет источник: ")));
    sides->addWidget(buildSide(Side::Target, QStringLiteral("Счет приемник: ")));

    // The amount, in the source's unit.
    auto* amountGroup = new QGroupBox(QStringLiteral("Сумма для перевода: "), this);
    amountGroup->setObjectName(QStringLiteral("gbSumm"));
    amount_ = new AmountEdit(amountGroup);
    amount_->setObjectName(QStringLiteral("eSumm"));
    amount_->setAccessibleName(QStringLiteral("Сумма для перевода"));
    amount_->setText(model_.amountText);
    setHint(amount_, amountHint);
    // Both lambdas read and write the field at the time of the click, so the calculator starts
    // from whatever was typed last.
    amountCalc_ = makeCalculatorButton(
        this, [this] { return model_.calculatorStart(amount_->text()); },
        [this](double v) { amount_->setText(model_.calculatorText(v)); });
    amountCalc_->setParent(amountGroup);
    auto* amountRow = new QHBoxLayout(amountGroup);
    amountRow->addWidget(amount_, 1);
    amountRow->addWidget(amountCalc_);

    // The rate: how many source units one target unit costs.
    auto* rateGroup = new QGroupBox(QStringLiteral("Курс: "), this);
    rateGroup->setObjectName(QStringLiteral("gbKurs"));
    rate_ = new AmountEdit(rateGroup);
    rate_->setObjectName(QStringLiteral("eKurs"));
    rate_->setAccessibleName(QStringLiteral("Курс"));
    rate_->setText(model_.rateText);
    rateCalc_ = makeCalculatorButton(
        this, [this] { return model_.calculatorStart(rate_->text()); },
        [this](double v) { rate_->setText(model_.calculatorText(v)); });
    rateCalc_->setParent(rateGroup);
    rateCalc_->setObjectName(QStringLiteral("sbCalcKurs"));
    info_ = new QLabel(rateGroup);
    info_->setObjectName(QStringLiteral("pInfo"));
    info_->setAutoFillBackground(true);
    // A yellow panel with black text, set explicitly so it reads the same whatever the style's
    // colours.
    QPalette pal = info_->palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 128));
    pal.setColor(QPalette::WindowText, Qt::black);
    info_->setPalette(pal);
    info_->setFrameShape(QFrame::Panel);
    info_->setFrameShadow(QFrame::Sunken);
    info_->setMargin(3);
    auto* rateRow = new QHBoxLayout;
    rateRow->addWidget(rate_, 1);
    rateRow->addWidget(rateCalc_);
    auto* rateBox = new QVBoxLayout(rateGroup);
    rateBox->addLayout(rateRow);
    rateBox->addWidget(info_);

    auto* fields = new QHBoxLayout;
    fields->addWidget(amountGroup, 1);
    fields->addWidget(rateGroup, 1);

    choose_ = new QPushButton(QStringLiteral("Выбор"), this);
    choose_->setObjectName(QStringLiteral("bbOk"));
    choose_->setAccessibleName(choose_->text());
    // Neither button is auto-default, so a focused button does not take Enter; Enter is left to
    // the event filter.
    choose_->setAutoDefault(false);
    cancel_ = new QPushButton(QStringLiteral("Отказ"), this);
    cancel_->setObjectName(QStringLiteral("bbCancel"));
    cancel_->setAccessibleName(cancel_->text());
    cancel_->setAutoDefault(false);
    connect(choose_, &QPushButton::clicked, this, &TransferDialog::chooseClicked);
    connect(cancel_, &QPushButton::clicked, this, &TransferDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(choose_);
    buttons->addWidget(cancel_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(sides, 1);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    // Any change to either accounts table, such as moving to another account, redoes the info
    // line, whose text names both sides' units.
    listenerFrom_ =
        model_.accounts(Side::Source).addListener([this](Table::Change) { refreshInfo(); });
    listenerTo_ =
        model_.accounts(Side::Target).addListener([this](Table::Change) { refreshInfo(); });
    // Once now, for the accounts the model opened on.
    refreshInfo();
    resize(720, 460);

    // The filter goes on every existing child too, so Enter and Esc are caught whichever widget
    // has focus; widgets created later are not covered.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    amount_->setFocus();
}

// The model outlives the dialog, so its tables would otherwise go on calling refreshInfo on a
// destroyed object.
TransferDialog::~TransferDialog() {
    model_.accounts(Side::Source).removeListener(listenerFrom_);
    model_.accounts(Side::Target).removeListener(listenerTo_);
}

QWidget* TransferDialog::buildSide(Side side, const QString& title) {
    const bool source = side == Side::Source;
    auto* group = new QGroupBox(title, this);
    group->setObjectName(source ? QStringLiteral("gbFrom") : QStringLiteral("gbTo"));

    auto* userLabel = new QLabel(QStringLiteral("Пользователь:"), group);
    auto* users = new QComboBox(group);
    users->setObjectName(source ? QStringLiteral("cbUserFrom") : QStringLiteral("cbUserTo"));
    users->setAccessibleName(QStringLiteral("Пользователь:"));
    users->setAccessibleDescription(title.trimmed());
    userLabel->setBuddy(users);
    Table& u = model_.users(side);
    const int name = u.fieldIndex(u"Name");
    const int code = u.fieldIndex(u"Code");
    // Items follow the table's current order by position; each keeps its user code as item data,
    // which the initial selection and setUser work by.
    for (int p = 0; p < u.recordCount(); ++p) {
        const size_t row = u.rowAtPos(p);
        users->addItem(u.textAt(row, name), u.intAt(row, code));
    }
    // findData gives -1 when the model's user is not listed, which leaves no item selected.
    users->setCurrentIndex(users->findData(model_.userCode(side)));
    // Connected after the initial selection, so opening the dialog does not call setUser.
    connect(users, &QComboBox::currentIndexChanged, this, [this, side, users](int index) {
        // Index -1 comes when the combo is cleared or emptied; it changes no user.
        if (index >= 0)
            model_.setUser(side, users->itemData(index).toInt());
    });
    auto* userRow = new QHBoxLayout;
    userRow->addWidget(userLabel);
    userRow->addWidget(users, 1);

    // Three columns in the order orderAccounts numbers them: name, unit, balance.
    auto* model = new TableModel(model_.accounts(side),
                                 {{QStringLiteral("Name"), QStringLiteral("Название"), true},
                                  {QStringLiteral("Long"), QStringLiteral("Сокр."), true},
                                  {QStringLiteral("Sum"), QStringLiteral("Остаток"), true,
                                   Qt::AlignRight | Qt::AlignVCenter}},
                                 group);
    auto* grid = new TableGrid(model, group);
    grid->setObjectName(source ? QStringLiteral("grdFrom") : QStringLiteral("grdTo"));
    grid->setAccessibleName(title.trimmed());
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grid->setColumnWidth(1, 60);
    grid->setColumnWidth(2, 90);
    // The grid only selects accounts; nothing can be edited in it.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setTabKeyNavigation(false); // Tab goes on to the next control
    connect(grid, &TableGrid::titleClicked, this,
            [this, side](int column) { model_.orderAccounts(side, column); });

    auto* v = new QVBoxLayout(group);
    v->addLayout(userRow);
    v->addWidget(grid, 1);
    (source ? userFrom_ : userTo_) = users;
    (source ? gridFrom_ : gridTo_) = grid;
    return group;
}

void TransferDialog::refreshInfo() {
    const QString text = model_.infoText();
    info_->setText(text);
    info_->setAccessibleName(text);
    setHint(info_, text);
}

void TransferDialog::chooseClicked() {
    // The fields are copied into the model first, because choose checks the model's texts, not the
    // widgets.
    model_.amountText = amount_->text();
    model_.rateText = rate_->text();
    const bool ok = model_.choose(ui_);
    // Written back even on failure, since choose may have replaced the rate text.
    rate_->setText(model_.rateText); // an empty or zero rate reads 1 now
    if (!ok)
        return;
    // Set before accept, so a reject arriving afterwards leaves the confirmation alone.
    finished_ = true;
    accept();
}

void TransferDialog::reject() {
    // Cancels at most once and never after a successful Выбор, so confirmed stays true then.
    if (!finished_) {
        finished_ = true;
        model_.cancel();
    }
    QDialog::reject();
}

bool TransferDialog::eventFilter(QObject* watched, QEvent* event) {
    // dialogKeyOf maps the event to a dialog key; anything that is not one passes on unchanged.
    switch (dialogKeyOf(event)) {
    case DialogKey::Choose:
        chooseClicked();
        // Returning true consumes the key, so the focused widget never sees it.
        return true;
    case DialogKey::Cancel:
        reject();
        return true;
    case DialogKey::None:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace velmora
