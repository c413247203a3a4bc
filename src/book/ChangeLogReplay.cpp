/*
 * Reads the change log back at start-up and puts its records on the loaded tables. recover checks
 * the 40-byte header for magic, CRC, version, book identity and saved generation, then walks the
 * frames and stops at the first bad length or CRC. For each frame, Replayer decodes the payload,
 * checks it against the table's current fields and applies it through the table's replay calls;
 * finish closes the replay of every table touched. A log that cannot be used is renamed aside by
 * keepAside. A usable one leaves continueGeneration_ and continueLength_ so that start can append
 * after its last good record.
 */
#include "book/AccountFlags.h"
#include "book/Book.h"
#include "book/ChangeLog.h"
#include "book/ChangeLogFormat.h"
#include "store/Column.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <bit>
#include <set>

namespace velmora {

using namespace changelog;

namespace {

// One decoded cell: i holds I32 and I64 values, r holds reals, and s views text inside the log
// bytes, which recover keeps loaded through the whole replay.
struct Value {
    quint8 tag = Null;
    qint64 i = 0;
    double r = 0;
    std::string_view s;
};

// Null fits any type. An unknown tag fits none, so a record containing one is refused rather than
// stored.
bool fits(const Value& v, FieldType type) {
    switch (v.tag) {
    case Null:
        return true;
    case Text:
        return type == FieldType::Text || type == FieldType::Memo;
    case I64:
        return type == FieldType::Money;
    case Real:
        return type == FieldType::Real;
    case I32:
        return type == FieldType::Integer || type == FieldType::Date || type == FieldType::Bool;
    }
    return false;
}

// Called only on values that passed fits, so the default case receives I32 values, stored as 32
// bits.
void store(Column& c, size_t row, const Value& v) {
    switch (v.tag) {
    case Null:
        c.setNull(row);
        break;
    case Text:
        c.setUtf8(row, v.s);
        break;
    case I64:
        c.setI64(row, v.i);
        break;
    case Real:
        c.setReal(row, v.r);
        break;
    default:
        c.setI32(row, int32_t(v.i));
    }
}

// The column of a stored field: lookups have none.
int columnOf(const Table& table, int field) {
    // Counts the stored fields before `field`. Example: with fields Text, Lookup, Integer, field 2
    // maps to column 1.
    int column = 0;
    for (int f = 0; f < field; ++f)
        column += table.fieldDefs()[size_t(f)].kind == FieldKind::Lookup ? 0 : 1;
    return column;
}

std::vector<FieldType> storedTypes(const Table& table) {
    // The same order in which putValue wrote the values, so the value at position c belongs to
    // stored column c.
    std::vector<FieldType> types;
    for (const FieldDef& d : table.fieldDefs())
        if (d.kind != FieldKind::Lookup)
            types.push_back(d.type);
    return types;
}

// Sets the flag column of every account from `value(ordinal)`; whether any changed.
template <typename ValueOf> bool setFlags(Table& counts, ValueOf value) {
    const int field = counts.fieldIndex(u"_a");
    const int column = columnOf(counts, field);
    const std::vector<size_t> rows = counts.liveRows();
    bool changed = false;
    // Rows already holding the wanted value are skipped, so a flags record that matches the table
    // changes nothing and does not count as applied.
    for (size_t k = 0; k < rows.size(); ++k) {
        const Value v = value(k);
        const Column& c = counts.column(field);
        const bool same =
            v.tag == Null ? c.isNull(rows[k]) : !c.isNull(rows[k]) && c.i32(rows[k]) == v.i;
        if (same)
            continue;
        changed = true;
        counts.replayEdit(rows[k], [&](std::vector<Column>& cols, size_t row) {
            store(cols[size_t(column)], row, v);
        });
    }
    return changed;
}

// The flags as the start sets them from nac.adb: 0, or 1 for an account
// whose line says so.
void flagsFromLines(Table& counts, const QStringList& lines) {
    // Example: the line "12|1" marks account 12 inactive; "12|0", "12" and "x|1" mark nothing.
    std::set<int> inactive;
    for (const QString& line : lines) {
        const qsizetype bar = line.indexOf(QLatin1Char('|'));
        if (bar < 0 || bar + 1 >= line.size() || line[bar + 1] != QLatin1Char('1'))
            continue;
        bool ok = false;
        const int code = line.left(bar).trimmed().toInt(&ok);
        if (ok)
            inactive.insert(code);
    }
    const int codeField = counts.fieldIndex(u"Code");
    const std::vector<size_t> rows = counts.liveRows();
    // Each live account gets 0 or 1, never null, so the flags start from the save's state before
    // the log's flags record is compared with them.
    setFlags(counts, [&](size_t k) {
        const bool off = !counts.isNullAt(rows[k], codeField) &&
                         inactive.count(counts.intAt(rows[k], codeField)) > 0;
        return Value{I32, off ? 1 : 0, 0, {}};
    });
}

// Applies records in log order and remembers each table it touched, so finish can end the replay
// of each one once.
class Replayer {
public:
    explicit Replayer(Book& book) : book_(book), files_(book.files()) {}

    // Applies one record; false (with `why`) when the book cannot hold it.
    bool apply(const char* data, size_t size, bool& counted, QString& why) {
        Reader in{data, size};
        const quint8 kind = in.get<quint8>();
        const quint8 index = in.get<quint8>();
        // A payload too short for its kind and table byte, a table index outside the book's files,
        // or an unknown kind refuses the whole log.
        if (!in.ok || index >= files_.size() || kind < Insert || kind > Flags)
            return bad(why, QStringLiteral("неизвестная запись"));
        Table& t = *files_[index].table;
        touched_.insert(&t);
        // Any record of a known table counts; only a flags record resets this, to whether it
        // changed a flag.
        counted = true;
        if (kind == Empty) {
            t.replayEmpty();
            return in.atEnd() || bad(why, QStringLiteral("лишние данные в записи"));
        }
        if (kind == Flags) {
            if (&t != &book_.tbCounts)
                return bad(why, QStringLiteral("неизвестная запись"));
            const quint32 n = in.get<quint32>();
            std::vector<Value> flags;
            for (quint32 k = 0; k < n && in.ok; ++k) {
                const quint8 has = in.get<quint8>();
                const qint32 v = in.get<qint32>();
                flags.push_back(has ? Value{I32, v, 0, {}} : Value{});
            }
            // The flags must cover exactly as many rows as the accounts table holds, and nothing
            // may follow them.
            if (!in.atEnd() || n != quint32(t.totalRecordCount()))
                return bad(why, QStringLiteral("флаги счетов не совпадают со счетами"));
            counted = setFlags(t, [&](size_t k) { return flags[k]; });
            return true;
        }
        const quint32 ordinal = in.get<quint32>();
        // An insert has no existing row; its ordinal must equal the table's current record count,
        // so inserts replay only in the order they were logged.
        const std::optional<size_t> row =
            kind == Insert ? std::optional<size_t>(0) : t.rowOfOrdinal(ordinal);
        if (!in.ok || !row || (kind == Insert && ordinal != quint32(t.totalRecordCount())))
            return bad(why,
                       QStringLiteral("нет записи %1 в таблице %2").arg(ordinal).arg(t.name()));
        if (kind == Delete) {
            t.replayDelete(*row);
            return in.atEnd() || bad(why, QStringLiteral("лишние данные в записи"));
        }
        const std::vector<FieldType> types = storedTypes(t);
        // A field count other than the table's stored fields means the table's fields have
        // changed, and the record is refused.
        if (in.get<quint16>() != types.size())
            return bad(why, QStringLiteral("другой состав полей таблицы %1").arg(t.name()));
        std::vector<Value> values(types.size());
        for (size_t c = 0; c < types.size() && in.ok; ++c) {
            Value& v = values[c];
            v.tag = in.get<quint8>();
            if (v.tag == I32)
                v.i = in.get<qint32>();
            else if (v.tag == I64)
                v.i = in.get<qint64>();
            else if (v.tag == Real)
                v.r = std::bit_cast<double>(in.get<quint64>());
            else if (v.tag == Text) {
                const quint32 n = in.get<quint32>();
                // A text cut short leaves s empty and in.ok false; the loop then ends and the end
                // check below refuses the record.
                if (const char* s = in.bytes(n))
                    v.s = std::string_view(s, n);
            }
            if (!fits(v, types[c]))
                return bad(why, QStringLiteral("другой состав полей таблицы %1").arg(t.name()));
        }
        if (!in.atEnd())
            return bad(why, QStringLiteral("запись повреждена"));
        const auto fill = [&values](std::vector<Column>& cols, size_t r) {
            for (size_t c = 0; c < values.size(); ++c)
                store(cols[c], r, values[c]);
        };
        if (kind == Insert)
            t.replayInsert(fill);
        else
            t.replayEdit(*row, fill);
        return true;
    }

    // Ends the replay of each touched table once, after every record has been applied.
    void finish() {
        for (Table* t : touched_)
            t->replayDone();
    }

private:
    static bool bad(QString& why, const QString& what) {
        why = what;
        return false;
    }

    Book& book_;
    std::array<Tables::FileEntry, Tables::FileCount> files_;
    std::set<Table*> touched_;
};

} // namespace

void ChangeLog::keepAside(Recovery& r, const QString& why) {
    // Example: a log set aside at 14:05:09 is named changes.log.<date>-140509.bad, then -2.bad,
    // -3.bad when earlier ones exist.
    const QString stem =
        path() + QStringLiteral(".") + book_.now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // Never over an earlier one.
    QString aside = stem + QStringLiteral(".bad");
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = stem + QStringLiteral("-%1.bad").arg(n);
    const bool renamed = QFile::rename(path(), aside);
    r.keptAside = true;
    r.messages.emplace_back(
        QStringLiteral("Файл изменений %1 не применён: %2.\n%3")
            .arg(path(), why,
                 renamed ? QStringLiteral("Он сохранён под именем %1.").arg(aside)
                         : QStringLiteral("Переименовать его не удалось; он оставлен как есть.")),
        QStringLiteral("Ошибка"));
    // start checks this flag, so a refused log that could not be renamed is never overwritten.
    if (!renamed)
        keepInPlace_ = true;
}

ChangeLog::Recovery ChangeLog::recover() {
    Recovery r;
    // Reset first, so a start after a failed or skipped recover writes a fresh log.
    continueLength_ = -1;
    if (book_.loadFailed || recording_)
        return r;
    // A temporary file left by an interrupted openFresh is never part of the log.
    QFile::remove(path() + QStringLiteral(".tmp"));
    QFile f(path());
    if (!QFileInfo(path()).isFile())
        return r;
    if (!f.open(QIODevice::ReadOnly)) {
        keepAside(r, f.errorString());
        return r;
    }
    const QByteArray bytes = f.readAll();
    f.close();
    // Example: 5 bytes reading "VELMC", or 30 bytes beginning with the full magic, are deleted as
    // a log cut short; 30 bytes of anything else are set aside.
    if (bytes.size() < HeaderSize) {
        // Cut short while it was being created: nothing was recorded in it.
        if (bytes.isEmpty() || QByteArray(Magic, 8).startsWith(bytes.left(8)))
            QFile::remove(path());
        else
            keepAside(r, QStringLiteral("это не файл изменений"));
        return r;
    }
    Reader head{bytes.constData(), size_t(HeaderSize)};
    const char* magic = head.bytes(8);
    const quint32 version = head.get<quint32>();
    const QByteArray id(head.bytes(IdSize), IdSize);
    const quint64 generation = head.get<quint64>();
    const quint32 check = head.get<quint32>();
    if (std::memcmp(magic, Magic, 8) != 0 || crc32Of(bytes.constData(), HeaderSize - 4) != check) {
        keepAside(r, QStringLiteral("это не файл изменений или его заголовок повреждён"));
        return r;
    }
    if (version != Version) {
        keepAside(r, QStringLiteral("он записан другой версией программы"));
        return r;
    }
    // Without a valid identity file, bookId returns empty, which never equals the 16 bytes read
    // here, so the log is set aside.
    if (id != bookId(false)) {
        keepAside(r, QStringLiteral("он относится к другой книге"));
        return r;
    }
    if (generation < book_.savedGeneration()) {
        // The book was saved after these changes: they are in its files.
        QFile::remove(path());
        return r;
    }
    if (generation > book_.savedGeneration()) {
        keepAside(r, QStringLiteral(
                         "он продолжает более позднее сохранение книги, чем файлы в папке base"));
        return r;
    }

    Replayer replay(book_);
    // Resets the accounts' flags to what nac.txt holds before any record is compared with them.
    flagsFromLines(book_.tbCounts, book_.accountFlagLines);
    size_t pos = HeaderSize;
    QString why;
    bool refused = false;
    while (pos < size_t(bytes.size())) {
        Reader frame{bytes.constData() + pos, size_t(bytes.size()) - pos};
        const quint32 length = frame.get<quint32>();
        const quint32 crc = frame.get<quint32>();
        // A length above MaxPayload, or a frame running past the file's end, counts as damage
        // without any read beyond the buffer.
        const char* payload = frame.ok && length <= MaxPayload ? frame.bytes(length) : nullptr;
        if (!payload || crc32Of(payload, length) != crc)
            break;
        bool counted = false;
        if (!replay.apply(payload, length, counted, why)) {
            refused = true;
            break;
        }
        r.applied += counted ? 1 : 0;
        // After the loop, pos marks the end of the last record applied, or the damaged record
        // where the walk stopped.
        pos += FrameSize + length;
    }
    replay.finish();
    // Closed separately because flagsFromLines may have edited the accounts even when no record
    // touched them.
    book_.tbCounts.replayDone();
    // Example: a bad record whose length reads 20 is followed by two whole records, then a cut
    // one; 3 are reported dropped.
    if (!refused && pos < size_t(bytes.size())) {
        // The damaged record and whatever whole records follow it.
        r.dropped = 1;
        size_t next = pos + FrameSize;
        Reader first{bytes.constData() + pos, size_t(bytes.size()) - pos};
        const quint32 skip = first.get<quint32>();
        if (first.ok && skip <= MaxPayload) {
            next += skip;
            while (next + FrameSize <= size_t(bytes.size())) {
                Reader more{bytes.constData() + next, size_t(bytes.size()) - next};
                const quint32 n = more.get<quint32>();
                const quint32 c = more.get<quint32>();
                const char* p = n <= MaxPayload ? more.bytes(n) : nullptr;
                if (!p || crc32Of(p, n) != c)
                    break;
                ++r.dropped;
                next += FrameSize + n;
            }
        }
    }
    if (r.applied > 0) {
        // The flag lines are rebuilt from the replayed accounts, so they match the recovered
        // flags.
        book_.accountFlagLines = prepareNACount(book_.tbCounts);
        QString text = QStringLiteral("Восстановлено изменений после сбоя: %1").arg(r.applied);
        if (r.dropped > 0)
            text += QStringLiteral("\nПоследние записи файла изменений повреждены и не применены "
                                   "(отброшено записей: %1).")
                        .arg(r.dropped);
        r.messages.insert(r.messages.begin(), {text, QStringLiteral("Информация")});
    } else if (r.dropped > 0) {
        r.messages.emplace_back(QStringLiteral("Записи файла изменений повреждены и не применены "
                                               "(отброшено записей: %1).")
                                    .arg(r.dropped),
                                QStringLiteral("Информация"));
    }
    if (refused) {
        keepAside(r, why);
        return r;
    }
    // Until the book is saved, new changes follow the good records.
    continueGeneration_ = generation;
    continueLength_ = qint64(pos);
    return r;
}

} // namespace velmora
