/*
 * Builds the credit subsystem for one main window and wires it into the shared module context. The
 * dialogs, Credits, Loans and Reminders objects are members built from the context; the page and
 * the reminders group are widgets over them that are handed to the shell. The constructor
 * registers hooks, a user-choice listener, two settings binders and the Credits service. The
 * destructor removes each registration before deleting the widgets, so nothing in the context can
 * call into the module once it is gone. PageSync is added after the credits' binder, so on restore
 * the page's boxes read the state that binder just set.
 */
#include "credit/ui/CreditModule.h"

#include "book/Book.h"
#include "book/Settings.h"
#include "book/ShellHooks.h"
#include "book/UserChoice.h"
#include "book/ui/ModuleContext.h"
#include "credit/ShowInfo.h"
#include "credit/ui/CreditPage.h"
#include "credit/ui/RemindersGroup.h"
#include "journal/EntryDialogs.h"
#include "journal/ExpenseJournal.h"

namespace velmora {

// After the credits' own binder: the page's boxes show what was restored.
class CreditModule::PageSync : public SettingsBinder {
public:
    explicit PageSync(CreditModule& module) : module_(module) {}
    // page_ is a QPointer, so it is null once the page widget has been destroyed, and restore then
    // does nothing.
    void restore(const Settings&) override {
        if (module_.page_)
            module_.page_->syncFromCredits();
    }
    // Nothing to write: the credits' own binder saves the state these boxes show.
    void collect(Settings&) override {}

private:
    CreditModule& module_;
};

// Members are built in their declaration order, which this list relies on: dialogs_ exists before
// credits_ receives it, and credits_ exists before settingsBinder_ is bound to it.
CreditModule::CreditModule(ModuleContext& ctx, std::function<void()> showCreditPage,
                           QObject* parent)
    : QObject(parent), ctx_(ctx), showCreditPage_(std::move(showCreditPage)),
      dialogs_(ctx.ui, ctx.window),
      credits_(ctx.book, ctx.ui, dialogs_, ctx.services.find<EntryDialogs>(),
               ctx.services.find<ExpenseJournal>()),
      loans_(ctx.book, ctx.ui, ctx.services.find<EntryDialogs>()), reminders_(ctx.book, ctx.ui),
      settingsBinder_(credits_), pageSync_(std::make_unique<PageSync>(*this)) {
    setObjectName(QStringLiteral("CreditModule"));
    // Only a positive code is copied; zero or a negative code leaves chosenUser as Credits and
    // Loans set it.
    if (const int code = ctx.userChoice.code(); code > 0)
        credits_.chosenUser = loans_.chosenUser = code;
    // Loans takes the code as a plain field, while Credits goes through its setter. The returned
    // id is kept so the destructor can remove the listener.
    choiceListener_ = ctx.userChoice.addListener([this](int code) {
        loans_.chosenUser = code;
        credits_.setChosenUser(code);
        if (page_)
            page_->update();
    });

    // newUserList is optional. Without it the page gets null and builds no user filter.
    QComboBox* users = ctx.newUserList ? ctx.newUserList(nullptr) : nullptr;
    page_ = new CreditPage(ctx.book, ctx.ui, credits_, loans_, users);
    // The help callbacks are captured by value when the module is built. If one is empty, its
    // button does nothing.
    page_->showHelp = [open = ctx.openHelpPage](int n) {
        if (open)
            open(n);
    };
    page_->showLoanHelp = [open = ctx.openHelpTopic] {
        if (open)
            open(QStringLiteral("3.htm#dolg"));
    };
    ctx.setPageContent(QStringLiteral("tsCredit"), page_);

    remindersGroup_ = new RemindersGroup(ctx.book, ctx.ui, reminders_);
    remindersGroup_->showHelp = [open = ctx.openHelpPage] {
        if (open)
            open(7);
    };
    if (ctx.addOptionsGroup)
        ctx.addOptionsGroup(remindersGroup_);

    // These hooks capture `this`, which is why the destructor resets them to null.
    ctx.hooks.showReminders = [this] { showReminders(); };
    // The boxes' own click handlers, as the settings restore them.
    ctx.settings.hooks.cbNoCreditClick = [this] {
        credits_.setNoCredit(ctx_.settings.options.cbNoCredit);
    };
    ctx.settings.hooks.cbAllCreditClick = [this] {
        credits_.setAllCredit(ctx_.settings.options.cbAllCredit);
    };
    // PageSync is added second because its restore reads the credits' state that settingsBinder_
    // restores.
    ctx.settings.addBinder(settingsBinder_);
    ctx.settings.addBinder(*pageSync_);
    ctx.services.provide<Credits>(credits_);
}

CreditModule::~CreditModule() {
    ctx_.settings.removeBinder(settingsBinder_);
    ctx_.settings.removeBinder(*pageSync_);
    ctx_.settings.hooks.cbNoCreditClick = nullptr;
    ctx_.settings.hooks.cbAllCreditClick = nullptr;
    ctx_.hooks.showReminders = nullptr;
    ctx_.userChoice.removeListener(choiceListener_);
    // The widgets refer to the subsystem objects: they go first when still there.
    delete page_.data();
    delete remindersGroup_.data();
}

// Runs the reminders with the "cbShowTrue" option and the callback that opens the credit page. The
// page is then repainted with whatever the run left in the tables.
void CreditModule::showReminders() {
    ShowInfoRun(ctx_.book, ctx_.ui, ctx_.settings.options.cbShowTrue, showCreditPage_);
    if (page_) {
        page_->update();
    }
}

CreditModule* installCredits(ModuleContext& ctx, std::function<void()> showCreditPage) {
    // The module's parent is the main window, so Qt deletes the module together with that window.
    return new CreditModule(ctx, std::move(showCreditPage), ctx.window);
}

} // namespace velmora
