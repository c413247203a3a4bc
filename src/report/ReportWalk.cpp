/*
 * Helpers for report walks. ViewGuard saves a table's view and current row and puts them back when
 * it is destroyed. RateTable and CodeSlots map integer codes to values through a dense vector for
 * small codes and a hash map for all others. columnOf throws TableError when a field is absent.
 */
#include "report/ReportWalk.h"

namespace velmora {

namespace {
// Codes from 0 up to 1048576 (exclusive) are indexed directly; negative or larger codes go to the
// sparse map, which bounds the size of the dense vector.
constexpr int DenseLimit = 1 << 20;
}

ViewGuard::ViewGuard(Table& table)
    : table_(table), view_(table.saveView()), row_(table.currentRow()) {}

ViewGuard::~ViewGuard() {
    // A destructor must not throw, so any failure while restoring is caught here.
    try {
        table_.restoreView(view_);
        if (row_)
            table_.moveToRow(*row_);
    } catch (...) {
    }
}

RateTable::RateTable(const Table& accounts) {
    const Column& code = columnOf(accounts, u"Code");
    const Column& kurs = columnOf(accounts, u"Kurs");
    for (size_t row : accounts.liveRows()) {
        if (code.isNull(row))
            continue;
        // Kurs is stored scaled by 10000, so 12500 reads as 1.25; an empty Kurs or 0 becomes rate
        // 1.
        const double k = kurs.isNull(row) ? 0.0 : double(kurs.i64(row)) / 10000.0;
        const double r = k == 0 ? 1.0 : k;
        const int c = code.i32(row);
        // The first account with a code wins, as a lookup by code finds it.
        if (c >= 0 && c < DenseLimit) {
            if (size_t(c) >= dense_.size())
                dense_.resize(size_t(c) + 1, 0.0);
            // 0.0 marks an empty dense entry; since r is never 0, only the first row with a code
            // writes it, and emplace likewise keeps the first sparse entry.
            if (dense_[size_t(c)] == 0.0)
                dense_[size_t(c)] = r;
        } else {
            sparse_.emplace(c, r);
        }
    }
}

double RateTable::rate(int accountCode) const {
    if (accountCode >= 0 && size_t(accountCode) < dense_.size()) {
        const double r = dense_[size_t(accountCode)];
        // An entry still at 0.0 means no account had that code, so the rate is 1.
        return r == 0.0 ? 1.0 : r;
    }
    const auto it = sparse_.find(accountCode);
    return it == sparse_.end() ? 1.0 : it->second;
}

// Slots are numbered in the order of first sight: add(7), add(3), add(7) returns 0, 1, 0.
int CodeSlots::add(int code) {
    const int existing = slot(code);
    if (existing >= 0)
        return existing;
    const int s = count_++;
    if (code >= 0 && code < DenseLimit) {
        if (size_t(code) >= dense_.size())
            dense_.resize(size_t(code) + 1, -1);
        dense_[size_t(code)] = s;
    } else {
        sparse_.emplace(code, s);
    }
    return s;
}

std::vector<size_t> visibleRows(const Table& table) {
    std::vector<size_t> rows;
    const int n = table.recordCount();
    rows.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        rows.push_back(table.rowAtPos(i));
    return rows;
}

const Column& columnOf(const Table& table, const char16_t* field) {
    const int index = table.fieldIndex(QStringView(field));
    if (index < 0)
        throw TableError(QStringLiteral("Поле %1 не найдено в таблице %2")
                             .arg(QString::fromUtf16(field), table.name()));
    return table.column(index);
}

} // namespace velmora
