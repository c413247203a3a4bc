/*
 * Builds the users page. On the left, a group holds the navigator, the tool buttons and a
 * two-column grid over tbUsers; on the right sits the accounts panel, stretched 2:5 against the
 * left. The tool buttons and column-title clicks call into Users through run, which swallows Abort
 * and shows TableError messages. The right side starts as an empty group until setAccountsPanel
 * swaps in the real panel.
 */
#include "users/ui/UsersPage.h"

#include "book/Book.h"
#include "book/Ui.h"
#include "users/Users.h"
#include "book/ui/Hints.h"
#include "store/ui/DbNavigator.h"
#include "store/ui/TableGrid.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

// Each button gets the hint both as its hint and as its accessible name, so a screen reader says
// the hint rather than short text such as "<->".
QToolButton* toolButton(const QString& text, const QString& hint, const char* name,
                        QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    setHint(b, hint);
    b->setAccessibleName(hint);
    return b;
}

} // namespace

UsersPage::UsersPage(Book& book, Ui& ui, Users& users, QWidget* parent)
    : QWidget(parent), book_(book), ui_(ui), users_(users) {
    setObjectName(QStringLiteral("pUsers"));
    setAccessibleName(QStringLiteral("Пользователи/Счета"));

    auto* usersBox = new QGroupBox(QStringLiteral("Пользователи: "), this);
    usersBox->setAccessibleName(QStringLiteral("Пользователи"));
    // Column 0 is Code, titled "№" and right-aligned; column 1 is Name, titled "Имя". The
    // titleClicked handler below relies on this order.
    model_ = new TableModel(
        book_.tbUsers,
        {{QStringLiteral("Code"), QStringLiteral("№"), true, Qt::AlignRight | Qt::AlignVCenter},
         {QStringLiteral("Name"), QStringLiteral("Имя")}},
        this);
    grdUsers_ = new TableGrid(model_, usersBox);
    grdUsers_->setObjectName(QStringLiteral("grdUsers"));
    grdUsers_->setAccessibleName(QStringLiteral("grdUsers"));
    // Widths follow the same order: 40 for Code and 180 for Name.
    grdUsers_->setColumnWidths({40, 180});

    // The delete asks its own question (what goes with the user), not "Удалить запись?".
    navigator_ = new DbNavigator(book_.tbUsers, &ui_, usersBox);
    navigator_->setObjectName(QStringLiteral("navUsers"));
    navigator_->setConfirmDelete(false);
    refresh_ =
        toolButton(QStringLiteral("<->"), QStringLiteral("Обновить"), "sbUsersRefresh", usersBox);
    search_ =
        toolButton(QStringLiteral("Поиск"), QStringLiteral("Поиск"), "sbUsersSearch", usersBox);
    help_ = toolButton(QStringLiteral("?"), QStringLiteral("Справка по данному разделу"),
                       "sbUsersHelp", usersBox);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(2);
    bar->addWidget(navigator_);
    bar->addWidget(refresh_);
    bar->addWidget(search_);
    bar->addWidget(help_);
    bar->addStretch();
    auto* left = new QVBoxLayout(usersBox);
    left->addLayout(bar);
    left->addWidget(grdUsers_);

    // Until the accounts panel is put in, an empty group holds its place.
    auto* placeholder = new QGroupBox(QStringLiteral("Счета пользователя: "), this);
    placeholder->setAccessibleName(QStringLiteral("Счета пользователя"));
    accounts_ = placeholder;

    row_ = new QHBoxLayout(this);
    row_->addWidget(usersBox, 2);
    row_->addWidget(accounts_, 5);

    connect(refresh_, &QToolButton::clicked, this, [this] { run([this] { users_.refresh(); }); });
    connect(search_, &QToolButton::clicked, this, [this] { run([this] { users_.search(); }); });
    connect(help_, &QToolButton::clicked, this, [this] { emit helpRequested(Users::HelpPage); });
    connect(grdUsers_, &TableGrid::titleClicked, this, [this](int column) {
        // Any column other than 0 orders by Name.
        const QString field = column == 0 ? QStringLiteral("Code") : QStringLiteral("Name");
        run([this, field] { users_.orderBy(field); });
    });
}

void UsersPage::run(const std::function<void()>& command) {
    // Abort ends a command silently and a TableError is shown with its message; any other
    // exception passes to the caller.
    try {
        command();
    } catch (const Abort&) {
    } catch (const TableError& e) {
        RunMsg(ui_, e.message(), QStringLiteral("Ошибка"));
    }
}

void UsersPage::setAccountsPanel(QWidget* panel) {
    // A null panel, or the panel already shown, changes nothing.
    if (!panel || panel == accounts_)
        return;
    // replaceWidget returns the layout item that held the old widget, or null when that widget is
    // not in row_. Deleting the item and then the old widget removes both.
    delete row_->replaceWidget(accounts_, panel); // the old widget's item is ours now
    delete accounts_;
    accounts_ = panel;
    // The page becomes the panel's parent, so the panel is deleted with the page. show is needed
    // because reparenting hides a widget.
    panel->setParent(this);
    panel->show();
}

} // namespace velmora
