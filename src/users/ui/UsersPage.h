#pragma once

#include <QWidget>

class QGroupBox;
class QHBoxLayout;
class QToolButton;

namespace velmora {

class Book;
class DbNavigator;
class TableGrid;
class TableModel;
class Ui;
class Users;

// The page "Пользователи/Счета": the users list on the left with its tool
// bar, and on the right the accounts of the user who is current on the left.
class UsersPage : public QWidget {
    Q_OBJECT
public:
    UsersPage(Book& book, Ui& ui, Users& users, QWidget* parent = nullptr);

    // Puts the accounts panel (the group "Счета пользователя: ") on the right.
    void setAccountsPanel(QWidget* panel);
    QWidget* accountsPanel() const { return accounts_; }

    TableGrid* grid() const { return grdUsers_; }
    TableModel* model() const { return model_; }
    DbNavigator* navigator() const { return navigator_; }
    QToolButton* refreshButton() const { return refresh_; }
    QToolButton* searchButton() const { return search_; }
    QToolButton* helpButton() const { return help_; }

signals:
    // The help button: page 4 of the help.
    void helpRequested(int page);

private:
    void run(const std::function<void()>& command);

    Book& book_;
    Ui& ui_;
    Users& users_;
    TableModel* model_ = nullptr;
    TableGrid* grdUsers_ = nullptr;
    DbNavigator* navigator_ = nullptr;
    QToolButton* refresh_ = nullptr;
    QToolButton* search_ = nullptr;
    QToolButton* help_ = nullptr;
    QHBoxLayout* row_ = nullptr;
    QWidget* accounts_ = nullptr;
};

} // namespace velmora
