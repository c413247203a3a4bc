// The list import: any file replaces both lists by what it holds, one
// category per "=== " line, every subcategory under a category that exists,
// no code given twice. Text that is valid UTF-8 is read as UTF-8.

#include "support/FuzzSupport.h"

#include "book/Book.h"
#include "books/Categories.h"
#include "books/ListImport.h"

#include <set>

using namespace velmora;

namespace {

// Agrees to every question and answers every file choice with the scratch file, so importAll runs
// with no user input.
class ImportUi : public fuzz::QuietUi {
public:
    explicit ImportUi(QString file) : file_(std::move(file)) {}
    bool askYesNo(const QString&, const QString&) override { return true; }
    std::optional<QString> openFile(const QString&, const QString&) override { return file_; }

private:
    QString file_;
};

// Gathers the Code of every live row and fails on the first code seen twice; the returned set
// serves the parent check below.
std::set<int> codes(const Table& table, const char* what) {
    std::set<int> seen;
    const int code = table.fieldIndex(u"Code");
    for (size_t row : table.liveRows())
        if (!seen.insert(table.intAt(row, code)).second)
            fuzz::fail(what);
    return seen;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray raw = fuzz::bytes(data, size);
    const QString text = decodeImportText(raw);
    // Applies only when no byte-order mark names an encoding and the bytes survive a UTF-8 round
    // trip unchanged; then the decoded text must equal plain UTF-8 reading.
    if (!QStringConverter::encodingForData(raw) && QString::fromUtf8(raw).toUtf8() == raw &&
        text != QString::fromUtf8(raw))
        fuzz::fail("valid UTF-8 was not read as UTF-8");

    const QString path = fuzz::writeScratch(QStringLiteral("import.txt"), data, size);
    Book book(fuzz::scratchFolder());
    ImportUi ui(path);
    Categories categories(book, ui);
    {
        // Something to be replaced.
        book.tbCat.insert();
        book.tbCat.edit();
        book.tbCat.field(u"Name").setText(QStringLiteral("Старая"));
        book.tbCat.post();
    }
    ListImport(book, ui, categories).importAll();

    // Lines of the decoded text holding "=== " anywhere; "=== A\nx\n=== B" gives 2, and the
    // category table must hold exactly that many records.
    qsizetype blocks = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (line.contains(QLatin1String("=== ")))
            ++blocks;
    if (book.tbCat.totalRecordCount() != blocks)
        fuzz::fail("not one category per block line");
    const std::set<int> cats = codes(book.tbCat, "two categories with one code");
    codes(book.tbUnCat, "two subcategories with one code");
    // Every subcategory's Cat must be one of the category codes collected above.
    const int cat = book.tbUnCat.fieldIndex(u"Cat");
    for (size_t row : book.tbUnCat.liveRows())
        if (!cats.count(book.tbUnCat.intAt(row, cat)))
            fuzz::fail("a subcategory under no category");
    return 0;
}
