#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

class Table;
struct Tables;

// A readable form of a book: one JSON file per table file, named after it
// ("cat.json" for cat.adb), holding {"table": "tbCat", "records": [{...}]}.
// Values: integers as numbers (colours may be written "0x00BBGGRR"), texts
// as strings, dates as "YYYY-MM-DD", bools as true/false, money as a text
// with a point ("1234.50"). A field left out stays empty. The account flags
// of nac.adb come from the lines of "nac.txt".
namespace booksource {

// Adds the records of a JSON table source to `table`. Throws TableError
// with the reason for unreadable JSON, another table's name, an unknown
// field or a value of the wrong kind.
void readTable(Table& table, const QString& jsonPath);

// Writes every table file (and nac.adb when nac.txt exists) of the book
// held in `sourceFolder` into `dataFolder`; a table without a source file
// is written empty. Throws TableError.
void buildBook(const QString& sourceFolder, const QString& dataFolder);

// Loads every table file of `dataFolder`; the reasons of the files that
// fail, empty when the whole book loads.
QStringList checkBook(const QString& dataFolder);

} // namespace booksource
} // namespace velmora
