#pragma once

#include "extras/Backup.h"
#include "extras/ExtrasSettings.h"
#include "extras/Tips.h"
#include "extras/Update.h"
#include "extras/WebClient.h"
#include "extras/ui/TipsDialog.h"

#include <QGroupBox>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QPushButton;
class QToolButton;

namespace velmora {

struct ModuleContext;

// The backups, the tips of the day and the update check of one main window:
// the due copy and the tip at start, the monthly check a second later, the
// buttons on the options page and "Показать совет" of the expense page.
class ExtrasModule : public QObject {
    Q_OBJECT
    ModuleContext& ctx_;
    QtWebClient qtWeb_; // before `update`, which holds on to it

public:
    // `web` replaces the network client (tests); null: the real one.
    ExtrasModule(ModuleContext& ctx, QObject* parent, WebClient* web = nullptr);
    ~ExtrasModule() override;

    Backups backups;
    Tips tips;
    ProgramUpdate update;
    // tUpdate: started by the settings when the monthly check is on; fires once.
    QTimer tUpdate;

    TipsDialog* dlgSovet() const { return dlgSovet_; }
    QGroupBox* optionsGroup() const { return group_; }
    QPushButton* backupNowButton() const { return bRCopyNow_; }
    QPushButton* openCopiesButton() const { return bOpenRCopy_; }
    QToolButton* checkUpdateButton() const { return SpeedButton20_; }

    // "Показать совет".
    void showTipOnRequest();

private:
    QGroupBox* makeOptionsGroup();

    ExtrasSettings binder_;
    QPointer<TipsDialog> dlgSovet_;
    QPointer<QGroupBox> group_;
    QPushButton* bRCopyNow_ = nullptr;
    QPushButton* bOpenRCopy_ = nullptr;
    QToolButton* SpeedButton20_ = nullptr;
};

// Builds the module: its group on the options page, its start hooks, the
// tips button of the expense page when the journals are there.
ExtrasModule* installExtras(ModuleContext& ctx);

} // namespace velmora
