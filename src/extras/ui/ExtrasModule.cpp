/*
 * Wires the backups, the tips and the update check into one main window through ModuleContext. The
 * constructor makes the tips window, binds the settings, installs the hooks that the shell and the
 * settings call, and adds an options group with three buttons. The update timer fires once, a
 * second after the settings start it, and runs CheckUpdate. The destructor removes every hook and
 * the binder before the objects they point to are destroyed, and it deletes the tips window and
 * the group, which live under other widgets.
 */
#include "extras/ui/ExtrasModule.h"

#include "book/Settings.h"
#include "book/ShellHooks.h"
#include "book/ui/Hints.h"
#include "book/ui/ModuleContext.h"
#include "extras/ui/TipsDialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

namespace velmora {

ExtrasModule::ExtrasModule(ModuleContext& ctx, QObject* parent, WebClient* web)
    : QObject(parent), ctx_(ctx), backups(ctx.book, ctx.ui), tips(ctx.book),
      update(ctx.book, ctx.ui, web ? *web : qtWeb_), binder_(backups, tips, update) {
    setObjectName(QStringLiteral("ExtrasModule"));
    // Made once, with the main window as parent, and reused for every tip.
    dlgSovet_ = new TipsDialog(tips, ctx.ui, ctx.window);

    // One-shot and one second long: each start runs the check once.
    tUpdate.setSingleShot(true);
    tUpdate.setInterval(1000);
    connect(&tUpdate, &QTimer::timeout, this, [this] { update.CheckUpdate(); });
    // Closes the window the normal way, and only while the window still exists.
    update.closeProgram = [this] {
        if (ctx_.window)
            ctx_.window->close();
    };

    ctx.settings.addBinder(binder_);
    // The settings start the timer; the module only runs the check when it fires.
    ctx.settings.hooks.startUpdateTimer = [this] { tUpdate.start(); };
    ctx.hooks.makeDueBackup = [this] { backups.makeDueBackup(); };
    // The QPointer guard skips the tip once the dialog has been destroyed, for example together
    // with its parent window.
    ctx.hooks.showTipOfDay = [this] {
        if (dlgSovet_)
            tips.showAtStart(*dlgSovet_);
    };
    ctx.hooks.showTipOnRequest = [this] { showTipOnRequest(); };

    group_ = makeOptionsGroup();
    if (ctx.addOptionsGroup)
        ctx.addOptionsGroup(group_);
}

ExtrasModule::~ExtrasModule() {
    ctx_.settings.removeBinder(binder_);
    ctx_.settings.hooks.startUpdateTimer = nullptr;
    ctx_.hooks.makeDueBackup = nullptr;
    ctx_.hooks.showTipOfDay = nullptr;
    ctx_.hooks.showTipOnRequest = nullptr;
    // The dialog and the group refer to the tips and the module.
    delete dlgSovet_.data();
    delete group_.data();
}

void ExtrasModule::showTipOnRequest() {
    if (dlgSovet_)
        tips.showOnRequest(*dlgSovet_);
}

QGroupBox* ExtrasModule::makeOptionsGroup() {
    // Made without a parent. It gets one when ctx.addOptionsGroup puts it on the page, and the
    // destructor deletes it either way.
    auto* group = new QGroupBox(QStringLiteral("Резервные копии и обновление"));
    group->setObjectName(QStringLiteral("gbExtras"));
    group->setAccessibleName(group->title());

    bRCopyNow_ = new QPushButton(QStringLiteral("Создать резервную копию сейчас!"), group);
    bRCopyNow_->setObjectName(QStringLiteral("bRCopyNow"));
    bRCopyNow_->setAccessibleName(bRCopyNow_->text());
    connect(bRCopyNow_, &QPushButton::clicked, this, [this] { backups.makeBackupNow(); });

    bOpenRCopy_ = new QPushButton(QStringLiteral("Открыть папку с копиями"), group);
    bOpenRCopy_->setObjectName(QStringLiteral("bOpenRCopy"));
    bOpenRCopy_->setAccessibleName(bOpenRCopy_->text());
    connect(bOpenRCopy_, &QPushButton::clicked, this, [this] { backups.openCopiesFolder(); });

    SpeedButton20_ = new QToolButton(group);
    SpeedButton20_->setObjectName(QStringLiteral("SpeedButton20"));
    SpeedButton20_->setIcon(group->style()->standardIcon(QStyle::SP_BrowserReload));
    SpeedButton20_->setText(QStringLiteral("Проверить обновление сейчас"));
    SpeedButton20_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setHint(SpeedButton20_, QStringLiteral("Проверить обновление сейчас"));
    SpeedButton20_->setAccessibleName(QStringLiteral("Проверить обновление сейчас"));
    connect(SpeedButton20_, &QToolButton::clicked, this, [this] { update.checkNow(); });

    auto* copies = new QHBoxLayout;
    copies->addWidget(bRCopyNow_);
    copies->addWidget(bOpenRCopy_);
    copies->addStretch();
    auto* checks = new QHBoxLayout;
    checks->addWidget(SpeedButton20_);
    checks->addStretch();
    auto* layout = new QVBoxLayout(group);
    layout->addLayout(copies);
    layout->addLayout(checks);
    group->setMaximumWidth(560);
    return group;
}

ExtrasModule* installExtras(ModuleContext& ctx) {
    // The main window owns the module as its QObject parent.
    return new ExtrasModule(ctx, ctx.window);
}

} // namespace velmora
