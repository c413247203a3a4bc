#pragma once

#include "book/SettingsBinder.h"
#include "book/SettingsIni.h"

#include <functional>

namespace velmora {

class Book;

// The plans page layout kept in velmora.ini: the height of the expense
// panel, the column widths of both grids and the order of both plans.
// Restored once the file is read at start, collected before it is written.
class PlanSettings : public SettingsBinder {
public:
    explicit PlanSettings(Book& book) : book_(book) {}

    // The layout as the page shows it.
    IniLayout layout;
    // The page takes `layout` (after a restore) or puts its sizes into it
    // (before a collect).
    std::function<void()> restored;
    std::function<void()> collecting;

    void restore(const Settings& settings) override;
    void collect(Settings& settings) override;

private:
    Book& book_;
};

} // namespace velmora
