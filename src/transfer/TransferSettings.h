#pragma once

#include "book/SettingsBinder.h"

namespace velmora {

class Transfers;

// The stored options of transfers and rates: the server of the rates
// service, kept in velmora.ini so that it can be pointed elsewhere.
class TransferSettings : public SettingsBinder {
public:
    explicit TransferSettings(Transfers& transfers) : transfers_(transfers) {}
    void restore(const Settings& settings) override;
    void collect(Settings& settings) override;

private:
    Transfers& transfers_;
};

} // namespace velmora
