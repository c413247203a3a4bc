/*
 * Builds the monthly reminders group of the options page over the book's tbShow table. A grid uses
 * a yes/no delegate for "Активно", and a context menu holds "Показать в этом месяце". A navigator
 * and refresh, search and help buttons complete it. Commands go through run, which drops Abort and
 * reports a TableError as a message. Unlike the credit page, run does not repaint afterwards.
 */
#include "credit/ui/RemindersGroup.h"

#include "book/Book.h"
#include "book/Ui.h"
#include "book/ui/Hints.h"
#include "books/ui/BookGrid.h"
#include "credit/Reminders.h"
#include "store/ui/DbNavigator.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QMenu>
#include <QStyledItemDelegate>
#include <QToolButton>

namespace velmora {

namespace {

// "Активно" is picked from the two words it takes.
class YesNoDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        // The combo box offers exactly the two words that the column shows.
        auto* box = new QComboBox(parent);
        box->addItems({QStringLiteral("Да"), QStringLiteral("Нет")});
        box->setAccessibleName(QStringLiteral("Активно"));
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* box = static_cast<QComboBox*>(editor);
        // Only "Нет" selects the second item. Any other text, including an empty cell, selects
        // "Да".
        box->setCurrentIndex(index.data(Qt::DisplayRole).toString() == QStringLiteral("Нет") ? 1 : 0);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        // The chosen word is written as text with EditRole, and the model decides how to store it.
        model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
    }
};

} // namespace

RemindersGroup::RemindersGroup(Book& book, Ui& ui, Reminders& reminders, QWidget* parent)
    : QGroupBox(QStringLiteral("Ежемесячные напоминания: "), parent), ui_(ui), reminders_(reminders) {
    setObjectName(QStringLiteral("gbShow"));
    setAccessibleName(QStringLiteral("Ежемесячные напоминания:"));
    auto* model = new TableModel(book.tbShow,
                                 {{QStringLiteral("Active"), QStringLiteral("Активно")},
                                  {QStringLiteral("Message"), QStringLiteral("Сообщение")},
                                  {QStringLiteral("DayOfMonth"), QStringLiteral("День месяца"),
                                   false, Qt::AlignRight | Qt::AlignVCenter}},
                                 this);
    // This grid keeps the default highlight, unlike the credit page's grids, which draw their own
    // selection.
    grdShow_ = new BookGrid(model, BookGrid::Highlight::Default, this);
    grdShow_->setObjectName(QStringLiteral("grdShow"));
    grdShow_->setAccessibleName(QStringLiteral("Ежемесячные напоминания"));
    grdShow_->setItemDelegateForColumn(0, new YesNoDelegate(grdShow_));
    grdShow_->setColumnWidths({70, 420, 90});
    // The message column takes whatever width the other two leave.
    grdShow_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grdShow_->setMinimumHeight(140);
    connect(grdShow_, &TableGrid::titleClicked, this,
            [this](int column) { run([&] { reminders_.order(column); }); });

    // The menu is parented to the grid, so it is deleted with it.
    menu_ = new QMenu(grdShow_);
    menu_->setObjectName(QStringLiteral("pmShow"));
    QAction* again = menu_->addAction(QStringLiteral("Показать в этом месяце"));
    again->setObjectName(QStringLiteral("mnShowAgain"));
    again->setStatusTip(QStringLiteral("Если вы изменили день напоминания, то нажмите на этот пункт"));
    connect(again, &QAction::triggered, this, [this] { run([this] { reminders_.showThisMonth(); }); });
    grdShow_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The click position is in viewport coordinates and is mapped to global ones for the popup.
    connect(grdShow_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { menu_->popup(grdShow_->viewport()->mapToGlobal(pos)); });

    auto* nav = new DbNavigator(book.tbShow, &ui, this);
    nav->setObjectName(QStringLiteral("dbnShow"));
    nav->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // Insert and Delete run the Reminders commands instead of the navigator's defaults.
    nav->setAction(DbNavigator::Insert, [this] { reminders_.add(); });
    nav->setAction(DbNavigator::Delete, [this] { reminders_.deleteCurrent(); });
    auto* refresh = makeRefreshButton(this);
    auto* search = makeSearchButton(this);
    auto* help = makeHelpButton(this);
    connect(refresh, &QToolButton::clicked, this, [this] { run([this] { reminders_.refresh(); }); });
    connect(search, &QToolButton::clicked, this, [this] { run([this] { reminders_.search(); }); });
    connect(help, &QToolButton::clicked, this, [this] {
        if (showHelp)
            showHelp();
    });
    layOutList(this, {nav, refresh, search, help}, nullptr, grdShow_);
}

// A TableError is shown under the title "Ошибка", while Abort ends the command silently.
void RemindersGroup::run(const std::function<void()>& command) {
    try {
        command();
    } catch (const Abort&) {
    } catch (const TableError& e) {
        RunMsg(ui_, e.message(), QStringLiteral("Ошибка"));
    }
}

} // namespace velmora
