#pragma once

#include <QObject>
#include <memory>

namespace velmora {

class QtTransferDialogs;
class Settings;
class TransferSettings;
class Transfers;
struct ModuleContext;

// Transfers between accounts and the rate update on the accounts panel:
// the button and menu items "Перевод между счетами" and "История
// переводов", the rate button beside the account's rate, and the server of
// the rates service kept in velmora.ini. Lives as long as the window.
class TransferModule : public QObject {
    Q_OBJECT
public:
    explicit TransferModule(ModuleContext& ctx);
    ~TransferModule() override;

    Transfers& transfers() { return *transfers_; }

private:
    Settings& settings_;
    std::unique_ptr<QtTransferDialogs> dialogs_;
    std::unique_ptr<Transfers> transfers_;
    std::unique_ptr<TransferSettings> binder_;
};

// Builds the module under ctx.window and puts its commands on the accounts
// panel when the books module provided one.
TransferModule* installTransfer(ModuleContext& ctx);

} // namespace velmora
