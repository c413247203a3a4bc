#include "store/Table.h"

#include "store/FoldedText.h"

#include <QLocale>
#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <string_view>

namespace velmora {

namespace {

QString lower(QStringView s) {
    return s.toString().toLower();
}

} // namespace

// ---------------------------------------------------------------- Table

Table::Table(QString name) : name_(std::move(name)) {
    indexCache_[QString()].valid = true; // insertion order of an empty table
}

int Table::addField(const QString& name, FieldType type, int size, FieldKind kind) {
    if (fieldIndex(name) >= 0)
        throw TableError(QStringLiteral("Поле %1 уже есть в таблице %2").arg(name, name_));
    FieldDef def;
    def.name = name;
    def.type = type;
    def.size = size;
    def.kind = kind;
    defs_.push_back(def);
    hooks_.emplace_back();
    if (kind == FieldKind::Lookup) {
        stored_.push_back(-1);
    } else {
        stored_.push_back(int(columns_.size()));
        columns_.emplace_back(type);
        for (size_t r = 0; r < alive_.size(); ++r)
            columns_.back().appendNull();
    }
    return int(defs_.size()) - 1;
}

int Table::addLookup(const QString& name, FieldType type, const QString& keyField, Table& lookupTable,
                     const QString& lookupKeyField, const QString& resultField) {
    const int idx = addField(name, type, 0, FieldKind::Lookup);
    FieldDef& def = defs_[size_t(idx)];
    def.keyField = keyField;
    def.lookupTable = &lookupTable;
    def.lookupKeyField = lookupKeyField;
    def.resultField = resultField;
    return idx;
}

int Table::fieldIndex(QStringView name) const {
    for (size_t i = 0; i < defs_.size(); ++i)
        if (defs_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

Field Table::field(QStringView name) {
    const int idx = fieldIndex(name);
    if (idx < 0)
        throw TableError(QStringLiteral("Поле %1 не найдено в таблице %2").arg(name.toString(), name_));
    return Field(*this, idx);
}

// ----- events and listeners

int Table::addListener(Listener listener) {
    const int id = nextListener_++;
    listeners_[id] = std::move(listener);
    return id;
}

void Table::removeListener(int id) {
    listeners_.erase(id);
}

void Table::disableControls() {
    ++disabledDepth_;
}

void Table::enableControls() {
    if (disabledDepth_ > 0 && --disabledDepth_ == 0 && pendingReset_) {
        pendingReset_ = false;
        notify(Change::Reset);
    }
}

void Table::notify(Change change) {
    if (disabledDepth_ > 0) {
        pendingReset_ = true;
        return;
    }
    // A listener may remove itself; walk a copy of the ids.
    std::vector<int> ids;
    ids.reserve(listeners_.size());
    for (const auto& [id, l] : listeners_)
        ids.push_back(id);
    for (int id : ids) {
        auto it = listeners_.find(id);
        if (it != listeners_.end())
            it->second(change);
    }
}

bool Table::fireBefore(const Handler& handler) {
    if (!handler)
        return true;
    try {
        handler(*this);
    } catch (const Abort&) {
        return false;
    }
    return true;
}

void Table::fireScroll() {
    if (!afterScroll)
        return;
    try {
        afterScroll(*this);
    } catch (const Abort&) {
    }
}

void Table::setOnChange(QStringView field, std::function<void(Field)> handler) {
    hooks_[size_t(this->field(field).index())].onChange = std::move(handler);
}

void Table::setOnGetText(QStringView field, GetText handler) {
    hooks_[size_t(this->field(field).index())].onGetText = std::move(handler);
}

void Table::setOnSetText(QStringView field, std::function<void(Field, const QString&)> handler) {
    hooks_[size_t(this->field(field).index())].onSetText = std::move(handler);
}

// ----- order and view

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
        auto it = std::upper_bound(ix.rows.begin(), ix.rows.end(), row,
                                   [&](uint32_t a, uint32_t b) { return lessRows(ix, a, b); });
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

// ----- filter

void Table::setFilter(const QString& text) {
    checkBrowseMode();
    FilterPredicate p = FilterPredicate::compile(text, [this](const QString& name, FieldType& type) {
        const int def = fieldIndex(name);
        if (def < 0 || stored_[size_t(def)] < 0)
            return -1;
        type = defs_[size_t(def)].type;
        return stored_[size_t(def)];
    });
    if (text != filterText_)
        viewValid_ = false;
    filterText_ = text;
    predicate_ = std::move(p);
    if (filtered_) {
        rebuildView();
        setPos(viewSize() > 0 ? 0 : -1);
        notify(Change::Reset);
        fireScroll();
    }
}

void Table::setFiltered(bool on) {
    checkBrowseMode();
    if (on == filtered_)
        return;
    const auto row = currentRow();
    filtered_ = on;
    rebuildView();
    if (on) {
        setPos(viewSize() > 0 ? 0 : -1);
    } else {
        int pos = row ? viewPosOf(uint32_t(*row)) : -1;
        setPos(pos < 0 ? (viewSize() > 0 ? 0 : -1) : pos);
    }
    notify(Change::Reset);
    fireScroll();
}

void Table::restoreView(const ViewState& v) {
    if (!v.indexName.isEmpty())
        setIndexName(v.indexName);
    else
        setIndexFieldNames(v.indexFieldNames);
    if (v.filter != filterText_)
        setFilter(v.filter);
    setFiltered(v.filtered);
}

// ----- cursor

void Table::setPos(int pos) {
    pos_ = pos;
    bof_ = pos_ <= 0;
    eof_ = pos_ < 0;
}

std::optional<size_t> Table::currentRow() const {
    if (pos_ < 0 || size_t(pos_) >= viewSize())
        return std::nullopt;
    return viewAt(size_t(pos_));
}

bool Table::moveToRow(size_t row) {
    checkBrowseMode();
    if (row >= alive_.size() || !alive_[row])
        return false;
    const int pos = viewPosOf(uint32_t(row));
    if (pos < 0)
        return false;
    if (pos != pos_) {
        setPos(pos);
        bof_ = eof_ = false;
        notify(Change::Current);
        fireScroll();
    }
    return true;
}

bool Table::setRecNo(int recNo) {
    checkBrowseMode();
    if (recNo < 1 || size_t(recNo) > viewSize())
        return false;
    if (recNo - 1 == pos_)
        return true;
    setPos(recNo - 1);
    bof_ = eof_ = false;
    notify(Change::Current);
    fireScroll();
    return true;
}

void Table::first() {
    checkBrowseMode();
    setPos(viewSize() > 0 ? 0 : -1);
    bof_ = true;
    notify(Change::Current);
    fireScroll();
}

void Table::last() {
    checkBrowseMode();
    setPos(int(viewSize()) - 1);
    eof_ = true;
    bof_ = viewSize() == 0;
    notify(Change::Current);
    fireScroll();
}

void Table::next() {
    checkBrowseMode();
    if (pos_ + 1 < int(viewSize())) {
        ++pos_;
        bof_ = eof_ = false;
        notify(Change::Current);
        fireScroll();
    } else {
        eof_ = true;
    }
}

void Table::prior() {
    checkBrowseMode();
    if (pos_ > 0) {
        --pos_;
        bof_ = eof_ = false;
        notify(Change::Current);
        fireScroll();
    } else {
        bof_ = true;
    }
}

// ----- editing

void Table::checkBrowseMode() {
    if (state_ == State::Browse)
        return;
    if (modified_)
        post();
    else
        cancel();
}

bool Table::insert() {
    checkBrowseMode();
    if (!fireBefore(beforeInsert))
        return false;
    buffer_.assign(columns_.size(), Cell{});
    state_ = State::Insert;
    modified_ = false;
    if (afterInsert) {
        try {
            afterInsert(*this);
        } catch (const Abort&) {
        }
    }
    notify(Change::Row);
    fireScroll();
    return true;
}

bool Table::edit() {
    if (state_ != State::Browse)
        return true;
    const auto row = currentRow();
    if (!row)
        return false;
    if (!fireBefore(beforeEdit))
        return false;
    // A BeforeEdit handler may have edited, moved or emptied the table itself.
    if (state_ != State::Browse)
        return true;
    const auto target = currentRow();
    if (!target)
        return false;
    buffer_.resize(columns_.size());
    for (size_t c = 0; c < columns_.size(); ++c)
        buffer_[c] = readCell(*target, int(c));
    state_ = State::Edit;
    modified_ = false;
    return true;
}

Table::Cell Table::readCell(size_t row, int column) const {
    const Column& c = columns_[size_t(column)];
    Cell cell;
    cell.null = c.isNull(row);
    if (cell.null)
        return cell;
    switch (c.type()) {
    case FieldType::Text:
    case FieldType::Memo:
        cell.s = c.text(row);
        break;
    case FieldType::Money:
        cell.i = c.i64(row);
        break;
    case FieldType::Real:
        cell.r = c.real(row);
        break;
    default:
        cell.i = c.i32(row);
    }
    return cell;
}

void Table::commitCell(size_t row, int column, const Cell& cell) {
    Column& c = columns_[size_t(column)];
    if (cell.null) {
        c.setNull(row);
        return;
    }
    switch (c.type()) {
    case FieldType::Text:
    case FieldType::Memo:
        c.setText(row, cell.s);
        break;
    case FieldType::Money:
        c.setI64(row, cell.i);
        break;
    case FieldType::Real:
        c.setReal(row, cell.r);
        break;
    default:
        c.setI32(row, int32_t(cell.i));
    }
}

bool Table::post() {
    if (state_ == State::Browse)
        return true;
    if (!fireBefore(beforePost))
        return false;
    if (state_ == State::Browse) // the handler posted or cancelled itself
        return true;
    if (state_ == State::Insert) {
        const uint32_t row = uint32_t(alive_.size());
        for (Column& c : columns_)
            c.appendNull();
        for (size_t c = 0; c < columns_.size(); ++c)
            commitCell(row, int(c), buffer_[c]);
        alive_.push_back(1);
        ++live_;
        ++version_;
        indexesInsert(row);
        state_ = State::Browse;
        buffer_.clear();
        modified_ = false;
        const int pos = viewPosOf(row);
        setPos(pos >= 0 ? pos : std::min<int>(std::max(pos_, 0), int(viewSize()) - 1));
        bof_ = eof_ = false;
        if (viewSize() == 0)
            setPos(-1);
    } else {
        const auto rowOpt = currentRow();
        if (!rowOpt) {
            cancel();
            return true;
        }
        const uint32_t row = uint32_t(*rowOpt);
        bool orderTouched = false;
        for (size_t c = 0; c < columns_.size(); ++c) {
            const Cell old = readCell(row, int(c));
            const Cell& nw = buffer_[c];
            const bool same = old.null == nw.null && old.i == nw.i && old.r == nw.r && old.s == nw.s;
            if (same)
                continue;
            for (const auto& [key, ix] : indexCache_)
                if (ix.valid && ix.field == int(c))
                    orderTouched = true;
            for (const auto& t : predicate_.terms())
                if (t.field == int(c) && viewValid_)
                    orderTouched = true;
        }
        if (orderTouched)
            indexesErase(row);
        for (size_t c = 0; c < columns_.size(); ++c)
            commitCell(row, int(c), buffer_[c]);
        ++version_;
        if (orderTouched)
            indexesInsert(row);
        state_ = State::Browse;
        buffer_.clear();
        modified_ = false;
        if (orderTouched) {
            const int pos = viewPosOf(row);
            const int clamped = std::min<int>(pos_, int(viewSize()) - 1);
            setPos(pos >= 0 ? pos : clamped);
            bof_ = eof_ = false;
            if (viewSize() == 0)
                setPos(-1);
        }
    }
    if (afterPost) {
        try {
            afterPost(*this);
        } catch (const Abort&) {
        }
    }
    notify(Change::Reset);
    return true;
}

void Table::cancel() {
    if (state_ == State::Browse)
        return;
    state_ = State::Browse;
    buffer_.clear();
    modified_ = false;
    if (afterCancel) {
        try {
            afterCancel(*this);
        } catch (const Abort&) {
        }
    }
    notify(Change::Row);
}

bool Table::remove() {
    if (state_ == State::Insert) {
        cancel();
        return true;
    }
    if (state_ == State::Edit)
        cancel();
    if (!currentRow())
        return false;
    if (!fireBefore(beforeDelete))
        return false;
    checkBrowseMode();
    const auto rowOpt = currentRow();
    if (!rowOpt)
        return false;
    const uint32_t row = uint32_t(*rowOpt);
    const int oldPos = pos_;
    indexesErase(row);
    alive_[row] = 0;
    --live_;
    ++version_;
    const int n = int(viewSize());
    setPos(n == 0 ? -1 : std::min(oldPos, n - 1));
    bof_ = eof_ = n == 0;
    if (afterDelete) {
        try {
            afterDelete(*this);
        } catch (const Abort&) {
        }
    }
    maybeCompact();
    notify(Change::Reset);
    fireScroll();
    return true;
}

void Table::maybeCompact() {
    const size_t dead = alive_.size() - live_;
    if (dead < 4096 || dead * 4 < alive_.size())
        return;
    const auto cur = currentRow();
    std::vector<uint32_t> remap(alive_.size(), UINT32_MAX);
    uint32_t next = 0;
    for (size_t r = 0; r < alive_.size(); ++r)
        if (alive_[r])
            remap[r] = next++;
    for (Column& c : columns_)
        c.compact(alive_);
    for (auto& [key, ix] : indexCache_)
        for (uint32_t& r : ix.rows)
            r = remap[r];
    for (uint32_t& r : view_)
        r = remap[r];
    alive_.assign(live_, 1);
    ++version_;
    (void)cur; // positions in the view do not change
}

void Table::emptyTable() {
    cancel();
    for (Column& c : columns_)
        c.clear();
    alive_.clear();
    live_ = 0;
    ++version_;
    for (auto& [key, ix] : indexCache_) {
        ix.rows.clear();
        ix.valid = true;
    }
    view_.clear();
    setPos(-1);
    notify(Change::Reset);
}

void Table::loadColumns(size_t rows, const std::function<void(std::vector<Column>&)>& fill) {
    // Filled aside and swapped in, so a failing load leaves the old records.
    std::vector<Column> fresh;
    fresh.reserve(columns_.size());
    for (const Column& c : columns_) {
        fresh.emplace_back(c.type());
        // Room for the records of a session, so the first insert after a
        // load does not copy every column.
        fresh.back().reserve(rows + rows / 16 + 16);
        for (size_t r = 0; r < rows; ++r)
            fresh.back().appendNull();
    }
    fill(fresh);
    cancel();
    columns_.swap(fresh);
    alive_.assign(rows, 1);
    live_ = rows;
    ++version_;
    for (auto& [key, ix] : indexCache_)
        ix.valid = false;
    viewValid_ = false;
    view_.clear();
    rebuildView();
    setPos(viewSize() > 0 ? 0 : -1);
    notify(Change::Reset);
}

std::vector<size_t> Table::liveRows() const {
    std::vector<size_t> rows;
    rows.reserve(live_);
    for (size_t r = 0; r < alive_.size(); ++r)
        if (alive_[r])
            rows.push_back(r);
    return rows;
}

// ----- search

bool Table::locate(QStringView fieldName, const QString& value) {
    checkBrowseMode();
    const int def = fieldIndex(fieldName);
    if (def < 0)
        throw TableError(QStringLiteral("Поле %1 не найдено в таблице %2").arg(fieldName.toString(), name_));
    const int col = stored_[size_t(def)];
    const size_t n = viewSize();
    const bool text = col >= 0 && (columns_[size_t(col)].type() == FieldType::Text ||
                                   columns_[size_t(col)].type() == FieldType::Memo);
    const size_t prefixBytes = size_t(value.size()) * 4 + 4;
    for (size_t p = 0; p < n; ++p) {
        const size_t row = viewAt(p);
        QString candidate;
        if (text) {
            const Column& c = columns_[size_t(col)];
            if (c.isNull(row))
                continue;
            const std::string_view u = c.utf8(row);
            candidate = QString::fromUtf8(u.data(), qsizetype(std::min(u.size(), prefixBytes)));
        } else {
            candidate = textAt(row, def);
        }
        if (candidate.startsWith(value, Qt::CaseInsensitive)) {
            setPos(int(p));
            bof_ = eof_ = false;
            notify(Change::Current);
            fireScroll();
            return true;
        }
    }
    return false;
}

bool Table::locateInt(QStringView fieldName, int value) {
    checkBrowseMode();
    const int def = fieldIndex(fieldName);
    if (def < 0 || stored_[size_t(def)] < 0)
        throw TableError(QStringLiteral("Поле %1 не найдено в таблице %2").arg(fieldName.toString(), name_));
    const Column& c = columns_[size_t(stored_[size_t(def)])];
    const size_t n = viewSize();
    for (size_t p = 0; p < n; ++p) {
        const size_t row = viewAt(p);
        if (!c.isNull(row) && c.i32(row) == value) {
            setPos(int(p));
            bof_ = eof_ = false;
            notify(Change::Current);
            fireScroll();
            return true;
        }
    }
    return false;
}

} // namespace velmora
