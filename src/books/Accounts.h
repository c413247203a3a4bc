#pragma once

#include "book/InstalledHandlers.h"
#include "store/Money.h"

#include <QString>
#include <optional>

namespace velmora {

class Book;
class Table;
class Ui;

// The users' accounts (tbCounts) and their balances: new-account defaults,
// the one default account per user, the delete with its cascade through
// the journals, the inactive flags kept in nac.adb, and the commands of
// the accounts grid.
class Accounts {
public:
    Accounts(Book& book, Ui& ui);
    ~Accounts();
    Accounts(const Accounts&) = delete;
    Accounts& operator=(const Accounts&) = delete;

    enum class Order { Name, Unit, SumAscending, SumDescending, Code };
    // The context menu's "Сортировка" items.
    void order(Order order);
    // A click on a column title: 0 "Название", 1 "Ед.изм.", 2 "Остаток".
    void titleClicked(int column);
    void search();
    void refresh();

    // The check boxes under the grid, bound to the current account.
    bool isDefault() const;
    void setDefault(bool on);
    bool isInactive() const;
    void setInactive(bool on);
    // The rate edit: the text as typed; false when it is not a number.
    bool setRateText(const QString& text);

    // The accounts list shows the current user's accounts: "user=" + code.
    void filterForCurrentUser();

    // The inactive flags: applied from book.accountFlagLines at start, and
    // rebuilt into it before an expense is entered and at close.
    void SetNACount();
    void PrepareNACount();

    // The sum over the current user's accounts in the base currency (each
    // balance times its rate, an empty or zero rate read as 1), filled on
    // request; nothing when no user is current or the sum is past what
    // money can hold.
    std::optional<Money> userTotal() const;

    // How a row of the grid is drawn (a physical row of tbCounts).
    struct RowLook {
        bool bold = false;   // the user's default account
        bool silver = false; // inactive: text RGB(192, 192, 192)
    };
    RowLook rowLook(size_t row) const;

    static const QString deleteQuestion;

private:
    void newAccount(Table& t);
    void mainChanged(bool on);
    void beforeDelete(Table& t);
    void afterDelete();
    std::optional<int> currentUser() const;

    Book& book_;
    Ui& ui_;
    bool mainRuleRunning_ = false;
    InstalledHandlers handlers_;
};

} // namespace velmora
