#pragma once

#include "book/SettingsBinder.h"

namespace velmora {

class JournalPage;
struct AppOptions;

// The journals' stored options: the filter bars ("По всем", "Фильтровать",
// month and year of each page), the base currency's short name and the
// table colours. Column widths are the pages' own.
class JournalSettings : public SettingsBinder {
public:
    JournalSettings(JournalPage& expenses, JournalPage& incomes);

    void restore(const Settings& settings) override;
    void collect(Settings& settings) override;
    void optionsChanged(const Settings& settings) override;

private:
    void applyLook(const AppOptions& o);

    JournalPage& expenses_;
    JournalPage& incomes_;
};

} // namespace velmora
