/*
 * Implements the in-memory record set. Each field definition maps to a stored column, or to none
 * for a lookup. Records live in those columns, and alive_ marks which physical rows still exist. A
 * view_ of row numbers in the current order and filter backs the cursor position pos_. Editing
 * goes through buffer_: insert() and edit() fill it, post() writes it into the columns and updates
 * the indexes, and cancel() drops it. Navigation, filtering, searching and editing first call
 * checkBrowseMode, so leaving a pending change posts or drops it. Listeners hear each Change
 * unless controls are disabled. A Before handler stops an action by throwing Abort, while Abort
 * from an After handler is swallowed.
 */
#include "store/Table.h"

#include "store/FoldedText.h"

#include <QLocale>
#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <string_view>

namespace velmora {

// ---------------------------------------------------------------- Table

Table::Table(QString name) : name_(std::move(name)) {
    // The "" key is the insertion order, and it starts valid because an empty table has nothing to
    // sort.
    indexCache_[QString()].valid = true; // insertion order of an empty table
}

int Table::addField(const QString& name, FieldType type, int size, FieldKind kind) {
    // Names are compared ignoring case, so "Sum" and "sum" collide and the second one throws.
    if (fieldIndex(name) >= 0)
        throw TableError(QStringLiteral("Поле %1 уже есть в таблице %2").arg(name, name_));
    FieldDef def;
    def.name = name;
    def.type = type;
    def.size = size;
    def.kind = kind;
    defs_.push_back(def);
    // hooks_ runs parallel to defs_, so the setOn... methods can index it by definition index.
    hooks_.emplace_back();
    // A lookup gets no column, and stored_ maps it to -1. Every other kind maps to the index of a
    // new column.
    if (kind == FieldKind::Lookup) {
        stored_.push_back(-1);
    } else {
        stored_.push_back(int(columns_.size()));
        columns_.emplace_back(type);
        // The padding counts physical rows, deleted ones included, so the new column is as long as
        // alive_.
        for (size_t r = 0; r < alive_.size(); ++r)
            columns_.back().appendNull();
    }
    return int(defs_.size()) - 1;
}

int Table::addLookup(const QString& name, FieldType type, const QString& keyField, Table& lookupTable,
                     const QString& lookupKeyField, const QString& resultField) {
    // Going through addField gives the lookup the same duplicate check. The definition then keeps
    // a pointer to lookupTable, not a copy of it.
    const int idx = addField(name, type, 0, FieldKind::Lookup);
    FieldDef& def = defs_[size_t(idx)];
    def.keyField = keyField;
    def.lookupTable = &lookupTable;
    def.lookupKeyField = lookupKeyField;
    def.resultField = resultField;
    return idx;
}

// This is a linear scan, and the first definition that matches wins.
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
    // Ids start at 1 and only grow, so a removed id is not handed out again by this counter.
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
    // Calls nest, and an enable at depth 0 is ignored. Only the outermost enable sends anything: a
    // single Reset, and only if some notification was held back in the meantime.
    if (disabledDepth_ > 0 && --disabledDepth_ == 0 && pendingReset_) {
        pendingReset_ = false;
        notify(Change::Reset);
    }
}

void Table::notify(Change change) {
    // Any kind of change, even Current or Row, is held back here and later comes out as a Reset.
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
    // An empty handler allows the action. An Abort turns into false, and any other exception
    // passes through.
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
    // The move has already happened by now, so an Abort from this handler is simply dropped.
    try {
        afterScroll(*this);
    } catch (const Abort&) {
    }
}

void Table::setOnChange(QStringView field, std::function<void(Field)> handler) {
    // this->field throws TableError for an unknown name before the hook is stored.
    hooks_[size_t(this->field(field).index())].onChange = std::move(handler);
}

void Table::setOnGetText(QStringView field, GetText handler) {
    hooks_[size_t(this->field(field).index())].onGetText = std::move(handler);
}

void Table::setOnSetText(QStringView field, std::function<void(Field, const QString&)> handler) {
    hooks_[size_t(this->field(field).index())].onSetText = std::move(handler);
}

// ----- filter

void Table::setFilter(const QString& text) {
    checkBrowseMode();
    // The resolver gives the filter a column index and its type. Unknown names and lookup fields
    // resolve to -1, so a filter can only test stored columns.
    FilterPredicate p = FilterPredicate::compile(text, [this](const QString& name, FieldType& type) {
        const int def = fieldIndex(name);
        if (def < 0 || stored_[size_t(def)] < 0)
            return -1;
        type = defs_[size_t(def)].type;
        return stored_[size_t(def)];
    });
    // The view is invalidated only when the text really changes. The compiled predicate is
    // replaced either way.
    if (text != filterText_)
        viewValid_ = false;
    filterText_ = text;
    predicate_ = std::move(p);
    // While the filter is off, the text is only kept, and the view and cursor stay as they are.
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
    // The physical row is saved before the switch. When filtering is turned off, the same record
    // can stay current: for example, row 7 at view position 2 may move to position 5.
    const auto row = currentRow();
    filtered_ = on;
    rebuildView();
    if (on) {
        // Turning the filter on may hide the current record, so the cursor goes to the first
        // record that passes.
        setPos(viewSize() > 0 ? 0 : -1);
    } else {
        int pos = row ? viewPosOf(uint32_t(*row)) : -1;
        setPos(pos < 0 ? (viewSize() > 0 ? 0 : -1) : pos);
    }
    notify(Change::Reset);
    fireScroll();
}

void Table::restoreView(const ViewState& v) {
    // The order is restored first, then the filter text only if it differs (each setFilter may
    // rebuild the view), then the flag.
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
    // bof is true at the first record or when there is none. eof is true only when there is no
    // record. Callers often overwrite both flags afterwards.
    pos_ = pos;
    bof_ = pos_ <= 0;
    eof_ = pos_ < 0;
}

std::optional<size_t> Table::currentRow() const {
    // pos_ can lie beyond the view after the view shrinks, and then there is no current row.
    if (pos_ < 0 || size_t(pos_) >= viewSize())
        return std::nullopt;
    return viewAt(size_t(pos_));
}

bool Table::moveToRow(size_t row) {
    checkBrowseMode();
    // Rows that are out of range, deleted or hidden by the filter return false without moving the
    // cursor.
    if (row >= alive_.size() || !alive_[row])
        return false;
    const int pos = viewPosOf(uint32_t(row));
    if (pos < 0)
        return false;
    // If the row is already current, nothing is notified.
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
    // recNo is 1-based: setRecNo(3) moves to view position 2.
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
    // Unlike prior(), this sets bof and notifies listeners even when the cursor is already on the
    // first record.
    setPos(viewSize() > 0 ? 0 : -1);
    bof_ = true;
    notify(Change::Current);
    fireScroll();
}

void Table::last() {
    checkBrowseMode();
    // With an empty view this gives position -1 and sets both flags. Otherwise eof is true while
    // the last record is current, whereas next() sets eof only when it fails to advance.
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
    // A modified pending record is posted, and an unmodified one is dropped.
    if (modified_)
        post();
    else
        cancel();
}

bool Table::insert() {
    checkBrowseMode();
    if (!fireBefore(beforeInsert))
        return false;
    // The new record exists only in buffer_, as all-null cells, until post() appends it. The
    // cursor does not move.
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
    // If an edit or insert is already pending, this returns true without reloading the buffer.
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
    // Money goes into i as a 64-bit value, Real into r, Text and Memo into s, and every other type
    // into i as a 32-bit value.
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
    // A null cell only sets the null flag, so its other members are never stored.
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
        // For these types only the 32-bit part of cell.i is stored.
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
        // The new record takes the next physical row number. Every column grows by one null first,
        // and then the buffer is written into it.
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
        // If the filter hides the new row, the cursor stays at its old position, clamped into the
        // view. For example, pos_ -1 with three visible records gives 0.
        setPos(pos >= 0 ? pos : std::min<int>(std::max(pos_, 0), int(viewSize()) - 1));
        bof_ = eof_ = false;
        if (viewSize() == 0)
            setPos(-1);
        if (observer_)
            observer_->tableChanged(*this, ChangeObserver::Kind::Insert, row);
    } else {
        const auto rowOpt = currentRow();
        if (!rowOpt) {
            cancel();
            return true;
        }
        const uint32_t row = uint32_t(*rowOpt);
        bool orderTouched = false;
        bool changed = false;
        for (size_t c = 0; c < columns_.size(); ++c) {
            // Members of a null cell keep their default values, so two null cells compare equal. A
            // change from null to 0 still counts, because the null flag differs.
            const Cell old = readCell(row, int(c));
            const Cell& nw = buffer_[c];
            const bool same = old.null == nw.null && old.i == nw.i && old.r == nw.r && old.s == nw.s;
            if (same)
                continue;
            changed = true;
            // The order is touched only if a changed column backs a valid cached index, or a
            // filter term while the view is valid. Otherwise the indexes are left alone.
            for (const auto& [key, ix] : indexCache_)
                if (ix.valid && ix.field == int(c))
                    orderTouched = true;
            for (const auto& t : predicate_.terms())
                if (t.field == int(c) && viewValid_)
                    orderTouched = true;
        }
        // The row is taken out of the indexes before the new values are committed and put back
        // after.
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
        // The observer hears of an edit only if some cell differed. AfterPost and the Reset still
        // fire either way.
        if (observer_ && changed)
            observer_->tableChanged(*this, ChangeObserver::Kind::Edit, row);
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
    // Nothing was written to the columns for an insert, so cancelling it leaves no row behind.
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
    // Deleting a record that is still being inserted just cancels it, and this counts as success.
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
    // A BeforeDelete handler may have started an edit, so the state is settled again and the
    // current row is read anew.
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
    // The cursor keeps its position, which now shows the following record, clamped to the last
    // one. For example, deleting position 4 of 5 records leaves position 3 of 4.
    setPos(n == 0 ? -1 : std::min(oldPos, n - 1));
    bof_ = eof_ = n == 0;
    if (observer_)
        observer_->tableChanged(*this, ChangeObserver::Kind::Delete, row);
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
    // Compaction needs at least 4096 dead rows making up at least a quarter of all rows. With
    // 10000 rows, 3000 dead is skipped (fewer than 4096), while 5000 dead compacts.
    if (dead < 4096 || dead * 4 < alive_.size())
        return;
    const auto cur = currentRow();
    // Live rows are renumbered densely, keeping their order, and dead rows map to UINT32_MAX.
    // Physical row numbers held outside the table stop matching after this.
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
    // After compaction every physical row is alive.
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
    // The caches stay valid as empty lists, so nothing has to be rebuilt. The filter text and the
    // order are kept.
    for (auto& [key, ix] : indexCache_) {
        ix.rows.clear();
        ix.valid = true;
    }
    view_.clear();
    setPos(-1);
    // The observer gets row 0 for Empty.
    if (observer_)
        observer_->tableChanged(*this, ChangeObserver::Kind::Empty, 0);
    notify(Change::Reset);
}

void Table::loadColumns(size_t rows, const std::function<void(std::vector<Column>&)>& fill) {
    // Filled aside and swapped in, so a failing load leaves the old records.
    std::vector<Column> fresh;
    fresh.reserve(columns_.size());
    // For 1600 rows, each fresh column reserves 1716 slots (1600 + 100 + 16).
    for (const Column& c : columns_) {
        fresh.emplace_back(c.type());
        // Room for the records of a session, so the first insert after a
        // load does not copy every column.
        fresh.back().reserve(rows + rows / 16 + 16);
        fresh.back().appendNulls(rows);
    }
    // If fill throws, the old columns and any pending edit are untouched, because the cancel and
    // the swap come after it.
    fill(fresh);
    cancel();
    columns_.swap(fresh);
    alive_.assign(rows, 1);
    live_ = rows;
    ++version_;
    // Every cached index is marked invalid, not rebuilt here. No observer hears of a load.
    for (auto& [key, ix] : indexCache_)
        ix.valid = false;
    viewValid_ = false;
    view_.clear();
    rebuildView();
    setPos(viewSize() > 0 ? 0 : -1);
    notify(Change::Reset);
}

std::vector<size_t> Table::liveRows() const {
    // Walks alive_ by physical row and ignores the filter and the current order.
    std::vector<size_t> rows;
    rows.reserve(live_);
    for (size_t r = 0; r < alive_.size(); ++r)
        if (alive_[r])
            rows.push_back(r);
    return rows;
}

// ----- search

bool Table::locate(QStringView fieldName, const QString& value) {
    // The search runs in view order. The first match becomes current, and with no match the cursor
    // stays and nothing is notified.
    checkBrowseMode();
    const int def = fieldIndex(fieldName);
    if (def < 0)
        throw TableError(QStringLiteral("Поле %1 не найдено в таблице %2").arg(fieldName.toString(), name_));
    const int col = stored_[size_t(def)];
    const size_t n = viewSize();
    // Only stored Text and Memo columns take the fast path that reads raw text. Lookups and other
    // types are compared through textAt.
    const bool text = col >= 0 && (columns_[size_t(col)].type() == FieldType::Text ||
                                   columns_[size_t(col)].type() == FieldType::Memo);
    // A UTF-16 unit needs at most 4 UTF-8 bytes, so this many bytes cover the length of value,
    // plus a margin for a character cut at the end. For example, "ab" decodes at most 12 bytes.
    const size_t prefixBytes = size_t(value.size()) * 4 + 4;
    for (size_t p = 0; p < n; ++p) {
        const size_t row = viewAt(p);
        QString candidate;
        if (text) {
            const Column& c = columns_[size_t(col)];
            // Null text never matches, not even an empty value. With an empty value the first
            // non-null record matches.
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
    // Lookup fields have no column, so they throw here just as unknown names do.
    if (def < 0 || stored_[size_t(def)] < 0)
        throw TableError(QStringLiteral("Поле %1 не найдено в таблице %2").arg(fieldName.toString(), name_));
    const Column& c = columns_[size_t(stored_[size_t(def)])];
    const size_t n = viewSize();
    for (size_t p = 0; p < n; ++p) {
        const size_t row = viewAt(p);
        // The stored value is read as 32-bit whatever the column type, and null rows are skipped.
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
