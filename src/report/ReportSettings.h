#pragma once

#include "book/SettingsBinder.h"

#include <functional>

namespace velmora {

class ReportDriver;

// The report choice, "По всем пользователям" and the interval as settings
// rows. Which of them come back at start ("Помнить параметры отчета") is
// decided when the rows are read; the dates always start at today then.
class ReportSettings : public SettingsBinder {
public:
    explicit ReportSettings(ReportDriver& driver) : driver_(driver) {}
    void restore(const Settings& settings) override;
    void collect(Settings& settings) override;
    // Called after restore, for the page's controls to follow.
    std::function<void()> restored;

private:
    ReportDriver& driver_;
};

} // namespace velmora
