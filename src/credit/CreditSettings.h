#pragma once

#include "book/SettingsBinder.h"

namespace velmora {

class Credits;

// The credits page's stored filter boxes: "Скрыть погашенные" (cbNoCredit)
// and "По всем пользователям" (cbAllCredit). Restoring them filters the list.
class CreditSettings : public SettingsBinder {
public:
    explicit CreditSettings(Credits& credits) : credits_(credits) {}

    void restore(const Settings& settings) override;
    void collect(Settings& settings) override;

private:
    Credits& credits_;
};

} // namespace velmora
