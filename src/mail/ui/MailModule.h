#pragma once

#include "mail/MailBox.h"
#include "mail/MailEntries.h"
#include "mail/MailSettings.h"
#include "mail/ui/MailOptionsGroup.h"
#include "mail/ui/QtMailProgress.h"

#include <QObject>
#include <QPointer>

namespace velmora {

struct ModuleContext;

// Entries by mail in one main window: the group on the options page, the
// progress panel and the poll. Lives as long as the window.
class MailModule : public QObject {
    Q_OBJECT
public:
    MailModule(ModuleContext& ctx, QObject* parent);
    ~MailModule() override;

    MailBox& box() { return box_; }
    MailEntries& entries() { return entries_; }
    MailOptionsGroup* group() const { return group_; }
    QtMailProgress& progress() { return progress_; }

private:
    ModuleContext& ctx_;
    QPointer<MailOptionsGroup> group_;
    QtMailProgress progress_;
    MailEntries entries_;
    MailBox box_;
    MailSettings settings_;
};

// Puts the mail group on the options page; uses the journals (and their
// entry dialogs) of the modules installed before it.
MailModule* installMail(ModuleContext& ctx);

} // namespace velmora
