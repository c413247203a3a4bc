/*
 * Builds the parts shared by the expense and income entry windows and moves data between their
 * widgets and an EntryModelBase. Concrete dialogs call the build methods in their constructors,
 * lay the pieces out, and call watchKeys last so that every child already exists when the key
 * filter is installed. Field values reach the model only through syncFields, which chooseClicked
 * and reject run before handing over to the pure virtual modelChoose or modelCancel. finished_ is
 * shared by both paths, so the model hears a cancel at most once and never after a successful
 * choose.
 */
#include "journal/ui/EntryDialogBase.h"

#include "book/Ui.h"
#include "book/ui/DialogKeys.h"
#include "journal/EntryModelBase.h"
#include "journal/ui/AmountEdit.h"
#include "store/ui/TableGrid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora {

EntryDialogBase::EntryDialogBase(EntryModelBase& model, Ui& ui, QWidget* parent)
    : QDialog(parent), base_(model), ui_(ui) {
    setModal(true);
}

QWidget* EntryDialogBase::buildUserLine() {
    auto* line = new QWidget(this);
    auto* h = new QHBoxLayout(line);
    h->setContentsMargins(0, 0, 0, 0);
    topPanel_ = new QLabel(base_.topPanelText(), line);
    topPanel_->setObjectName(QStringLiteral("pTop"));
    userLabel_ = new QLabel(QStringLiteral("Пользователь:"), line);
    userBox_ = new QComboBox(line);
    userBox_->setObjectName(QStringLiteral("cbUser"));
    userBox_->setAccessibleName(QStringLiteral("Пользователь:"));
    userLabel_->setBuddy(userBox_);
    Table& users = base_.users();
    const int nameField = users.fieldIndex(u"Name");
    const int codeField = users.fieldIndex(u"Code");
    // Rows are added in their current display order, with position p mapped to a table row. Each
    // item carries the user's code as its data, so a selection can be turned back into a code.
    for (int p = 0; p < users.recordCount(); ++p) {
        const size_t row = users.rowAtPos(p);
        userBox_->addItem(users.textAt(row, nameField), users.intAt(row, codeField));
    }
    // findData returns -1 when the model's code is not in the list, which leaves the box with no
    // selection. The signal is connected only after this, so the initial selection is not echoed
    // back to the model through setUser.
    userBox_->setCurrentIndex(userBox_->findData(base_.userCode()));
    connect(userBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // An index of -1 arrives when the box is cleared or has nothing selected, and it carries
        // no code to pass on.
        if (index >= 0)
            base_.setUser(userBox_->itemData(index).toInt());
    });
    userLabel_->setVisible(base_.userChoiceVisible());
    userBox_->setVisible(base_.userChoiceVisible());
    userBox_->setEnabled(base_.userChoiceEnabled());
    h->addWidget(topPanel_);
    h->addWidget(userLabel_);
    h->addWidget(userBox_, 1);
    return line;
}

QGroupBox* EntryDialogBase::buildAccounts(const QString& title, bool withBalance) {
    auto* group = new QGroupBox(title, this);
    auto* v = new QVBoxLayout(group);
    std::vector<TableModel::ColumnSpec> cols = {
        {QStringLiteral("Name"), QStringLiteral("Название"), true},
        {QStringLiteral("Long"), QStringLiteral("Сокр."), true}};
    // The balance column comes third, so the title handler below can receive column 2 only when it
    // is present.
    if (withBalance)
        cols.push_back({QStringLiteral("Sum"), QStringLiteral("Остаток"), true,
                        Qt::AlignRight | Qt::AlignVCenter});
    auto* model = new TableModel(base_.accounts(), cols, group);
    // The default account in bold; inactive ones (listed only while editing) in silver.
    model->setStyler(
        [this, model](size_t row, int, int column) -> std::optional<TableModel::RowStyle> {
            // While the account list is disabled, rows keep the grid's default look.
            if (!base_.accountsEnabled())
                return std::nullopt;
            Table& t = model->table();
            TableModel::RowStyle style;
            if (t.boolAt(row, t.fieldIndex(u"Main"))) {
                style.bold = true;
                style.background = QColor(Qt::white);
                style.foreground = QColor(Qt::black);
            }
            // A row whose _a field is 1 gets silver text, which overrides the black set for the
            // default account.
            if (t.intAt(row, t.fieldIndex(u"_a")) == 1)
                style.foreground = QColor(192, 192, 192);
            (void)column;
            return style;
        });
    accountsGrid_ = new TableGrid(model, group);
    accountsGrid_->setObjectName(QStringLiteral("grdCounts"));
    // The accessible name drops the trailing space the titles carry.
    accountsGrid_->setAccessibleName(title.trimmed());
    // The selected account is drawn white with black text rather than highlighted.
    QPalette pal = accountsGrid_->palette();
    pal.setColor(QPalette::Highlight, Qt::white);
    pal.setColor(QPalette::HighlightedText, Qt::black);
    accountsGrid_->setPalette(pal);
    // Only the name column stretches; the short-name and balance columns keep their widths.
    accountsGrid_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    connect(accountsGrid_, &TableGrid::titleClicked, this, [this](int column) {
        // Title column 0 orders by name, 1 by the Long field and 2 by descending Sum; any other
        // index is ignored.
        static const char* orders[] = {"Name", "Long", "Sum_DESC"};
        if (column >= 0 && column < 3)
            base_.orderAccounts(QString::fromLatin1(orders[column]));
    });
    v->addWidget(accountsGrid_);
    return group;
}

void EntryDialogBase::greyAccounts(QGroupBox* group) {
    group->setEnabled(false);
    group->setStyleSheet(QStringLiteral("QGroupBox { color: rgb(192, 192, 192); }"));
}

void EntryDialogBase::buildFields() {
    // The fields start from the model's note, date and amount text, and they are written back only
    // by syncFields.
    note_ = new QLineEdit(base_.note, this);
    note_->setObjectName(QStringLiteral("eInfo"));
    note_->setMaxLength(255);
    note_->setAccessibleName(QStringLiteral("Примечание: "));
    date_ = new QDateEdit(base_.date, this);
    date_->setObjectName(QStringLiteral("eDate"));
    date_->setCalendarPopup(true);
    date_->setAccessibleName(QStringLiteral("Дата: "));
    amount_ = new AmountEdit(this);
    amount_->setObjectName(QStringLiteral("eSumm"));
    amount_->setText(base_.amountText);
    amount_->setAccessibleName(QStringLiteral("Сумма: "));
    calc_ = makeCalculatorButton(
        this,
        [this] {
            // The typed text is stored first so that calculatorStart works from what is in the
            // field now, not from the value the window opened with.
            base_.amountText = amount_->text();
            return base_.calculatorStart();
        },
        [this](double value) {
            // The model formats the result into amountText and the field then shows that text, so
            // the field and the model hold the same string.
            base_.setCalculatorResult(value);
            amount_->setText(base_.amountText);
        });
}

QWidget* EntryDialogBase::buildButtons() {
    auto* row = new QWidget(this);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addStretch(1);
    choose_ = new QPushButton(QStringLiteral("Выбор"), row);
    choose_->setObjectName(QStringLiteral("bbOk"));
    // Neither button is auto-default, so the dialog does not turn Enter into a button click; Enter
    // reaches chooseClicked through the event filter instead.
    choose_->setAutoDefault(false);
    cancel_ = new QPushButton(QStringLiteral("Отказ"), row);
    cancel_->setObjectName(QStringLiteral("bbCancel"));
    cancel_->setAutoDefault(false);
    connect(choose_, &QPushButton::clicked, this, &EntryDialogBase::chooseClicked);
    connect(cancel_, &QPushButton::clicked, this, &EntryDialogBase::reject);
    h->addWidget(choose_);
    h->addWidget(cancel_);
    return row;
}

void EntryDialogBase::syncFields() {
    // Each field is read only if buildFields has created it, so calling this without buildFields
    // does not touch a null pointer.
    if (amount_)
        base_.amountText = amount_->text();
    if (note_)
        base_.note = note_->text();
    if (date_)
        base_.date = date_->date();
}

void EntryDialogBase::chooseClicked() {
    syncFields();
    // When the model refuses, the window stays open with the input intact and finished_ stays
    // false, so a later cancel is still reported.
    if (!modelChoose())
        return;
    // This is set before accept so that the reject path cannot report a cancel for an entry that
    // was chosen.
    finished_ = true;
    accept();
}

void EntryDialogBase::reject() {
    // This is reached from Отказ, from Esc through the filter, and from closing the window. Only
    // the first call syncs the fields and tells the model; later calls just close.
    if (!finished_) {
        finished_ = true;
        syncFields();
        modelCancel();
    }
    QDialog::reject();
}

void EntryDialogBase::watchKeys() {
    // The filter is installed on the dialog and on every child that exists now; widgets created
    // after this call are not watched.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

bool EntryDialogBase::eventFilter(QObject* watched, QEvent* event) {
    // Choose and Cancel keys are consumed here, so neither the focused widget nor QDialog's own
    // Enter and Esc handling also acts on them. Every other event takes the normal path.
    switch (dialogKeyOf(event)) {
    case DialogKey::Choose:
        chooseClicked();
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
