/*
 * Reads and writes field values of a Table, either for the current record or for any storage row.
 * stored_ maps a field to its column, and a negative entry marks a lookup field whose value comes
 * from another table. For such a field, the current record's key is searched there with
 * findRowByKey, whose per-column maps are rebuilt lazily after version_ changes. Current-record
 * reads use the edit buffer while the table is not browsing and the columns otherwise. Writes need
 * an edit state, go only into that buffer and fire the field's change hook, while the *At readers
 * convert between column types and never see the buffer.
 */
#include "store/Table.h"
#include "store/ValueText.h"

namespace velmora {

using detail::formatValue;

// ----- values

std::optional<size_t> Table::findRowByKey(int keyColumn, int64_t key) {
    // Any change to version_ drops every cached map, so a map only ever reflects the rows it was
    // built from.
    if (keyMapsVersion_ != version_) {
        keyMaps_.clear();
        keyMapsVersion_ = version_;
    }
    auto& map = keyMaps_[keyColumn];
    // A map is filled on first use per column; Money keys are read as 64-bit values and all other
    // types as 32-bit, skipping null and deleted rows.
    if (map.empty() && live_ > 0) {
        const Column& c = columns_[size_t(keyColumn)];
        const bool wide = c.type() == FieldType::Money;
        for (size_t r = 0; r < alive_.size(); ++r)
            if (alive_[r] && !c.isNull(r))
                map.emplace(wide ? c.i64(r) : c.i32(r), uint32_t(r)); // the first one wins
    }
    auto it = map.find(key);
    if (it == map.end())
        return std::nullopt;
    return it->second;
}

const Table::Cell* Table::lookupCell(int field, Cell& scratch) const {
    const FieldDef& def = defs_[size_t(field)];
    // Every failure path returns this default cell, the value setRawNull stores, so callers always
    // get a non-null pointer.
    scratch = Cell{};
    if (!def.lookupTable)
        return &scratch;
    const int keyDef = fieldIndex(def.keyField);
    // The key is the current record's keyField value read through rawInt, so a key being edited is
    // looked up with its pending value.
    if (keyDef < 0 || isNull(keyDef))
        return &scratch;
    Table& other = *def.lookupTable;
    const int otherKey = other.fieldIndex(def.lookupKeyField);
    const int otherResult = other.fieldIndex(def.resultField);
    // Both fields of the other table must exist and be stored columns, so a lookup cannot chain
    // through another lookup field.
    if (otherKey < 0 || otherResult < 0 || other.stored_[size_t(otherKey)] < 0 ||
        other.stored_[size_t(otherResult)] < 0)
        return &scratch;
    const auto row = other.findRowByKey(other.stored_[size_t(otherKey)], rawInt(keyDef));
    if (!row)
        return &scratch;
    scratch = other.readCell(*row, other.stored_[size_t(otherResult)]);
    return &scratch;
}

const Table::Cell* Table::pendingCell(int column) const {
    // While the table is not browsing, the buffer holds one cell per stored column and shadows the
    // row's stored values.
    if (state_ == State::Browse)
        return nullptr;
    return &buffer_[size_t(column)];
}

bool Table::isNull(int field) const {
    // Sources are tried in this order: lookup, edit buffer, current row; with no current row the
    // field reads as null.
    const int col = stored_[size_t(field)];
    if (col < 0) {
        Cell scratch;
        return lookupCell(field, scratch)->null;
    }
    if (const Cell* p = pendingCell(col))
        return p->null;
    const auto row = currentRow();
    return !row || columns_[size_t(col)].isNull(*row);
}

int64_t Table::rawInt(int field) const {
    const int col = stored_[size_t(field)];
    if (col < 0) {
        Cell scratch;
        return lookupCell(field, scratch)->i;
    }
    if (const Cell* p = pendingCell(col))
        return p->i;
    const auto row = currentRow();
    if (!row)
        return 0;
    const Column& c = columns_[size_t(col)];
    // Money columns hold 64-bit raw amounts, and every other type is read as a 32-bit value.
    return c.type() == FieldType::Money ? c.i64(*row) : c.i32(*row);
}

double Table::rawReal(int field) const {
    const int col = stored_[size_t(field)];
    if (col < 0) {
        Cell scratch;
        return lookupCell(field, scratch)->r;
    }
    if (const Cell* p = pendingCell(col))
        return p->r;
    const auto row = currentRow();
    return row ? columns_[size_t(col)].real(*row) : 0;
}

QString Table::rawText(int field) const {
    const int col = stored_[size_t(field)];
    if (col < 0) {
        Cell scratch;
        return lookupCell(field, scratch)->s;
    }
    if (const Cell* p = pendingCell(col))
        return p->s;
    const auto row = currentRow();
    return row ? columns_[size_t(col)].text(*row) : QString();
}

void Table::checkEditing(int field) const {
    // Lookup fields are read-only, and writes outside an edit state are rejected; both cases throw
    // TableError.
    if (stored_[size_t(field)] < 0)
        throw TableError(QStringLiteral("Поле %1 таблицы %2 только для чтения")
                             .arg(defs_[size_t(field)].name, name_));
    if (state_ == State::Browse)
        throw TableError(QStringLiteral("Таблица %1 не в режиме редактирования").arg(name_));
}

void Table::writeCell(int field, Cell cell) {
    checkEditing(field);
    const FieldDef& def = defs_[size_t(field)];
    // Text longer than a positive size is cut, e.g. size 5 turns "Velvet" into "Velve"; a size of
    // 0 means no limit.
    if (!cell.null && def.size > 0 && cell.s.size() > def.size)
        cell.s.truncate(def.size);
    buffer_[size_t(stored_[size_t(field)])] = std::move(cell);
    modified_ = true;
    notify(Change::Row);
    // The hook runs after the cell is stored and the row change is announced, so it sees the new
    // value.
    if (const auto& h = hooks_[size_t(field)].onChange)
        h(Field(*this, field));
}

void Table::setRawInt(int field, int64_t v) {
    Cell c;
    c.null = false;
    c.i = v;
    writeCell(field, std::move(c));
}

void Table::setRawReal(int field, double v) {
    Cell c;
    c.null = false;
    c.r = v;
    writeCell(field, std::move(c));
}

void Table::setRawText(int field, const QString& v) {
    Cell c;
    c.null = false;
    c.s = v;
    writeCell(field, std::move(c));
}

void Table::setRawNull(int field) {
    writeCell(field, Cell{});
}

QString Table::displayText(int field) {
    if (const auto& h = hooks_[size_t(field)].onGetText) {
        // The hook gets the row only while browsing; in an edit state it gets no row, since the
        // values then live in the buffer.
        if (state_ == State::Browse)
            return h(*this, currentRow());
        return h(*this, std::nullopt);
    }
    return Field(*this, field).asText();
}

void Table::setDisplayText(int field, const QString& text) {
    if (const auto& h = hooks_[size_t(field)].onSetText) {
        h(Field(*this, field), text);
        return;
    }
    Field(*this, field).setText(text);
}

// ----- direct row access

bool Table::isNullAt(size_t row, int field) const {
    const int col = stored_[size_t(field)];
    // A lookup field counts as null when its looked-up text is empty.
    if (col < 0)
        return textAt(row, field).isEmpty();
    return columns_[size_t(col)].isNull(row);
}

int Table::intAt(size_t row, int field) const {
    const int col = stored_[size_t(field)];
    if (col < 0 || columns_[size_t(col)].isNull(row))
        return 0;
    const Column& c = columns_[size_t(col)];
    // Money rounds half to even and Real rounds with qRound. Text is trimmed and parsed with
    // toInt, which gives 0 when it is not a number. Other types return the stored 32-bit value.
    switch (c.type()) {
    case FieldType::Money:
        return int(Money::fromRaw(c.i64(row)).roundHalfEven());
    case FieldType::Real:
        return qRound(c.real(row));
    case FieldType::Text:
    case FieldType::Memo:
        return c.text(row).trimmed().toInt();
    default:
        return c.i32(row);
    }
}

Money Table::moneyAt(size_t row, int field) const {
    const int col = stored_[size_t(field)];
    if (col < 0 || columns_[size_t(col)].isNull(row))
        return Money();
    const Column& c = columns_[size_t(col)];
    // Text, memo, date and bool columns give an empty Money.
    switch (c.type()) {
    case FieldType::Money:
        return Money::fromRaw(c.i64(row));
    case FieldType::Real:
        return Money::fromDouble(c.real(row));
    case FieldType::Integer:
        return Money::fromUnits(c.i32(row));
    default:
        return Money();
    }
}

QDate Table::dateAt(size_t row, int field) const {
    const int col = stored_[size_t(field)];
    if (col < 0 || columns_[size_t(col)].isNull(row) || columns_[size_t(col)].type() != FieldType::Date)
        return QDate();
    // Dates are stored as 32-bit Julian day numbers.
    return QDate::fromJulianDay(columns_[size_t(col)].i32(row));
}

bool Table::boolAt(size_t row, int field) const {
    const int col = stored_[size_t(field)];
    if (col < 0 || columns_[size_t(col)].isNull(row))
        return false;
    const Column& c = columns_[size_t(col)];
    if (c.type() == FieldType::Money)
        return c.i64(row) != 0;
    if (c.type() == FieldType::Bool || c.type() == FieldType::Integer)
        return c.i32(row) != 0;
    return false;
}

double Table::realAt(size_t row, int field) const {
    const int col = stored_[size_t(field)];
    if (col < 0 || columns_[size_t(col)].isNull(row))
        return 0;
    const Column& c = columns_[size_t(col)];
    if (c.type() == FieldType::Real)
        return c.real(row);
    if (c.type() == FieldType::Money)
        return Money::fromRaw(c.i64(row)).toDouble();
    if (c.type() == FieldType::Integer)
        return c.i32(row);
    return 0;
}

QString Table::textAt(size_t row, int field) const {
    const int col = stored_[size_t(field)];
    // Follows lookupCell, but reads the key from `row` instead of the current record and recurses
    // into the other table's textAt for the found row.
    if (col < 0) {
        const FieldDef& def = defs_[size_t(field)];
        const int keyDef = fieldIndex(def.keyField);
        if (!def.lookupTable || keyDef < 0 || stored_[size_t(keyDef)] < 0)
            return QString();
        const Column& k = columns_[size_t(stored_[size_t(keyDef)])];
        if (k.isNull(row))
            return QString();
        Table& other = *def.lookupTable;
        const int otherKey = other.fieldIndex(def.lookupKeyField);
        const int otherResult = other.fieldIndex(def.resultField);
        if (otherKey < 0 || otherResult < 0 || other.stored_[size_t(otherKey)] < 0)
            return QString();
        const int64_t key = k.type() == FieldType::Money ? k.i64(row) : k.i32(row);
        const auto orow = other.findRowByKey(other.stored_[size_t(otherKey)], key);
        return orow ? other.textAt(*orow, otherResult) : QString();
    }
    const Column& c = columns_[size_t(col)];
    if (c.isNull(row))
        return QString();
    // Non-text types go through formatValue, passing the integer or real slot that their type
    // uses.
    switch (c.type()) {
    case FieldType::Text:
    case FieldType::Memo:
        return c.text(row);
    case FieldType::Money:
        return formatValue(c.type(), false, c.i64(row), 0, QString());
    case FieldType::Real:
        return formatValue(c.type(), false, 0, c.real(row), QString());
    default:
        return formatValue(c.type(), false, c.i32(row), 0, QString());
    }
}

QString Table::displayTextAt(int viewPos, int field) {
    // viewPos is a position in the current view; viewAt turns it into the storage row that the
    // hook receives.
    const size_t row = viewAt(size_t(viewPos));
    if (const auto& h = hooks_[size_t(field)].onGetText)
        return h(*this, row);
    return textAt(row, field);
}

size_t Table::memoryBytes() const {
    // An estimate from capacities: one byte per alive flag and four bytes per entry of the view
    // and of each cached index.
    size_t bytes = alive_.capacity() + view_.capacity() * 4;
    for (const Column& c : columns_)
        bytes += c.memoryBytes();
    for (const auto& [key, ix] : indexCache_)
        bytes += ix.rows.capacity() * 4;
    return bytes;
}

} // namespace velmora
