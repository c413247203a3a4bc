#pragma once

#include <QString>

namespace velmora {

class Table;

// A table file is an SQLite database with two tables: `records` (the stored
// fields, typed, in insertion order) and `meta` (table name, field list,
// format version, row count and a checksum of the values). Internal and
// lookup fields are never written.
namespace tablefile {

constexpr int FormatVersion = 1;

// The field list as written into `meta`, e.g. "Code integer;Name text(250)".
QString fieldList(const Table& table);

// Replaces the table's records with the file's. Throws TableError when the
// file is missing, damaged, truncated or belongs to another table; the table
// keeps its records then.
void load(Table& table, const QString& path);

// Writes the records (the filter ignored) to `path` + ".tmp", syncs it and
// renames it over `path`, so the old file stays whole until the new one is.
// Throws TableError on failure, leaving the old file in place. With
// `ownerOnly` the file is created readable and writable by its owner only
// (it holds a password), from its first byte on.
void save(const Table& table, const QString& path, bool ownerOnly = false);

} // namespace tablefile
} // namespace velmora
