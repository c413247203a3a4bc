/*
 * Builds and owns the reference-book subsystems of one window and hands their widgets and services
 * to the other modules. The constructor creates Categories, IncomeItems, Accounts and ListImport.
 * The two widgets are made on first request, and the destroyed signal clears their pointers.
 * installBooks places the page, attaches the accounts panel when the users module is present, sets
 * the start hook and then publishes the services.
 */
#include "books/ui/BooksModule.h"

#include "users/Users.h"
#include "book/ShellHooks.h"
#include "book/ui/ModuleContext.h"
#include "books/SubcategoryRepair.h"
#include "users/ui/UsersPage.h"
#include "books/Accounts.h"
#include "books/Categories.h"
#include "books/IncomeItems.h"
#include "books/ListImport.h"
#include "books/ui/AccountsPanel.h"
#include "books/ui/ReferencePage.h"

#include <QPointer>

namespace velmora {

// ListImport gets *categories_, so categories_ must be declared before import_ in the class for it
// to exist at this point.
BooksModule::BooksModule(Book& book, Ui& ui, QObject* parent)
    : QObject(parent), book_(book), ui_(ui), categories_(std::make_unique<Categories>(book, ui)),
      items_(std::make_unique<IncomeItems>(book, ui)),
      accounts_(std::make_unique<Accounts>(book, ui)),
      import_(std::make_unique<ListImport>(book, ui, *categories_)) {
    setObjectName(QStringLiteral("BooksModule"));
}

BooksModule::~BooksModule() {
    // The widgets refer to the subsystems: they go first.
    delete referencePage_;
    delete accountsPanel_;
}

ReferencePage* BooksModule::referencePage() {
    if (!referencePage_) {
        referencePage_ = new ReferencePage(book_, ui_, *categories_, *items_, *import_);
        // Clearing the pointer when the page is destroyed elsewhere keeps the destructor from
        // deleting it twice and lets a later call build a new one.
        connect(referencePage_, &QObject::destroyed, this, [this] { referencePage_ = nullptr; });
    }
    return referencePage_;
}

AccountsPanel* BooksModule::accountsPanel() {
    if (!accountsPanel_) {
        accountsPanel_ = new AccountsPanel(book_, ui_, *accounts_);
        connect(accountsPanel_, &QObject::destroyed, this, [this] { accountsPanel_ = nullptr; });
    }
    return accountsPanel_;
}

void BooksModule::placeAccountsPanel(UsersPage& page, Users& users,
                                     std::function<void(int)> openHelp) {
    AccountsPanel* panel = accountsPanel();
    page.setAccountsPanel(panel);
    // An empty openHelp is allowed; the help button then does nothing.
    connect(panel, &AccountsPanel::helpRequested, this, [openHelp = std::move(openHelp)](int n) {
        if (openHelp)
            openHelp(n);
    });
    // Users keeps this callback and may outlive the module; through the QPointer the callback does
    // nothing once the module is gone, and it also does nothing once the panel is gone.
    users.clearAccountsSum = [module = QPointer<BooksModule>(this)] {
        if (module && module->accountsPanel_)
            module->accountsPanel_->clearUserTotal();
    };
}

BooksModule* installBooks(ModuleContext& ctx) {
    auto* module = new BooksModule(ctx.book, ctx.ui, ctx.window);
    ReferencePage* page = module->referencePage();
    QObject::connect(page, &ReferencePage::helpRequested, module,
                     [open = ctx.openHelpPage](int n) { open(n); });
    ctx.setPageContent(QStringLiteral("tsSprv"), page);
    // Either lookup is null when the users module was not installed earlier. The panel is then not
    // placed, but it is still created and provided below.
    UsersPage* usersPage = ctx.services.find<UsersPage>();
    Users* users = ctx.services.find<Users>();
    if (usersPage && users)
        module->placeAccountsPanel(*usersPage, *users, ctx.openHelpPage);
    // The start repairs the subcategories after the settings are applied.
    ctx.hooks.repairSubcategories = [&book = ctx.book] { repairSubcategories(book); };
    ctx.services.provide<Categories>(module->categories());
    ctx.services.provide<IncomeItems>(module->items());
    ctx.services.provide<Accounts>(module->accounts());
    ctx.services.provide<ListImport>(module->import());
    ctx.services.provide<AccountsPanel>(*module->accountsPanel());
    return module;
}

} // namespace velmora
