#pragma once

#include <QGroupBox>
#include <functional>

class QAction;
class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QMenu;
class QToolButton;

namespace velmora {

class Accounts;
class Book;
class BookGrid;
class DbNavigator;
class TableModel;
class Ui;

// The group "Счета пользователя: " of the users page: the current user's
// accounts with their navigator, refresh, search and help, the check boxes
// "Счет по умолчанию" and "Не активен", the rate of the current account,
// and the sum over the user's accounts, filled on request.
class AccountsPanel : public QGroupBox {
    Q_OBJECT
public:
    AccountsPanel(Book& book, Ui& ui, Accounts& accounts, QWidget* parent = nullptr);
    ~AccountsPanel() override;

    BookGrid* grid() const { return grdCounts_; }
    QMenu* contextMenu() const { return menu_; }
    QCheckBox* defaultBox() const { return cbMain_; }
    QCheckBox* inactiveBox() const { return cbNA_; }
    QLineEdit* rateEdit() const { return eKurs_; }
    QLineEdit* totalEdit() const { return eSumCounts_; }

    // Commands of other modules on the panel: a text button right under the
    // grid at the right, an item of the context menu above "Сортировка" (in
    // the order added), a small icon button right of the rate.
    QToolButton* addCommandButton(const QString& text, const QString& hint);
    QAction* addMenuCommand(const QString& text);
    QToolButton* addRateButton(const QString& hint);

public slots:
    // The users list moved to another user: the sum is emptied.
    void clearUserTotal();
    // Fills the sum field.
    void showUserTotal();

signals:
    // A help button: page 4 of the help.
    void helpRequested(int page);

private:
    void followAccount();
    void commitRate();
    void run(const std::function<void()>& command);

    Book& book_;
    Ui& ui_;
    Accounts& accounts_;
    TableModel* model_ = nullptr;
    BookGrid* grdCounts_ = nullptr;
    QMenu* menu_ = nullptr;
    QCheckBox* cbMain_ = nullptr;
    QCheckBox* cbNA_ = nullptr;
    QLineEdit* eKurs_ = nullptr;
    QLineEdit* eSumCounts_ = nullptr;
    QAction* sortItem_ = nullptr;
    QGridLayout* below_ = nullptr;
    QHBoxLayout* commands_ = nullptr;
    int listener_ = 0;
};

} // namespace velmora
