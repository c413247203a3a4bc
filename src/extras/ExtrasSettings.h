#pragma once

#include "book/SettingsBinder.h"

namespace velmora {

class Backups;
class ProgramUpdate;
class Tips;

// The stored options of the backups, the tips of the day and the update
// check. The options page edits the boxes and the interval in the settings
// directly; these take them at start and whenever the user changes them, and
// give back the dates of the last copy and check and the tips' switch.
class ExtrasSettings : public SettingsBinder {
public:
    ExtrasSettings(Backups& backups, Tips& tips, ProgramUpdate& update);

    void restore(const Settings& settings) override;
    void collect(Settings& settings) override;
    void optionsChanged(const Settings& settings) override;

private:
    Backups& backups_;
    Tips& tips_;
    ProgramUpdate& update_;
};

} // namespace velmora
