#pragma once

#include <QString>
#include <optional>

namespace velmora {

class Table;

// A table file is an SQLite database with two tables: `records` (the stored
// fields, typed, in insertion order) and `meta` (table name, field list,
// format version, row count, a checksum of the values and, for a file
// written by a save of the whole book, that save's stamp). Internal and
// lookup fields are never written.
namespace tablefile {

constexpr int FormatVersion = 1;

// The field list as written into `meta`, e.g. "Code integer;Name text(250)".
QString fieldList(const Table& table);

// What a load learnt besides the records.
struct FileFacts {
    QString stamp;    // the book save that wrote the file; empty for a file written on its own
    QString checksum; // of the values now in the table; empty when a text had to be cut
};

// Replaces the table's records with the file's. Texts longer than their
// field are cut to its size, as an assignment would. Throws TableError when
// the file is missing, damaged, truncated or belongs to another table; the
// table keeps its records then.
FileFacts load(Table& table, const QString& path);

// Writes the records (the filter ignored) into the new file `tmpPath`,
// stamped with `stamp` (none when empty), and flushes it to the disk. Does
// not rename. Returns the checksum of the values. Throws SaveError naming
// `reportedPath` and removes `tmpPath` on failure. With `ownerOnly` the file
// is readable and writable by its owner only (it holds a password), from
// its first byte on.
QString writeFile(const Table& table, const QString& tmpPath, const QString& stamp,
                  const QString& reportedPath, bool ownerOnly = false);

// Writes the records to `path` + ".tmp", syncs it and renames it over `path`,
// so the old file stays whole until the new one is. Throws SaveError (a
// TableError) on failure, leaving the old file in place. `ownerOnly` as for
// writeFile.
void save(const Table& table, const QString& path, bool ownerOnly = false);

// The stamp in a table file's meta (empty when it has none); nothing when
// the file cannot be read as a table file.
std::optional<QString> readStamp(const QString& path);

// The checksum of the table's stored values, as a save would write it.
QString contentChecksum(const Table& table);

} // namespace tablefile
} // namespace velmora
