#include "books/RecordWalk.h"

#include "store/Table.h"

namespace velmora {

namespace {

// Detaches the views for a bulk walk and puts the view back in any case.
class Walk {
public:
    Walk(Table& table, const QString& filter) : table_(table), saved_(table.saveView()) {
        table_.disableControls();
        table_.setFilter(filter);
        table_.setFiltered(true);
    }
    ~Walk() {
        try {
            table_.restoreView(saved_);
        } catch (...) {
        }
        table_.enableControls();
    }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

private:
    Table& table_;
    Table::ViewState saved_;
};

} // namespace

int deleteWhere(Table& table, const QString& filter) {
    Walk walk(table, filter);
    int deleted = 0;
    while (!table.isEmpty()) {
        table.first();
        if (!table.remove())
            break;
        ++deleted;
    }
    return deleted;
}

int setIntWhere(Table& table, const QString& filter, const QString& field, int value) {
    Walk walk(table, filter);
    int changed = 0;
    int left = table.recordCount();
    while (left > 0) {
        table.first();
        if (!table.edit())
            break;
        table.field(field).setInt(value);
        table.post();
        ++changed;
        // Each change takes its record out of the filter; a record that
        // stays would make the walk endless.
        const int now = table.recordCount();
        if (now >= left)
            break;
        left = now;
    }
    return changed;
}

} // namespace velmora
