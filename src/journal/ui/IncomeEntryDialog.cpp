/*
 * Builds the income entry window: a coloured list of income sources sits beside an account list
 * without balances, followed by note, amount, calculator and date rows and the shared buttons.
 * Unlike the expense window, it greys the account group on the first show rather than in the
 * constructor. It starts with the focus in the amount field.
 */
#include "journal/ui/IncomeEntryDialog.h"

#include "book/ui/StoredColor.h"
#include "journal/IncomeEntryModel.h"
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

IncomeEntryDialog::IncomeEntryDialog(IncomeEntryModel& model, Ui& ui, QWidget* parent)
    : EntryDialogBase(model, ui, parent), model_(model) {
    setObjectName(QStringLiteral("TfmSelInData"));
    setWindowTitle(model.caption());
    setAccessibleName(windowTitle());
    resize(640, 480);

    auto* v = new QVBoxLayout(this);
    v->addWidget(buildUserLine());

    auto* lists = new QHBoxLayout;
    auto* items = new QGroupBox(QStringLiteral("Источник дохода: "), this);
    auto* iv = new QVBoxLayout(items);
    auto* itemModel = new TableModel(
        model.items(), {{QStringLiteral("Name"), QStringLiteral("Наименование"), true}}, items);
    // Each item in its own colour, black text.
    itemModel->setStyler([itemModel](size_t row, int, int) -> std::optional<TableModel::RowStyle> {
        Table& t = itemModel->table();
        const int color = t.fieldIndex(u"Color");
        // A source with no stored colour returns nothing and keeps the grid's default colours.
        if (t.isNullAt(row, color))
            return std::nullopt;
        TableModel::RowStyle style;
        style.background = colorFromStored(t.intAt(row, color));
        style.foreground = QColor(Qt::black);
        return style;
    });
    itemGrid_ = new TableGrid(itemModel, items);
    itemGrid_->setObjectName(QStringLiteral("grdInData"));
    itemGrid_->setAccessibleName(QStringLiteral("Источник дохода:"));
    itemGrid_->horizontalHeader()->setStretchLastSection(true);
    // A click on any title orders the sources by name, whatever the column.
    connect(itemGrid_, &TableGrid::titleClicked, this, [this](int) { model_.orderItemsByName(); });
    iv->addWidget(itemGrid_);
    lists->addWidget(items, 1);
    accounts_ = buildAccounts(QStringLiteral("Зачислить на счет: "), false);
    lists->addWidget(accounts_, 1);
    v->addLayout(lists, 1);

    buildFields();
    auto* noteLine = new QHBoxLayout;
    auto* noteLabel = new QLabel(QStringLiteral("Примечание: "), this);
    noteLabel->setBuddy(note_);
    noteLine->addWidget(noteLabel);
    noteLine->addWidget(note_, 1);
    v->addLayout(noteLine);
    auto* sumLine = new QHBoxLayout;
    auto* sumLabel = new QLabel(QStringLiteral("Сумма/дата: "), this);
    sumLabel->setBuddy(amount_);
    sumLine->addWidget(sumLabel);
    sumLine->addWidget(amount_, 1);
    sumLine->addWidget(calc_);
    // The date sits on the amount line after the calculator button, matching the Сумма/дата label.
    sumLine->addWidget(date_);
    v->addLayout(sumLine);
    v->addWidget(buildButtons());
    watchKeys();
}

void IncomeEntryDialog::showEvent(QShowEvent* event) {
    EntryDialogBase::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    // The group is greyed here, at the first show, and shown_ keeps it from being repeated.
    if (!model_.accountsEnabled())
        greyAccounts(accounts_);
    model_.show();
    amount_->setFocus();
}

bool IncomeEntryDialog::modelChoose() {
    return model_.choose(ui_);
}

void IncomeEntryDialog::modelCancel() {
    model_.cancel();
}

} // namespace velmora
