#include "store/Table.h"

#include <QLocale>
#include <algorithm>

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
                cmp = c.text(a).compare(c.text(b), Qt::CaseInsensitive);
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

void Table::buildIndex(Index& ix) {
    ix.rows.clear();
    ix.rows.reserve(live_);
    for (size_t r = 0; r < alive_.size(); ++r)
        if (alive_[r])
            ix.rows.push_back(uint32_t(r));
    if (ix.field >= 0) {
        const Column& c = columns_[size_t(ix.field)];
        const bool desc = ix.descending;
        if (c.type() == FieldType::Text || c.type() == FieldType::Memo) {
            struct Key {
                QString text;
                uint32_t row;
                bool null;
            };
            std::vector<Key> keys;
            keys.reserve(ix.rows.size());
            for (uint32_t r : ix.rows)
                keys.push_back({c.isNull(r) ? QString() : c.text(r).toCaseFolded(), r, c.isNull(r)});
            std::sort(keys.begin(), keys.end(), [desc](const Key& a, const Key& b) {
                int cmp = a.null || b.null ? (a.null == b.null ? 0 : (a.null ? -1 : 1))
                                           : a.text.compare(b.text);
                if (cmp != 0)
                    return desc ? cmp > 0 : cmp < 0;
                return a.row < b.row;
            });
            for (size_t i = 0; i < keys.size(); ++i)
                ix.rows[i] = keys[i].row;
        } else {
            // Numbers sort as (null, value, row) triples: one pass to gather,
            // one cache-friendly sort.
            struct Key {
                double real;
                int64_t value;
                uint32_t row;
                uint8_t notNull;
            };
            const bool isReal = c.type() == FieldType::Real;
            const bool wide = c.type() == FieldType::Money;
            std::vector<Key> keys;
            keys.reserve(ix.rows.size());
            for (uint32_t r : ix.rows) {
                Key k{0, 0, r, uint8_t(c.isNull(r) ? 0 : 1)};
                if (k.notNull) {
                    if (isReal)
                        k.real = c.real(r);
                    else
                        k.value = wide ? c.i64(r) : c.i32(r);
                }
                keys.push_back(k);
            }
            std::sort(keys.begin(), keys.end(), [desc, isReal](const Key& a, const Key& b) {
                int cmp = 0;
                if (a.notNull != b.notNull)
                    cmp = a.notNull < b.notNull ? -1 : 1;
                else if (isReal)
                    cmp = a.real < b.real ? -1 : (a.real > b.real ? 1 : 0);
                else
                    cmp = a.value < b.value ? -1 : (a.value > b.value ? 1 : 0);
                if (cmp != 0)
                    return desc ? cmp > 0 : cmp < 0;
                return a.row < b.row;
            });
            for (size_t i = 0; i < keys.size(); ++i)
                ix.rows[i] = keys[i].row;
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
