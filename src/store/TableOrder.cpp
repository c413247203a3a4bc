// The orders of a table: its sorted indexes, kept up to date as records
// change, and the visible view they and the filter make.
#include "store/Table.h"

#include "store/FoldedText.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <string_view>

namespace velmora {

namespace {

// Field and index names are found in any case.
QString lower(QStringView s) {
    return s.toString().toLower();
}

} // namespace

bool Table::lessRows(const Index& ix, uint32_t a, uint32_t b) const {
    if (ix.field >= 0) {
        const Column& c = columns_[size_t(ix.field)];
        const bool na = c.isNull(a), nb = c.isNull(b);
        int cmp = 0;
        if (na || nb) {
            cmp = na == nb ? 0 : (na ? -1 : 1);
        } else {
            switch (c.type()) {
            case FieldType::Money:
                cmp = c.i64(a) < c.i64(b) ? -1 : (c.i64(a) > c.i64(b) ? 1 : 0);
                break;
            case FieldType::Real:
                cmp = c.real(a) < c.real(b) ? -1 : (c.real(a) > c.real(b) ? 1 : 0);
                break;
            case FieldType::Text:
            case FieldType::Memo:
                cmp = foldedtext::compare(c.utf8(a), c.utf8(b));
                break;
            default:
                cmp = c.i32(a) < c.i32(b) ? -1 : (c.i32(a) > c.i32(b) ? 1 : 0);
            }
        }
        if (cmp != 0)
            return ix.descending ? cmp > 0 : cmp < 0;
    }
    return a < b;
}

namespace {

// Puts `rows` in the order of `rank` (a number per row, smaller first;
// descending reverses it), rows of equal rank staying in row order, empty
// values (rank None) first, or last when descending: a counting sort, two
// passes over the rows.
constexpr uint32_t NoRank = std::numeric_limits<uint32_t>::max();

void orderByRank(std::vector<uint32_t>& rows, const std::vector<uint32_t>& rank, uint32_t ranks,
                 bool desc) {
    // Bucket 0 holds the empty values; buckets 1..ranks the ranks.
    const size_t buckets = size_t(ranks) + 1;
    auto bucketOf = [&](size_t i) -> size_t {
        if (rank[i] == NoRank)
            return desc ? buckets - 1 : 0;
        const size_t b = size_t(rank[i]) + 1;
        return desc ? buckets - 1 - b : b;
    };
    std::vector<uint32_t> start(buckets + 1, 0);
    for (size_t i = 0; i < rows.size(); ++i)
        ++start[bucketOf(i) + 1];
    for (size_t b = 1; b <= buckets; ++b)
        start[b] += start[b - 1];
    std::vector<uint32_t> sorted(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        sorted[start[bucketOf(i)]++] = rows[i];
    rows.swap(sorted);
}

// Texts sort by their case-folded characters, read from the stored UTF-8
// without making a string per record. Journals repeat their notes a lot:
// each distinct text is found once (a hash of its bytes), only the distinct
// texts are compared, and the rows then follow their text's rank.
void sortTextRows(const Column& c, bool desc, std::vector<uint32_t>& rows) {
    std::vector<uint32_t> id(rows.size(), NoRank); // the distinct text of each row
    std::vector<uint32_t> firstRow;                // a row holding each distinct text
    {
        size_t capacity = 64;
        while (capacity < rows.size() * 2)
            capacity <<= 1;
        struct Slot {
            uint32_t id = NoRank;
            uint32_t hash = 0;
        };
        std::vector<Slot> seen(capacity);
        const std::hash<std::string_view> hasher;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (c.isNull(rows[i]))
                continue;
            const std::string_view text = c.utf8(rows[i]);
            const size_t h = hasher(text);
            const auto tag = uint32_t(h >> 32) ^ uint32_t(h);
            size_t at = h & (capacity - 1);
            while (seen[at].id != NoRank &&
                   (seen[at].hash != tag || c.utf8(firstRow[seen[at].id]) != text))
                at = (at + 1) & (capacity - 1);
            if (seen[at].id == NoRank) {
                seen[at] = {uint32_t(firstRow.size()), tag};
                firstRow.push_back(rows[i]);
            }
            id[i] = seen[at].id;
        }
    }
    std::vector<uint32_t> byText(firstRow.size());
    for (uint32_t k = 0; k < byText.size(); ++k)
        byText[k] = k;
    std::sort(byText.begin(), byText.end(), [&](uint32_t a, uint32_t b) {
        const int cmp = foldedtext::compare(c.utf8(firstRow[a]), c.utf8(firstRow[b]));
        return cmp != 0 ? cmp < 0 : a < b;
    });
    // Texts equal but for case share a rank.
    std::vector<uint32_t> rankOf(firstRow.size());
    uint32_t ranks = 0;
    for (size_t k = 0; k < byText.size(); ++k) {
        if (k > 0 && foldedtext::compare(c.utf8(firstRow[byText[k - 1]]),
                                         c.utf8(firstRow[byText[k]])) != 0)
            ++ranks;
        rankOf[byText[k]] = ranks;
    }
    if (!byText.empty())
        ++ranks;
    for (uint32_t& r : id)
        if (r != NoRank)
            r = rankOf[r];
    orderByRank(rows, id, ranks, desc);
}

// Integer, date and bool columns of a journal hold few distinct values in a
// narrow range (codes, days): a counting sort puts a million rows in order
// in two passes, rows of equal values staying in row order. False when the
// range is too wide for that; `rows` are then left alone.
bool countingSortRows(const Column& c, bool desc, std::vector<uint32_t>& rows) {
    int32_t lo = 0, hi = 0;
    bool any = false;
    for (uint32_t r : rows) {
        if (c.isNull(r))
            continue;
        const int32_t v = c.i32(r);
        if (!any || v < lo)
            lo = v;
        if (!any || v > hi)
            hi = v;
        any = true;
    }
    const int64_t range = any ? int64_t(hi) - lo + 1 : 0;
    if (range > std::max<int64_t>(int64_t(1) << 16, int64_t(rows.size()) * 2))
        return false;
    std::vector<uint32_t> rank(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        rank[i] = c.isNull(rows[i]) ? NoRank : uint32_t(int64_t(c.i32(rows[i])) - lo);
    orderByRank(rows, rank, uint32_t(range), desc);
    return true;
}

// Values whose spread fits in 32 bits (a journal's amounts): each row
// becomes one 64-bit key, the value's offset above it and the row below, put
// in order by two stable radix passes over the offset. False when the spread
// is wider; `rows` are then left alone.
bool radixSortRows(const Column& c, bool desc, std::vector<uint32_t>& rows) {
    auto valueAt = [&c](uint32_t r) -> int64_t {
        return c.type() == FieldType::Money ? c.i64(r) : int64_t(c.i32(r));
    };
    int64_t lo = 0, hi = 0;
    bool any = false;
    for (uint32_t r : rows) {
        if (c.isNull(r))
            continue;
        const int64_t v = valueAt(r);
        lo = any ? std::min(lo, v) : v;
        hi = any ? std::max(hi, v) : v;
        any = true;
    }
    if (any && uint64_t(hi) - uint64_t(lo) >= (uint64_t(1) << 32) - 1)
        return false;
    std::vector<uint32_t> nulls;
    std::vector<uint64_t> keys;
    keys.reserve(rows.size());
    for (uint32_t r : rows) {
        if (c.isNull(r)) {
            nulls.push_back(r);
            continue;
        }
        const uint64_t offset = desc ? uint64_t(hi - valueAt(r)) : uint64_t(valueAt(r) - lo);
        keys.push_back(offset << 32 | r);
    }
    // The rows come in order already, so sorting by the offset alone,
    // stably, keeps equal values in row order.
    std::vector<uint64_t> other(keys.size());
    for (int shift : {32, 48}) {
        std::vector<uint32_t> start((1 << 16) + 1, 0);
        for (uint64_t k : keys)
            ++start[((k >> shift) & 0xFFFF) + 1];
        for (size_t b = 1; b < start.size(); ++b)
            start[b] += start[b - 1];
        for (uint64_t k : keys)
            other[start[(k >> shift) & 0xFFFF]++] = k;
        keys.swap(other);
    }
    size_t at = 0;
    if (!desc)
        for (uint32_t r : nulls)
            rows[at++] = r;
    for (uint64_t k : keys)
        rows[at++] = uint32_t(k);
    if (desc)
        for (uint32_t r : nulls)
            rows[at++] = r;
    return true;
}

// Money, reals and wide integers: the values with their rows, one sort;
// empty values apart.
void sortNumberRows(const Column& c, bool desc, std::vector<uint32_t>& rows) {
    struct Key {
        int64_t value; // a real's bits made to order as the real does
        uint32_t row;
    };
    auto orderedBits = [](double d) {
        int64_t bits = 0;
        std::memcpy(&bits, &d, sizeof bits);
        return bits < 0 ? int64_t(uint64_t(bits) ^ 0x7FFFFFFFFFFFFFFFull) : bits;
    };
    std::vector<uint32_t> nulls;
    std::vector<Key> keys;
    keys.reserve(rows.size());
    for (uint32_t r : rows) {
        if (c.isNull(r)) {
            nulls.push_back(r);
            continue;
        }
        int64_t v = 0;
        if (c.type() == FieldType::Real)
            v = orderedBits(c.real(r) == 0 ? 0.0 : c.real(r)); // -0 and 0 are equal
        else if (c.type() == FieldType::Money)
            v = c.i64(r);
        else
            v = c.i32(r);
        keys.push_back({v, r});
    }
    std::sort(keys.begin(), keys.end(), [desc](const Key& a, const Key& b) {
        if (a.value != b.value)
            return desc ? a.value > b.value : a.value < b.value;
        return a.row < b.row;
    });
    size_t at = 0;
    if (!desc)
        for (uint32_t r : nulls)
            rows[at++] = r;
    for (const Key& k : keys)
        rows[at++] = k.row;
    if (desc)
        for (uint32_t r : nulls)
            rows[at++] = r;
}

} // namespace

void Table::buildIndex(Index& ix) {
    ix.rows.clear();
    ix.rows.reserve(live_);
    for (size_t r = 0; r < alive_.size(); ++r)
        if (alive_[r])
            ix.rows.push_back(uint32_t(r));
    if (ix.field >= 0) {
        const Column& c = columns_[size_t(ix.field)];
        const bool desc = ix.descending;
        const bool narrow = c.type() == FieldType::Integer || c.type() == FieldType::Date ||
                            c.type() == FieldType::Bool;
        if (c.type() == FieldType::Text || c.type() == FieldType::Memo) {
            sortTextRows(c, desc, ix.rows);
        } else if (narrow && countingSortRows(c, desc, ix.rows)) {
            // in order
        } else if (c.type() == FieldType::Real || !radixSortRows(c, desc, ix.rows)) {
            sortNumberRows(c, desc, ix.rows);
        }
    }
    ix.valid = true;
}

Table::Index& Table::currentIndex() {
    Index& ix = indexCache_[currentKey_];
    if (!ix.valid)
        buildIndex(ix);
    return ix;
}

void Table::rebuildView() {
    Index& ix = currentIndex();
    // A filtered view stays valid (and is kept up to date) while the flag
    // is off, so switching a filter off and on again around an insert, as
    // the code rule does, costs nothing at a million records.
    if (!filterActive())
        return;
    if (viewValid_ && viewKey_ == currentKey_)
        return;
    view_.clear();
    viewValid_ = true;
    viewKey_ = currentKey_;
    // The journals' filters ("UserPoint=3 and month=5 and year=2020") compare
    // integer fields only. Testing those inline instead of calling matches()
    // once per row makes a filter switch, and so every insert into a filtered
    // journal, several times cheaper at a million records.
    struct IntTerm {
        const Column* column;
        int64_t value;
        bool notEqual;
    };
    std::vector<IntTerm> ints;
    for (const FilterPredicate::Term& t : predicate_.terms()) {
        if (t.type != FieldType::Integer && t.type != FieldType::Date && t.type != FieldType::Bool) {
            ints.clear();
            break;
        }
        ints.push_back({&columns_[size_t(t.field)], t.number, t.notEqual});
    }
    if (ints.empty()) {
        for (uint32_t r : ix.rows)
            if (predicate_.matches(columns_, r))
                view_.push_back(r);
        return;
    }
    for (uint32_t r : ix.rows) {
        bool pass = true;
        for (const IntTerm& t : ints) {
            if (t.column->isNull(r) || (t.column->i32(r) == t.value) == t.notEqual) {
                pass = false;
                break;
            }
        }
        if (pass)
            view_.push_back(r);
    }
}

size_t Table::viewSize() const {
    if (filterActive())
        return view_.size();
    auto it = indexCache_.find(currentKey_);
    return it == indexCache_.end() ? 0 : it->second.rows.size();
}

size_t Table::viewAt(size_t pos) const {
    if (filterActive())
        return view_[pos];
    return indexCache_.at(currentKey_).rows[pos];
}

int Table::viewPosOf(uint32_t row) const {
    const Index& ix = indexCache_.at(currentKey_);
    const std::vector<uint32_t>& v = filterActive() ? view_ : ix.rows;
    auto it = std::lower_bound(v.begin(), v.end(), row,
                               [&](uint32_t a, uint32_t b) { return lessRows(ix, a, b); });
    if (it != v.end() && *it == row)
        return int(it - v.begin());
    return -1;
}

void Table::indexesInsert(uint32_t row) {
    for (auto& [key, ix] : indexCache_) {
        if (!ix.valid)
            continue;
        auto it =
            std::upper_bound(ix.rows.begin(), ix.rows.end(), row,
                             [&, &ix = ix](uint32_t a, uint32_t b) { return lessRows(ix, a, b); });
        ix.rows.insert(it, row);
    }
    if (viewValid_ && !predicate_.empty() && predicate_.matches(columns_, row)) {
        const Index& ix = indexCache_.at(viewKey_);
        auto it = std::upper_bound(view_.begin(), view_.end(), row,
                                   [&](uint32_t a, uint32_t b) { return lessRows(ix, a, b); });
        view_.insert(it, row);
    }
}

void Table::indexesErase(uint32_t row) {
    auto eraseFrom = [&](std::vector<uint32_t>& v, const Index& ix) {
        auto it = std::lower_bound(v.begin(), v.end(), row,
                                   [&](uint32_t a, uint32_t b) { return lessRows(ix, a, b); });
        if (it != v.end() && *it == row) {
            v.erase(it);
            return;
        }
        // Only reached if the order's key changed underneath; stay correct.
        auto lin = std::find(v.begin(), v.end(), row);
        if (lin != v.end())
            v.erase(lin);
    };
    if (viewValid_)
        eraseFrom(view_, indexCache_.at(viewKey_));
    for (auto& [key, ix] : indexCache_)
        if (ix.valid)
            eraseFrom(ix.rows, ix);
}

void Table::setIndexFieldNames(const QString& field) {
    checkBrowseMode();
    QString key;
    int column = -1;
    if (!field.trimmed().isEmpty()) {
        const int def = fieldIndex(field.trimmed());
        if (def < 0 || stored_[size_t(def)] < 0)
            throw TableError(QStringLiteral("Поле %1 не найдено в таблице %2").arg(field, name_));
        key = lower(defs_[size_t(def)].name);
        column = stored_[size_t(def)];
    }
    switchOrder(key, column, false);
    indexFieldNames_ = field;
    indexName_.clear();
}

void Table::switchOrder(const QString& key, int column, bool descending) {
    Index& ix = indexCache_[key];
    ix.field = column;
    ix.descending = descending;
    // The current record stays current in the new order.
    const auto row = currentRow();
    currentKey_ = key;
    rebuildView();
    int pos = row ? viewPosOf(uint32_t(*row)) : -1;
    if (pos < 0)
        pos = viewSize() > 0 ? 0 : -1;
    setPos(pos);
    notify(Change::Reset);
}

void Table::addDescendingIndex(const QString& indexName, const QString& field) {
    const int def = fieldIndex(field);
    if (def < 0 || stored_[size_t(def)] < 0)
        throw TableError(QStringLiteral("Поле %1 не найдено в таблице %2").arg(field, name_));
    namedIndexes_[lower(indexName)] = {stored_[size_t(def)], true};
}

void Table::setIndexName(const QString& indexName) {
    if (indexName.isEmpty()) {
        setIndexFieldNames(QString());
        return;
    }
    auto it = namedIndexes_.find(lower(indexName));
    if (it == namedIndexes_.end())
        throw TableError(QStringLiteral("Индекс %1 не найден в таблице %2").arg(indexName, name_));
    checkBrowseMode();
    switchOrder(QStringLiteral("#") + it->first, it->second.first, it->second.second);
    indexName_ = indexName;
    indexFieldNames_.clear();
}

} // namespace velmora
