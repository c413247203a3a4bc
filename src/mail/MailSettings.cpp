/*
 * Copies the four mailbox fields between the settings' AppOptions and the MailBox; restore then
 * calls restored, when it is set, so the shown fields follow.
 */
#include "mail/MailSettings.h"

#include "book/Settings.h"
#include "mail/MailBox.h"

namespace velmora {

void MailSettings::restore(const Settings& settings) {
    const AppOptions& o = settings.options;
    box_.eHost = o.eHost;
    box_.eUser = o.eUser;
    box_.ePWD = o.ePWD;
    box_.ePort = o.ePort;
    if (restored)
        restored();
}

void MailSettings::collect(Settings& settings) {
    AppOptions& o = settings.options;
    o.eHost = box_.eHost;
    o.eUser = box_.eUser;
    o.ePWD = box_.ePWD;
    o.ePort = box_.ePort;
}

} // namespace velmora
