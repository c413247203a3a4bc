/*
 * Builds the mail feature of one window. Its members are made in declaration order: progress
 * panel, entries holding the journals found among the services, box with progress and entries, and
 * settings bound to the box. The settings are restored before the options group exists, so the
 * group's first showFields() already shows the restored values. The group's callbacks start the
 * poll and open help page 6. The destructor unregisters the settings binder, drops the restored
 * callback, and deletes the group only when nobody parented it.
 */
#include "mail/ui/MailModule.h"

#include "book/Settings.h"
#include "book/ui/ModuleContext.h"
#include "journal/ExpenseJournal.h"
#include "journal/IncomeJournal.h"
#include "mail/ui/MailOptionsGroup.h"

namespace velmora {

MailModule::MailModule(ModuleContext& ctx, QObject* parent)
    : QObject(parent), ctx_(ctx), group_(nullptr), progress_(ctx.window, nullptr),
      entries_(ctx.book, ctx.ui), box_(ctx.book, ctx.ui, progress_, &entries_), settings_(box_) {
    setObjectName(QStringLiteral("MailModule"));
    entries_.expenses = ctx.services.find<ExpenseJournal>();
    entries_.incomes = ctx.services.find<IncomeJournal>();
    // Until the settings are read the fields show the defaults.
    settings_.restore(ctx.settings);

    group_ = new MailOptionsGroup(box_);
    group_->start = [this] { box_.RunMailProcess(); };
    group_->help = [open = ctx.openHelpPage] {
        if (open)
            open(6);
    };
    settings_.restored = [this] {
        if (group_)
            group_->showFields();
    };
    if (ctx.addOptionsGroup)
        ctx.addOptionsGroup(group_);
    else
        group_->setParent(ctx.window);
    ctx.settings.addBinder(settings_);
}

MailModule::~MailModule() {
    ctx_.settings.removeBinder(settings_);
    settings_.restored = nullptr;
    // A parented group is deleted by its parent; the QPointer is null if it is already gone.
    if (group_ && !group_->parent())
        delete group_.data();
}

MailModule* installMail(ModuleContext& ctx) {
    return new MailModule(ctx, ctx.window);
}

} // namespace velmora
