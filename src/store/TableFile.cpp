/*
 * Stores a table's data fields in an SQLite file and reads them back. writeFile creates a fresh
 * temporary file, writes a `records` table with one typed column per data field and a `meta` table
 * describing it, then flushes the file to disk. save wraps writeFile and hands the temporary file
 * to commitTempFile to take the target's place. load checks the meta rows against the table, then
 * streams the records into the table's columns through loadColumns. The save walk, contentChecksum
 * and load's reading loop must feed Checksum the same values, of the same widths, in the same
 * order, or a file this code wrote would fail its own checksum.
 */
#include "store/TableFile.h"

#include "store/AtomicFile.h"
#include "store/Table.h"

#include <optional>
#include <string>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace velmora::tablefile {

namespace {

// Owns a connection and closes it on scope exit, so each throw from failLoad or SaveError releases
// it; code that closes the connection by hand sets `db` to null so it is not closed twice.
struct Db {
    sqlite3* db = nullptr;
    ~Db() {
        if (db)
            sqlite3_close(db);
    }
};

// Finalizes its statement on scope exit; declared after Db inside a scope, so it is destroyed
// first.
struct Stmt {
    sqlite3_stmt* st = nullptr;
    ~Stmt() {
        if (st)
            sqlite3_finalize(st);
    }
};

// A running 64-bit checksum over every stored value, so a damaged page that
// SQLite itself still reads is caught as well.
class Checksum {
public:
    // Mixes one 64-bit word into the state and then multiplies, so both the values and their order
    // change the result.
    void add(uint64_t v) {
        h_ ^= v + 0x9e3779b97f4a7c15ULL + (h_ << 6) + (h_ >> 2);
        h_ *= 0xff51afd7ed558ccdULL;
    }
    void addNull() { add(0x6e756c6cULL); }
    // The length goes in first, so texts split differently across adjacent fields still differ.
    // For 11 bytes: add(11), one 8-byte word, then a tail of 3 bytes zero-padded to 8. A length
    // that is a multiple of 8 still adds an all-zero tail.
    void addBytes(const char* p, size_t n) {
        add(n);
        while (n >= 8) {
            uint64_t v;
            std::memcpy(&v, p, 8);
            add(v);
            p += 8;
            n -= 8;
        }
        uint64_t tail = 0;
        std::memcpy(&tail, p, n);
        add(tail);
    }
    // Mixes the double's bit pattern, so 0.0 and -0.0 give different sums.
    void addReal(double d) {
        uint64_t v;
        std::memcpy(&v, &d, 8);
        add(v);
    }
    // Hexadecimal with no padding; load compares it as text with the stored meta value.
    QString text() const { return QString::number(h_, 16); }

private:
    uint64_t h_ = 0x243f6a8885a308d3ULL;
};

// Money, dates, bools and integers all map to INTEGER; only Text/Memo and Real get their own
// SQLite type.
const char* sqlType(FieldType t) {
    switch (t) {
    case FieldType::Text:
    case FieldType::Memo:
        return "TEXT";
    case FieldType::Real:
        return "REAL";
    default:
        return "INTEGER";
    }
}

// Indexes into fieldDefs of the fields whose kind is Data, in definition order; these alone become
// file columns, and their position is the column's position in `records`.
std::vector<int> storedFields(const Table& table) {
    std::vector<int> out;
    const auto& defs = table.fieldDefs();
    for (size_t i = 0; i < defs.size(); ++i)
        if (defs[i].kind == FieldKind::Data)
            out.push_back(int(i));
    return out;
}

// The column of a field: stored and internal fields have one, in order.
std::vector<int> columnOfField(const Table& table) {
    // Lookup fields get -1; every other field takes the next column slot. For kinds Data, Lookup,
    // Data the result is 0, -1, 1.
    std::vector<int> out;
    int col = 0;
    for (const FieldDef& d : table.fieldDefs())
        out.push_back(d.kind == FieldKind::Lookup ? -1 : col++);
    return out;
}

// Wraps an SQL identifier in double quotes and doubles any quote inside it, so a"b becomes "a""b".
QString quoted(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

// Marked noreturn, so the code after each failed check runs only when that check passed.
[[noreturn]] void failLoad(const QString& path, const QString& why) {
    throw TableError(QStringLiteral("Не удалось загрузить %1: %2").arg(path, why));
}

// Why SQLite could not write: the system's reason when it has one.
QString sqliteReason(sqlite3* db, int rc) {
    // A non-zero system errno recorded by SQLite takes precedence over the result code.
    if (const int e = db ? sqlite3_system_errno(db) : 0)
        return failureReason(e);
    // Masking with 0xff reduces an extended code to its primary one (writeFile turns extended
    // codes on), e.g. SQLITE_IOERR_WRITE becomes SQLITE_IOERR and is reported as EIO.
    switch (rc & 0xff) {
    case SQLITE_FULL:
        return failureReason(ENOSPC);
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
        return failureReason(EACCES);
    case SQLITE_IOERR:
        return failureReason(EIO);
    default:
        return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    }
}

// The stored values of one record, in field order, fed to a visitor: the
// save, the checksum of the save and the checksum of a table in memory
// walk the values the same way.
template <class Visit>
void visitRow(const Table& table, const std::vector<int>& stored, size_t row, Visit&& visit) {
    const auto& defs = table.fieldDefs();
    for (size_t i = 0; i < stored.size(); ++i) {
        const int f = stored[i];
        // `i` is the field's position among the stored fields, which is also its column in
        // `records`; writeFile binds it as parameter i + 1.
        visit(i, defs[size_t(f)].type, table.column(f), row);
    }
}

// Must match load's per-type additions. A null adds one fixed word, Money adds the raw 64-bit
// value, and the int32 types are sign-extended to 64 bits as sqlite3_column_int64 would return
// them.
void addToChecksum(Checksum& sum, FieldType type, const Column& c, size_t row) {
    if (c.isNull(row)) {
        sum.addNull();
        return;
    }
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo: {
        const std::string_view u = c.utf8(row);
        sum.addBytes(u.data(), u.size());
        break;
    }
    case FieldType::Real:
        sum.addReal(c.real(row));
        break;
    case FieldType::Money:
        sum.add(uint64_t(c.i64(row)));
        break;
    default:
        sum.add(uint64_t(int64_t(c.i32(row))));
    }
}

// Cuts UTF-8 text to at most `size` characters (UTF-16 units, as a
// QString counts them); nothing when it is short enough.
std::optional<std::string> cutText(std::string_view text, int size) {
    // A size of zero or less means no limit. For size 5, the Cyrillic text "ааа" is 6 bytes, so it
    // passes this test but decodes to 3 units and is left alone.
    if (size <= 0 || text.size() <= size_t(size))
        return std::nullopt; // every character takes at least one byte
    QString s = QString::fromUtf8(text.data(), qsizetype(text.size()));
    if (s.size() <= size)
        return std::nullopt;
    s.truncate(size);
    // Truncating can leave the first half of a surrogate pair at the end; dropping it keeps the
    // text valid, one unit under `size`.
    if (s.back().isHighSurrogate())
        s.chop(1);
    return s.toUtf8().toStdString();
}

} // namespace

// Lookup and internal fields are left out, so adding one of them does not change the list that
// load compares.
QString fieldList(const Table& table) {
    QStringList parts;
    for (int f : storedFields(table)) {
        const FieldDef& d = table.fieldDefs()[size_t(f)];
        QString p = d.name + QLatin1Char(' ') + fieldTypeName(d.type);
        if (d.size > 0)
            p += QStringLiteral("(%1)").arg(d.size);
        parts << p;
    }
    return parts.join(QLatin1Char(';'));
}

// Checks run before any record is read: the path must be a regular file, and the meta must name
// this table, the format version, the exact field list, a row count and a checksum.
FileFacts load(Table& table, const QString& path) {
    if (!QFileInfo(path).isFile())
        failLoad(path, QStringLiteral("файл не найден"));
    Db db;
    // Each connection lives inside one call on one thread (NOMUTEX): SQLite's
    // locking around every column read cost about a fifth of a load.
    const QByteArray uri =
        QByteArray("file:") + QFile::encodeName(path).toPercentEncoding("/") + "?immutable=1";
    // Percent-encoding every byte except '/' keeps a '?' or '#' in the path from being read as
    // part of the URI. immutable=1 lets SQLite read without taking locks.
    if (sqlite3_open_v2(uri.constData(), &db.db,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
        failLoad(path, QString::fromUtf8(sqlite3_errmsg(db.db)));
    // Read through SQLite's small page cache, not a memory map: a mapped
    // file stays resident until the load ends and adds its whole size to the
    // program's peak memory, for no gain in speed.
    sqlite3_exec(db.db, "PRAGMA mmap_size=0", nullptr, nullptr, nullptr);

    // meta
    QString name, fields, checksum;
    // stamp stays empty when the meta has no stamp row.
    FileFacts facts;
    // -1 marks a key that is absent; either the version check or the row-count check then rejects
    // the file.
    long long version = -1, rows = -1;
    {
        Stmt st;
        if (sqlite3_prepare_v2(db.db, "SELECT key, value FROM meta", -1, &st.st, nullptr) !=
            SQLITE_OK)
            failLoad(path, QStringLiteral("это не файл таблицы (%1)")
                               .arg(QString::fromUtf8(sqlite3_errmsg(db.db))));
        int rc;
        // Unknown keys are ignored; a repeated key keeps its last value.
        while ((rc = sqlite3_step(st.st)) == SQLITE_ROW) {
            const QString key =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.st, 0)));
            const QString value =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.st, 1)));
            if (key == QLatin1String("table"))
                name = value;
            else if (key == QLatin1String("fields"))
                fields = value;
            else if (key == QLatin1String("version"))
                version = value.toLongLong();
            else if (key == QLatin1String("rows"))
                rows = value.toLongLong();
            else if (key == QLatin1String("checksum"))
                checksum = value;
            else if (key == QLatin1String("stamp"))
                facts.stamp = value;
        }
        // Anything but DONE means the step loop stopped on an error, not at the end of the rows.
        if (rc != SQLITE_DONE)
            failLoad(path, QString::fromUtf8(sqlite3_errmsg(db.db)));
    }
    if (name != table.name())
        failLoad(path, QStringLiteral("файл принадлежит другой таблице (%1)").arg(name));
    if (version != FormatVersion)
        failLoad(path, QStringLiteral("неизвестная версия формата %1").arg(version));
    // Any difference in a stored field's name, type, size or order rejects the file, so the column
    // positions below line up with `stored`.
    if (fields != fieldList(table))
        failLoad(path, QStringLiteral("другой состав полей"));
    if (rows < 0 || checksum.isEmpty())
        failLoad(path, QStringLiteral("нет числа записей"));

    const std::vector<int> stored = storedFields(table);
    const std::vector<int> colOf = columnOfField(table);
    const auto& defs = table.fieldDefs();

    Stmt st;
    QString select = QStringLiteral("SELECT ");
    for (size_t i = 0; i < stored.size(); ++i)
        select += (i ? QStringLiteral(", ") : QString()) + quoted(defs[size_t(stored[i])].name);
    // Rowid order is the order writeFile inserted the rows, which is the order the checksum was
    // taken in.
    select += QStringLiteral(" FROM records ORDER BY rowid");
    if (sqlite3_prepare_v2(db.db, select.toUtf8().constData(), -1, &st.st, nullptr) != SQLITE_OK)
        failLoad(path, QString::fromUtf8(sqlite3_errmsg(db.db)));

    bool cut = false;
    // Columns are sized from the meta row count up front; the lambda must fill exactly that many
    // rows.
    table.loadColumns(size_t(rows), [&](std::vector<Column>& columns) {
        Checksum sum;
        size_t r = 0;
        int rc;
        while ((rc = sqlite3_step(st.st)) == SQLITE_ROW) {
            // Checked before writing row r, so a file with extra rows never writes past the sized
            // columns.
            if (r >= size_t(rows))
                failLoad(path, QStringLiteral("записей больше, чем указано"));
            for (size_t i = 0; i < stored.size(); ++i) {
                const int f = stored[i];
                const FieldDef& def = defs[size_t(f)];
                // colOf turns a field index into its column slot; fields in `stored` are never
                // Lookup, so the slot is never -1.
                Column& c = columns[size_t(colOf[size_t(f)])];
                const int ct = sqlite3_column_type(st.st, int(i));
                // The checksum counts the null, but nothing is written to the column for it.
                if (ct == SQLITE_NULL) {
                    sum.addNull();
                    continue;
                }
                switch (def.type) {
                case FieldType::Text:
                case FieldType::Memo: {
                    if (ct != SQLITE_TEXT)
                        failLoad(path,
                                 QStringLiteral("неверный тип значения в поле %1").arg(def.name));
                    const char* p =
                        reinterpret_cast<const char*>(sqlite3_column_text(st.st, int(i)));
                    const size_t n = size_t(sqlite3_column_bytes(st.st, int(i)));
                    // The checksum covers the text as stored in the file, before any cut, so it
                    // still matches the meta value.
                    sum.addBytes(p, n);
                    // A text longer than its field (written by another
                    // program) is cut as an assignment would cut it; a
                    // window would otherwise lay out megabytes of it.
                    if (const auto shorter = cutText(std::string_view(p, n), def.size)) {
                        c.setUtf8(r, *shorter);
                        cut = true;
                    } else {
                        c.setUtf8(r, std::string_view(p, n));
                    }
                    break;
                }
                case FieldType::Real: {
                    // An integer-typed value is accepted here and read as a double; the checksum
                    // then uses that double's bits.
                    if (ct != SQLITE_FLOAT && ct != SQLITE_INTEGER)
                        failLoad(path,
                                 QStringLiteral("неверный тип значения в поле %1").arg(def.name));
                    const double d = sqlite3_column_double(st.st, int(i));
                    c.setReal(r, d);
                    sum.addReal(d);
                    break;
                }
                case FieldType::Money: {
                    if (ct != SQLITE_INTEGER)
                        failLoad(path,
                                 QStringLiteral("неверный тип значения в поле %1").arg(def.name));
                    const int64_t v = sqlite3_column_int64(st.st, int(i));
                    c.setI64(r, v);
                    sum.add(uint64_t(v));
                    break;
                }
                default: {
                    if (ct != SQLITE_INTEGER)
                        failLoad(path,
                                 QStringLiteral("неверный тип значения в поле %1").arg(def.name));
                    const int64_t v = sqlite3_column_int64(st.st, int(i));
                    // These columns hold 32-bit values, so a wider integer written by another
                    // program is refused instead of being silently truncated.
                    if (v < INT32_MIN || v > INT32_MAX)
                        failLoad(path,
                                 QStringLiteral("значение вне диапазона в поле %1").arg(def.name));
                    c.setI32(r, int32_t(v));
                    sum.add(uint64_t(v));
                }
                }
            }
            ++r;
        }
        if (rc != SQLITE_DONE)
            failLoad(path, QString::fromUtf8(sqlite3_errmsg(db.db)));
        if (r != size_t(rows))
            failLoad(path, QStringLiteral("прочитано %1 записей из %2").arg(r).arg(rows));
        // Checked only after every row is read, so a mismatch rejects the whole file.
        if (sum.text() != checksum)
            failLoad(path, QStringLiteral("контрольная сумма не сходится"));
    });
    // What is in memory now differs from the file when a text was cut, so
    // the next save writes it.
    facts.checksum = cut ? QString() : checksum;
    return facts;
}

QString writeFile(const Table& table, const QString& tmpPath, const QString& stamp,
                  const QString& reportedPath, bool ownerOnly) {
    // Clears a temporary file left by an earlier failed save. A directory at that path cannot be
    // removed, so it is reported below as EISDIR.
    QFile::remove(tmpPath);
    if (QFileInfo(tmpPath).isDir())
        throw SaveError(reportedPath, failureReason(EISDIR));
    const QByteArray tmpName = QFile::encodeName(tmpPath);
    // Created here, not by SQLite: its reason for a refusal is then the
    // system's own (a read-only disk is not "no such file"), and SQLite
    // takes an empty file as an empty database and keeps its mode.
    const int fd = ::open(tmpName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                          ownerOnly ? 0600 : 0644);
    // O_EXCL fails if anything appeared at the path since the removal, so the file used here is
    // always the one just created, with the chosen mode (subject to the umask).
    if (fd < 0)
        throw SaveError(reportedPath, failureReason(errno));
    ::close(fd);
    const std::vector<int> stored = storedFields(table);
    const auto& defs = table.fieldDefs();
    Checksum sum;
    {
        Db db;
        auto fail = [&](int rc) {
            const QString reason = sqliteReason(db.db, rc);
            if (db.db) {
                sqlite3_close(db.db);
                db.db = nullptr;
            }
            QFile::remove(tmpPath);
            throw SaveError(reportedPath, reason);
        };
        // Opens the empty file just created rather than letting SQLite create one.
        int rc = sqlite3_open_v2(tmpName.constData(), &db.db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc != SQLITE_OK)
            fail(rc);
        // With extended codes, `rc & 0xff` in sqliteReason recovers the primary code.
        sqlite3_extended_result_codes(db.db, 1);
        auto exec = [&](const QString& sql) {
            const int code =
                sqlite3_exec(db.db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
            if (code != SQLITE_OK)
                fail(code);
        };
        // The temporary file is synced and renamed as a whole, so SQLite's
        // own journal would only cost time here.
        exec(QStringLiteral("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; "
                            "PRAGMA locking_mode=EXCLUSIVE; PRAGMA page_size=8192"));
        QString create = QStringLiteral("CREATE TABLE records (");
        QString insert = QStringLiteral("INSERT INTO records VALUES (");
        for (size_t i = 0; i < stored.size(); ++i) {
            const FieldDef& d = defs[size_t(stored[i])];
            create += (i ? QStringLiteral(", ") : QString()) + quoted(d.name) + QLatin1Char(' ') +
                      QLatin1String(sqlType(d.type));
            insert += i ? QStringLiteral(", ?") : QStringLiteral("?");
        }
        create += QLatin1Char(')');
        insert += QLatin1Char(')');
        // The meta table is created but filled only after the records, so its checksum row is the
        // last row written.
        exec(QStringLiteral("CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT)"));
        exec(create);
        // All inserts and meta rows go into one transaction, which is committed at the end.
        exec(QStringLiteral("BEGIN"));
        size_t count = 0;
        {
            Stmt st;
            rc = sqlite3_prepare_v2(db.db, insert.toUtf8().constData(), -1, &st.st, nullptr);
            if (rc != SQLITE_OK)
                fail(rc);
            for (size_t row : table.liveRows()) {
                visitRow(
                    table, stored, row, [&](size_t i, FieldType type, const Column& c, size_t r) {
                        addToChecksum(sum, type, c, r);
                        const int bi = int(i) + 1;
                        if (c.isNull(r)) {
                            sqlite3_bind_null(st.st, bi);
                            return;
                        }
                        switch (type) {
                        case FieldType::Text:
                        case FieldType::Memo: {
                            const std::string_view u = c.utf8(r);
                            // SQLITE_STATIC does not copy; the view stays valid because the step
                            // below runs before this row's column can change.
                            sqlite3_bind_text(st.st, bi, u.data(), int(u.size()), SQLITE_STATIC);
                            break;
                        }
                        case FieldType::Real:
                            sqlite3_bind_double(st.st, bi, c.real(r));
                            break;
                        case FieldType::Money:
                            sqlite3_bind_int64(st.st, bi, c.i64(r));
                            break;
                        default:
                            sqlite3_bind_int64(st.st, bi, c.i32(r));
                        }
                    });
                rc = sqlite3_step(st.st);
                if (rc != SQLITE_DONE)
                    fail(rc);
                // Reset lets the prepared statement be reused; every parameter is bound again on
                // each row.
                sqlite3_reset(st.st);
                // Counts the live rows written, which becomes the `rows` value that load checks.
                ++count;
            }
        }
        const auto metaRow = [&](const QString& key, const QString& value) {
            QString v = value;
            // Single quotes in the value are doubled, so a table name or stamp containing one
            // stays inside its SQL literal.
            exec(QStringLiteral("INSERT INTO meta VALUES ('%1', '%2')")
                     .arg(key, v.replace(QLatin1Char('\''), QLatin1String("''"))));
        };
        metaRow(QStringLiteral("table"), table.name());
        metaRow(QStringLiteral("fields"), fieldList(table));
        metaRow(QStringLiteral("version"), QString::number(FormatVersion));
        metaRow(QStringLiteral("rows"), QString::number(count));
        // Without a stamp row, readStamp returns an empty string for the file.
        if (!stamp.isEmpty())
            metaRow(QStringLiteral("stamp"), stamp);
        // Written last, so readStamp treats a file without it as unfinished.
        metaRow(QStringLiteral("checksum"), sum.text());
        exec(QStringLiteral("COMMIT"));
        // Closing is checked because a failed close can mean the data did not reach the file; the
        // pointer is cleared afterwards so Db does not close it again.
        rc = sqlite3_close(db.db);
        if (rc != SQLITE_OK)
            fail(rc);
        db.db = nullptr;
    }
    // A non-zero result is an errno value; the temporary file is removed so no half-synced file
    // remains.
    if (const int e = flushToDisk(tmpPath, false)) {
        QFile::remove(tmpPath);
        throw SaveError(reportedPath, failureReason(e));
    }
    return sum.text();
}

// Writes without a stamp; the target is replaced only if writeFile and commitTempFile both
// succeed, and commitTempFile reports its errno through `error`.
void save(const Table& table, const QString& path, bool ownerOnly) {
    const QString tmp = path + QStringLiteral(".tmp");
    writeFile(table, tmp, QString(), path, ownerOnly);
    int error = 0;
    if (!commitTempFile(tmp, path, &error))
        throw SaveError(path, failureReason(error));
}

// Never throws: a missing file, unreadable database or absent meta table all give nothing.
std::optional<QString> readStamp(const QString& path) {
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    Db db;
    const QByteArray uri =
        QByteArray("file:") + QFile::encodeName(path).toPercentEncoding("/") + "?immutable=1";
    if (sqlite3_open_v2(uri.constData(), &db.db,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
        return std::nullopt;
    Stmt st;
    if (sqlite3_prepare_v2(db.db, "SELECT key, value FROM meta", -1, &st.st, nullptr) != SQLITE_OK)
        return std::nullopt;
    // Stays empty when the file has no stamp row but is otherwise complete.
    QString stamp;
    bool hasChecksum = false;
    int rc;
    while ((rc = sqlite3_step(st.st)) == SQLITE_ROW) {
        const char* key = reinterpret_cast<const char*>(sqlite3_column_text(st.st, 0));
        const char* value = reinterpret_cast<const char*>(sqlite3_column_text(st.st, 1));
        if (key && std::strcmp(key, "stamp") == 0)
            stamp = QString::fromUtf8(value);
        else if (key && std::strcmp(key, "checksum") == 0)
            hasChecksum = true;
    }
    // The checksum row is written last: a file without it is unfinished.
    if (rc != SQLITE_DONE || !hasChecksum)
        return std::nullopt;
    return stamp;
}

// Walks the live rows in the same order and with the same additions as writeFile, so it equals the
// checksum writeFile returns for the same values.
QString contentChecksum(const Table& table) {
    const std::vector<int> stored = storedFields(table);
    Checksum sum;
    for (size_t row : table.liveRows())
        visitRow(table, stored, row, [&](size_t, FieldType type, const Column& c, size_t r) {
            addToChecksum(sum, type, c, r);
        });
    return sum.text();
}

} // namespace velmora::tablefile
