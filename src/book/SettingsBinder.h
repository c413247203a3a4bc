#pragma once

namespace velmora {

class Settings;

// A subsystem's stored options: the subsystem takes its values from the
// settings rows and velmora.ini after they are read at start, and puts its
// state back before they are written at close. Registered with
// Settings::addBinder; the settings store does not own it.
class SettingsBinder {
public:
    virtual ~SettingsBinder() = default;
    virtual void restore(const Settings& settings) = 0;
    virtual void collect(Settings& settings) = 0;
    // The user changed an option on the options page (the options already hold it).
    virtual void optionsChanged(const Settings& settings) { (void)settings; }
};

} // namespace velmora
