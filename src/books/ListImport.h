#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace velmora {

class Book;
class Categories;
class Ui;

// Replaces the whole expense classification by one read from a text file
// of category blocks: "=== Name [..]" starts a category, the non-empty
// lines after it are its subcategories ("Name [..]"), an empty line ends
// the block. Text from " [" on is ignored.
class ListImport {
public:
    ListImport(Book& book, Ui& ui, Categories& categories);

    // "Импорт всего": asks, empties both lists, asks for the file, reads it.
    void importAll();
    // Reads one file into the (emptied) lists; an empty name does nothing.
    void ImportSP(const QString& fileName);

    static const QString question;

private:
    void readLines(const QStringList& lines);

    Book& book_;
    Ui& ui_;
    Categories& categories_;
};

// The text of an import file: with a byte-order mark in that Unicode form;
// otherwise UTF-8 when the bytes are valid UTF-8, else the system's 8-bit
// code page (Windows-1251 where the system's own encoding is UTF-8).
QString decodeImportText(const QByteArray& data);

} // namespace velmora
