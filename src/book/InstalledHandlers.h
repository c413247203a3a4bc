#pragma once

#include "store/Table.h"

#include <utility>
#include <vector>

namespace velmora {

// Table handlers that a subsystem puts in place of the ones it found (the
// book's code rule, as a rule), and hands back when it goes.
class InstalledHandlers {
public:
    InstalledHandlers() = default;
    InstalledHandlers(const InstalledHandlers&) = delete;
    InstalledHandlers& operator=(const InstalledHandlers&) = delete;
    ~InstalledHandlers() { restore(); }

    void install(Table::Handler& slot, Table::Handler handler) {
        saved_.emplace_back(&slot, std::move(slot));
        slot = std::move(handler);
    }

    void restore() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
            *it->first = std::move(it->second);
        saved_.clear();
    }

private:
    std::vector<std::pair<Table::Handler*, Table::Handler>> saved_;
};

} // namespace velmora
