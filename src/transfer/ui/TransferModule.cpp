/*
 * Wires the transfer feature into a main window. The constructor builds the dialogs, then
 * Transfers on top of them, then the settings binder on top of Transfers, and registers the binder
 * with the settings; the destructor unregisters it. installTransfer publishes Transfers as a
 * service. When an AccountsPanel service exists, it also adds the transfer button, the transfer
 * and history menu items and the rate button, all calling into the same Transfers object.
 */
#include "transfer/ui/TransferModule.h"

#include "book/Settings.h"
#include "book/ui/ModuleContext.h"
#include "books/ui/AccountsPanel.h"
#include "transfer/TransferSettings.h"
#include "transfer/Transfers.h"
#include "transfer/ui/QtTransferDialogs.h"

#include <QAction>
#include <QToolButton>

namespace velmora {

namespace {

const QString transferText = QStringLiteral("Перевод между счетами");
const QString historyText = QStringLiteral("История переводов");
const QString rateHint = QStringLiteral("Обновить курс|Обновить курс через интернет");

} // namespace

// Member order matters: dialogs_, transfers_ and binder_ each take a reference to the one built
// before it. They are declared and built in that order and destroyed in reverse, so binder_ goes
// first.
TransferModule::TransferModule(ModuleContext& ctx)
    : QObject(ctx.window), settings_(ctx.settings),
      dialogs_(std::make_unique<QtTransferDialogs>(ctx.ui, ctx.window)),
      transfers_(std::make_unique<Transfers>(ctx.book, ctx.ui, *dialogs_)),
      binder_(std::make_unique<TransferSettings>(*transfers_)) {
    setObjectName(QStringLiteral("TransferModule"));
    settings_.addBinder(*binder_);
}

// The destructor body runs before the members are destroyed, so the settings drop the binder while
// it still exists.
TransferModule::~TransferModule() {
    settings_.removeBinder(*binder_);
}

TransferModule* installTransfer(ModuleContext& ctx) {
    // The module is parented to ctx.window, which owns and deletes it.
    auto* module = new TransferModule(ctx);
    ctx.services.provide<Transfers>(module->transfers());
    AccountsPanel* panel = ctx.services.find<AccountsPanel>();
    if (!panel)
        return module;
    Transfers* transfers = &module->transfers();
    // The button and the menu item share one lambda. The module is the connection context, so
    // these connections end when the module is destroyed.
    auto transfer = [transfers] { transfers->transfer(); };
    QToolButton* button = panel->addCommandButton(transferText, transferText);
    button->setObjectName(QStringLiteral("sbCountOff"));
    QObject::connect(button, &QToolButton::clicked, module, transfer);
    QAction* transferItem = panel->addMenuCommand(transferText);
    transferItem->setObjectName(QStringLiteral("mnCountOff"));
    QObject::connect(transferItem, &QAction::triggered, module, transfer);
    QAction* historyItem = panel->addMenuCommand(historyText);
    historyItem->setObjectName(QStringLiteral("mnOutHistory"));
    QObject::connect(historyItem, &QAction::triggered, module,
                     [transfers] { transfers->history(); });
    QToolButton* rate = panel->addRateButton(rateHint);
    rate->setObjectName(QStringLiteral("sbUpdateVal"));
    QObject::connect(rate, &QToolButton::clicked, module, [transfers] { transfers->updateRate(); });
    return module;
}

} // namespace velmora
