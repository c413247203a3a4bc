#pragma once

#include <QObject>
#include <functional>
#include <memory>

namespace velmora {

class Accounts;
class AccountsPanel;
class Book;
class Categories;
class IncomeItems;
class ListImport;
class ReferencePage;
struct ModuleContext;
class Ui;
class Users;
class UsersPage;

// The reference books and accounts of one main window: the subsystems that
// handle the tables' events, the page "Справочники" and the accounts panel
// of the users page. Lives as long as the window.
class BooksModule : public QObject {
    Q_OBJECT
public:
    BooksModule(Book& book, Ui& ui, QObject* parent = nullptr);
    ~BooksModule() override;

    Categories& categories() { return *categories_; }
    IncomeItems& items() { return *items_; }
    Accounts& accounts() { return *accounts_; }
    ListImport& import() { return *import_; }

    // The widgets, made once, for the window to place.
    ReferencePage* referencePage();
    AccountsPanel* accountsPanel();

    // Puts the accounts panel on the users page: its help button opens help
    // page 4 through `openHelp`, and a scroll of the users list empties the
    // sum over the user's accounts.
    void placeAccountsPanel(UsersPage& page, Users& users, std::function<void(int)> openHelp);

private:
    Book& book_;
    Ui& ui_;
    std::unique_ptr<Categories> categories_;
    std::unique_ptr<IncomeItems> items_;
    std::unique_ptr<Accounts> accounts_;
    std::unique_ptr<ListImport> import_;
    ReferencePage* referencePage_ = nullptr;
    AccountsPanel* accountsPanel_ = nullptr;
};

// Builds the module: the page "Справочники" goes on tsSprv (its help
// button opens help page 5) and, when the users module put its page in
// before, the accounts panel goes on the users page. The module is a child
// of the window; it provides Categories, IncomeItems, Accounts, ListImport
// and the AccountsPanel to the modules after it.
BooksModule* installBooks(ModuleContext& ctx);

} // namespace velmora
