#pragma once

#include "book/SettingsBinder.h"

#include <functional>

namespace velmora {

class MailBox;

// The mailbox fields kept in the settings rows eHost, eUser, ePWD and ePort
// (the password as typed, in sets.adb, which is written readable by its
// owner only).
class MailSettings : public SettingsBinder {
public:
    explicit MailSettings(MailBox& box) : box_(box) {}

    void restore(const Settings& settings) override;
    void collect(Settings& settings) override;

    // Called after a restore, so that the fields show the values.
    std::function<void()> restored;

private:
    MailBox& box_;
};

} // namespace velmora
