/*
 * Lays out the expense entry window: a category list and a subcategory list, each with a
 * quick-search field, sit beside an account list that shows balances, above the shared note, date,
 * amount and button rows. Search edits and title clicks go straight to ExpenseEntryModel. The
 * model is told to show itself on the first show event only, and choose and cancel are forwarded
 * to it with the window's Ui. A Tab handler in the event filter runs before the shared Enter and
 * Esc handling.
 */
#include "journal/ui/ExpenseEntryDialog.h"

#include "book/ui/Hints.h"
#include "journal/ExpenseEntryModel.h"
#include "journal/ui/AmountEdit.h"
#include "store/ui/TableGrid.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace velmora {

namespace {

// A list with its quick-search field below it.
QGroupBox* listGroup(QWidget* parent, const QString& title, TableGrid*& grid, QLineEdit*& search,
                     Table& table, const QString& gridName) {
    // grid and search are written through the references, so the caller keeps them as its own
    // members.
    auto* group = new QGroupBox(title, parent);
    auto* v = new QVBoxLayout(group);
    auto* model = new TableModel(
        table, {{QStringLiteral("Name"), QStringLiteral("Наименование"), true}}, group);
    grid = new TableGrid(model, group);
    grid->setObjectName(gridName);
    grid->setAccessibleName(title.trimmed());
    grid->horizontalHeader()->setStretchLastSection(true);
    v->addWidget(grid);
    auto* h = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Быстрый поиск:"), group);
    search = new QLineEdit(group);
    search->setAccessibleName(QStringLiteral("Быстрый поиск:"));
    setHint(search, QStringLiteral("Введите первые буквы названия|Введите первые буквы названия"));
    label->setBuddy(search);
    h->addWidget(label);
    h->addWidget(search, 1);
    v->addLayout(h);
    return group;
}

} // namespace

ExpenseEntryDialog::ExpenseEntryDialog(ExpenseEntryModel& model, Ui& ui, QWidget* parent)
    : EntryDialogBase(model, ui, parent), model_(model) {
    setObjectName(QStringLiteral("TfmSelOutData"));
    setWindowTitle(model.caption());
    setAccessibleName(windowTitle());
    resize(720, 560);

    auto* v = new QVBoxLayout(this);
    v->addWidget(buildUserLine());

    auto* lists = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    // The category list gets stretch 3 and the subcategory list 2, so categories take three fifths
    // of the left column's height.
    left->addWidget(listGroup(this, QStringLiteral("Наименование категории: "), catGrid_,
                              catSearch_, model.categories(), QStringLiteral("grdCat")),
                    3);
    left->addWidget(listGroup(this, QStringLiteral("Наименование подкатегории: "), subGrid_,
                              subSearch_, model.subcategories(), QStringLiteral("grdUnCat")),
                    2);
    lists->addLayout(left, 1);
    QGroupBox* accounts = buildAccounts(QStringLiteral("Списать со счета: "), true);
    lists->addWidget(accounts, 1);
    v->addLayout(lists, 1);

    buildFields();
    auto* form = new QGridLayout;
    auto* noteLabel = new QLabel(QStringLiteral("Примечание: "), this);
    noteLabel->setBuddy(note_);
    auto* dateLabel = new QLabel(QStringLiteral("Дата: "), this);
    dateLabel->setBuddy(date_);
    auto* sumLabel = new QLabel(QStringLiteral("Сумма: "), this);
    sumLabel->setBuddy(amount_);
    form->addWidget(noteLabel, 0, 0);
    // The note spans columns 1 to 4, the same width as the date, sum label, amount and calculator
    // row beneath it.
    form->addWidget(note_, 0, 1, 1, 4);
    form->addWidget(dateLabel, 1, 0);
    form->addWidget(date_, 1, 1);
    form->addWidget(sumLabel, 1, 2);
    form->addWidget(amount_, 1, 3);
    form->addWidget(calc_, 1, 4);
    v->addLayout(form);
    v->addWidget(buildButtons());

    // The expense window greys the group while it is being built, before the first show.
    if (!model.accountsEnabled())
        greyAccounts(accounts);

    connect(catSearch_, &QLineEdit::textChanged, this,
            [this](const QString& t) { model_.searchCategory(t); });
    connect(subSearch_, &QLineEdit::textChanged, this,
            [this](const QString& t) { model_.searchSubcategory(t); });
    connect(catGrid_, &TableGrid::titleClicked, this,
            [this](int) { model_.orderCategoriesByName(); });
    connect(subGrid_, &TableGrid::titleClicked, this,
            [this](int) { model_.orderSubcategoriesByName(); });
    // This comes last so that the filter reaches every widget created above, both search fields
    // included.
    watchKeys();
}

void ExpenseEntryDialog::showEvent(QShowEvent* event) {
    EntryDialogBase::showEvent(event);
    // Later shows skip the model call and leave the focus where it was.
    if (shown_)
        return;
    shown_ = true;
    model_.show();
    catSearch_->setFocus();
}

bool ExpenseEntryDialog::eventFilter(QObject* watched, QEvent* event) {
    // Tab in the category search goes on to the subcategory search.
    if (watched == catSearch_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab) {
        subSearch_->setFocus(Qt::TabFocusReason);
        // The Tab is consumed so the usual focus chain does not move as well. Other keys, Enter
        // and Esc included, fall through to the base filter.
        return true;
    }
    return EntryDialogBase::eventFilter(watched, event);
}

bool ExpenseEntryDialog::modelChoose() {
    return model_.choose(ui_);
}

void ExpenseEntryDialog::modelCancel() {
    model_.cancel();
}

} // namespace velmora
