/*
 * Builds the window's sections by calling each install function once, in a fixed order, with the
 * window's module context and, for two modules, a callback into the window.
 */
#include "shell/ui/Modules.h"

#include "books/ui/BooksModule.h"
#include "credit/ui/CreditModule.h"
#include "extras/ui/ExtrasModule.h"
#include "journal/ui/JournalModule.h"
#include "mail/ui/MailModule.h"
#include "plan/ui/PlanModule.h"
#include "report/ui/ReportModule.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/ShellSettings.h"
#include "transfer/ui/TransferModule.h"
#include "users/ui/UsersModule.h"

namespace velmora {

void installModules(TMainForm& form) {
    // This runs first, so the context's addOptionsGroup already points at the options page when
    // the modules install.
    installShellSettings(form);
    ModuleContext& ctx = form.context();
    // In order: a module finds the services of those above it.
    installUsers(ctx, [&form](QWidget* avatar) { form.addToLeftPanel(avatar); });
    installBooks(ctx);
    installJournals(ctx);
    installPlans(ctx);
    // The credit module can switch the window to section 3 through the same path as a click on
    // that button.
    installCredits(ctx, [&form] { form.LeftPanelClick(3); });
    installMail(ctx);
    installTransfer(ctx);
    installReports(ctx);
    installExtras(ctx);
}

} // namespace velmora
