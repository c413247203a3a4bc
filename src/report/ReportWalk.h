#pragma once

#include "store/Table.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace velmora {

// Puts a table's filter text, filter flag, order and current record back
// when it goes, whatever happened in between. Errors while restoring are
// swallowed: the report that used the table has ended anyway.
class ViewGuard {
public:
    explicit ViewGuard(Table& table);
    ~ViewGuard();
    ViewGuard(const ViewGuard&) = delete;
    ViewGuard& operator=(const ViewGuard&) = delete;

private:
    Table& table_;
    Table::ViewState view_;
    std::optional<size_t> row_;
};

// Keeps a table's bound views detached for its lifetime, so that no grid
// follows a report's walks; they hear one reset at the end.
class DetachGuard {
public:
    explicit DetachGuard(Table& table) : table_(table) { table_.disableControls(); }
    ~DetachGuard() { table_.enableControls(); }
    DetachGuard(const DetachGuard&) = delete;
    DetachGuard& operator=(const DetachGuard&) = delete;

private:
    Table& table_;
};

// The rate of each account by its Code: Kurs, or 1 when it is empty or 0.
// An entry whose account is gone counts at 1 as well.
class RateTable {
public:
    explicit RateTable(const Table& accounts);
    double rate(int accountCode) const;
    // The rate of a journal row through its CountPoint column.
    double rateOf(const Column& countPoint, size_t row) const {
        return countPoint.isNull(row) ? 1.0 : rate(countPoint.i32(row));
    }

private:
    std::vector<double> dense_; // by code when codes are small
    std::unordered_map<int, double> sparse_;
};

// Maps group codes (category, item, user) to accumulator slots. Groups that
// share a code share a slot, as a walk per group would give each the same sum.
class CodeSlots {
public:
    // Returns the slot of `code`, adding one when it is new.
    int add(int code);
    // The slot of `code`, -1 when no group has it.
    int slot(int code) const {
        if (code >= 0 && size_t(code) < dense_.size())
            return dense_[size_t(code)];
        const auto it = sparse_.find(code);
        return it == sparse_.end() ? -1 : it->second;
    }
    int size() const { return count_; }

private:
    std::vector<int> dense_;
    std::unordered_map<int, int> sparse_;
    int count_ = 0;
};

// The visible rows of a table in its current order and filter.
std::vector<size_t> visibleRows(const Table& table);

// Column of a field by name (a stored field of the schema).
const Column& columnOf(const Table& table, const char16_t* field);

} // namespace velmora
