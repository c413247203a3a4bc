// The table-file loader. The first byte picks one of the fourteen tables of
// a book, the rest is the file. A file is either refused with a TableError,
// leaving the table as it was, or loaded; a loaded table written back and
// read again holds the same values.

#include "support/FuzzSupport.h"

#include "store/Schema.h"
#include "store/TableFile.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    static Tables book;
    static Tables reread;
    const size_t which = data[0] % Tables::FileCount;
    Table& table = *book.files()[which].table;
    Table& copy = *reread.files()[which].table;
    const QString path = fuzz::writeScratch(QStringLiteral("table.adb"), data + 1, size - 1);

    const QString before = tablefile::contentChecksum(table);
    const int rowsBefore = table.totalRecordCount();
    try {
        tablefile::load(table, path);
    } catch (const TableError&) {
        if (table.totalRecordCount() != rowsBefore || tablefile::contentChecksum(table) != before)
            fuzz::fail("a refused file changed the table");
        return 0;
    }

    const QString again = fuzz::scratchPath(QStringLiteral("again.adb"));
    try {
        tablefile::save(table, again);
    } catch (const TableError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        fuzz::fail("a loaded table could not be saved");
    }
    try {
        tablefile::load(copy, again);
    } catch (const TableError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        fuzz::fail("a saved table could not be read back");
    }
    if (copy.totalRecordCount() != table.totalRecordCount() ||
        tablefile::contentChecksum(copy) != tablefile::contentChecksum(table))
        fuzz::fail("a table read back differs from the one saved");
    return 0;
}
