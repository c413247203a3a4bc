/*
 * Copies the stored options between the settings and the backups, tips and update-check objects.
 * restore hands everything over at start, optionsChanged passes only what the options page edits,
 * and collect writes back the dates and the tips' switch.
 */
#include "extras/ExtrasSettings.h"

#include "book/Settings.h"
#include "extras/Backup.h"
#include "extras/Tips.h"
#include "extras/Update.h"

namespace velmora {

ExtrasSettings::ExtrasSettings(Backups& backups, Tips& tips, ProgramUpdate& update)
    : backups_(backups), tips_(tips), update_(update) {}

void ExtrasSettings::restore(const Settings& settings) {
    const AppOptions& o = settings.options;
    optionsChanged(settings);
    // An invalid stored date leaves the backups' own lastBackupDate in place.
    if (o.lastBackupDate.isValid())
        backups_.lastBackupDate = o.lastBackupDate;
    tips_.IsSovetShow = o.IsSovetShow;
    update_.LastUpdateDate = o.LastUpdateDate;
    update_.serverAddress = settings.ini.updateServer;
}

void ExtrasSettings::collect(Settings& settings) {
    AppOptions& o = settings.options;
    o.lastBackupDate = backups_.lastBackupDate;
    o.IsSovetShow = tips_.IsSovetShow;
    o.LastUpdateDate = update_.LastUpdateDate;
}

void ExtrasSettings::optionsChanged(const Settings& settings) {
    const AppOptions& o = settings.options;
    backups_.cbRCopy = o.cbRCopy;
    backups_.seRCopy = o.seRCopy;
    update_.cbCheckUpdate = o.cbCheckUpdate;
}

} // namespace velmora
