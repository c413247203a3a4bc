/*
 * Stores one column in parallel vectors. null_ holds a flag per row, and one value vector chosen
 * by type grows alongside it (off_ and len_ for texts). Text cells point into arena_ by offset and
 * length. Rewriting or dropping a cell leaves its old bytes there, counted in garbage_, until
 * compactArena copies only the live bytes into a new arena.
 */
#include "store/Column.h"

namespace velmora {

// Lower-case names of the field types; a value outside the enum gives an empty string.
QString fieldTypeName(FieldType type) {
    switch (type) {
    case FieldType::Integer:
        return QStringLiteral("integer");
    case FieldType::Text:
        return QStringLiteral("text");
    case FieldType::Date:
        return QStringLiteral("date");
    case FieldType::Bool:
        return QStringLiteral("bool");
    case FieldType::Money:
        return QStringLiteral("money");
    case FieldType::Real:
        return QStringLiteral("real");
    case FieldType::Memo:
        return QStringLiteral("memo");
    }
    return QString();
}

void Column::reserve(size_t n) {
    null_.reserve(n);
    if (isText()) {
        off_.reserve(n);
        len_.reserve(n);
    } else if (isWide()) {
        i64_.reserve(n);
    } else if (type_ == FieldType::Real) {
        real_.reserve(n);
    } else {
        i32_.reserve(n);
    }
}

// A null row still gets a zero slot in its value vector, so the type's vectors stay as long as
// null_.
void Column::appendNull() {
    null_.push_back(1);
    if (isText()) {
        off_.push_back(0);
        len_.push_back(0);
    } else if (isWide()) {
        i64_.push_back(0);
    } else if (type_ == FieldType::Real) {
        real_.push_back(0);
    } else {
        i32_.push_back(0);
    }
}

void Column::appendNulls(size_t n) {
    null_.resize(null_.size() + n, 1);
    if (isText()) {
        off_.resize(off_.size() + n, 0);
        len_.resize(len_.size() + n, 0);
    } else if (isWide()) {
        i64_.resize(i64_.size() + n, 0);
    } else if (type_ == FieldType::Real) {
        real_.resize(real_.size() + n, 0);
    } else {
        i32_.resize(i32_.size() + n, 0);
    }
}

void Column::clear() {
    null_.clear();
    i32_.clear();
    i64_.clear();
    real_.clear();
    off_.clear();
    len_.clear();
    arena_.clear();
    garbage_ = 0;
}

// A text's old bytes become garbage; other types keep their stale value, hidden by the flag.
void Column::setNull(size_t row) {
    null_[row] = 1;
    if (isText()) {
        garbage_ += len_[row];
        len_[row] = 0;
        off_[row] = 0;
    }
}

QString Column::text(size_t row) const {
    if (!isText()) // callers format other types themselves
        return QString();
    return QString::fromUtf8(arena_.data() + off_[row], qsizetype(len_[row]));
}

void Column::setText(size_t row, const QString& v) {
    const QByteArray utf8 = v.toUtf8();
    setUtf8(row, std::string_view(utf8.constData(), size_t(utf8.size())));
}

// Appends new bytes rather than overwriting in place, since the new text may be longer. Offsets
// are 32-bit, so the arena is compacted first, and the write is refused only if it would still
// pass UINT32_MAX bytes.
void Column::setUtf8(size_t row, std::string_view v) {
    null_[row] = 0;
    garbage_ += len_[row];
    if (arena_.size() + v.size() > UINT32_MAX)
        compactArena();
    if (arena_.size() + v.size() > UINT32_MAX)
        throw TableError(QStringLiteral("Слишком много текста в одной колонке"));
    off_[row] = uint32_t(arena_.size());
    len_[row] = uint32_t(v.size());
    arena_.append(v);
    // Edits leave dead text behind; reclaim it once it outweighs the live text.
    if (garbage_ > (1u << 20) && garbage_ * 2 > arena_.size())
        compactArena();
}

// Copies cells in row order with fresh offsets; for example, 1.5 MiB of garbage in a 2.5 MiB arena
// leaves 1 MiB.
void Column::compactArena() {
    std::string fresh;
    fresh.reserve(arena_.size() - garbage_);
    for (size_t r = 0; r < off_.size(); ++r) {
        const uint32_t off = uint32_t(fresh.size());
        fresh.append(arena_.data() + off_[r], len_[r]);
        off_[r] = off;
    }
    arena_.swap(fresh);
    garbage_ = 0;
}

// Moves kept rows forward in place, since out never passes r, then shrinks the vectors. Dropped
// text cells add to garbage, and the arena is compacted once at the end.
void Column::compact(const std::vector<uint8_t>& keep) {
    size_t out = 0;
    for (size_t r = 0; r < null_.size(); ++r) {
        if (!keep[r]) {
            if (isText())
                garbage_ += len_[r];
            continue;
        }
        null_[out] = null_[r];
        if (isText()) {
            off_[out] = off_[r];
            len_[out] = len_[r];
        } else if (isWide()) {
            i64_[out] = i64_[r];
        } else if (type_ == FieldType::Real) {
            real_[out] = real_[r];
        } else {
            i32_[out] = i32_[r];
        }
        ++out;
    }
    null_.resize(out);
    if (isText()) {
        off_.resize(out);
        len_.resize(out);
        compactArena();
    } else if (isWide()) {
        i64_.resize(out);
    } else if (type_ == FieldType::Real) {
        real_.resize(out);
    } else {
        i32_.resize(out);
    }
}

// Counts capacity, not size, so reserved but unused room is included.
size_t Column::memoryBytes() const {
    return null_.capacity() + i32_.capacity() * 4 + i64_.capacity() * 8 + real_.capacity() * 8 +
           off_.capacity() * 4 + len_.capacity() * 4 + arena_.capacity();
}

} // namespace velmora
