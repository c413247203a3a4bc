/*
 * Round-trip and failure tests for table files, driven through a whole book and through tablefile
 * directly. fillEveryTable gives each file-backed table one record with every data field set and
 * one empty record, and dump turns a table's live rows into text so that two tables can be
 * compared record by record. The tests check three things. A saved book loads back equal. Spoiled
 * files raise a TableError that names the file, and the records already in memory stay as they
 * were. A save that cannot create its temporary file leaves the old file byte for byte.
 */
#include "book/Book.h"
#include "store/TableFile.h"

#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

// Puts one record with every field filled (and one all-empty record) into
// each file-backed table of a book.
void fillEveryTable(Book& book) {
    // seed grows once per filled data field across all tables, so fields get distinct values: with
    // seed 1 an Integer gets 1*7-3 = 4, and with seed 8 a Real gets -1.0+8/8.0 = 0.0.
    int seed = 1;
    for (const auto& entry : book.files()) {
        Table& t = *entry.table;
        for (int rec = 0; rec < 2; ++rec) {
            // The flag is raised only around the insert call and lowered before any field is
            // touched.
            book.InsFlag = true; // plain inserts, no code rule
            t.insert();
            book.InsFlag = false;
            if (rec == 1) {
                // Clearing field 0 gives the record a change while every value stays empty; the
                // round trip later expects exactly two records in each table.
                t.field(0).clear(); // an all-empty record
                t.post();
                continue;
            }
            for (const FieldDef& d : t.fieldDefs()) {
                // Only Data fields take values here; a Lookup field shows a value read through its
                // linked table.
                if (d.kind != FieldKind::Data)
                    continue;
                Field f = t[d.name];
                switch (d.type) {
                case FieldType::Integer:
                    f.setInt(seed * 7 - 3);
                    break;
                case FieldType::Text:
                case FieldType::Memo:
                    // Quotes, apostrophe, semicolon and a check mark test that separators and
                    // multibyte characters survive the file.
                    f.setText(QStringLiteral("Запись %1 «кавычки» 'апостроф' ; ✓").arg(seed));
                    break;
                case FieldType::Date:
                    f.setDate(QDate(2012, 3, 1).addDays(seed));
                    break;
                case FieldType::Bool:
                    f.setBool(seed % 2);
                    break;
                case FieldType::Money:
                    // The raw amounts are negative, so the sign must survive the file too.
                    f.setMoney(Money::fromRaw(-123456789 + seed));
                    break;
                case FieldType::Real:
                    // seed/8.0 is an exact binary fraction, so the text compare after loading is
                    // exact: seed 3 gives -0.625.
                    f.setReal(-1.0 + seed / 8.0);
                    break;
                }
                ++seed;
            }
            t.post();
        }
    }
}

// Every stored value of every record, as text, in insertion order.
QStringList dump(Table& t) {
    QStringList out;
    for (size_t row : t.liveRows()) {
        QStringList cells;
        for (size_t f = 0; f < t.fieldDefs().size(); ++f)
            if (t.fieldDefs()[f].kind == FieldKind::Data)
                cells << (t.isNullAt(row, int(f)) ? QStringLiteral("<null>") : t.textAt(row, int(f)));
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

TEST(TableFile, EveryTableRoundTrips) {
    test::useRussianLocale();
    test::ProgramFolder folder;
    Book book(folder.path());
    fillEveryTable(book);
    book.tbCounts.first();
    book.tbCounts.edit();
    book.tbCounts["_a"].setInt(1); // kept in memory only
    book.tbCounts.post();
    ASSERT_TRUE(book.saveAll());

    Book again(folder.path());
    // The load error is streamed so that a failed load shows its reason.
    ASSERT_TRUE(again.load()) << again.loadError.toStdString();
    for (size_t i = 0; i < Tables::FileCount; ++i) {
        Table& a = *book.files()[i].table;
        Table& b = *again.files()[i].table;
        // The table name is attached so that a mismatch says which table differs.
        EXPECT_EQ(dump(a), dump(b)) << a.name().toStdString();
        EXPECT_EQ(b.totalRecordCount(), 2);
    }
    again.tbCounts.first();
    // _a was set before the save, and it comes back empty after the load.
    EXPECT_TRUE(again.tbCounts["_a"].isNull());
    // A save that succeeds leaves no temporary file behind.
    EXPECT_FALSE(QFile::exists(folder.base() + QStringLiteral("outlist.adb.tmp")));
}

TEST(TableFile, BadFilesAreLoadErrorsAndKeepTheRecords) {
    test::ProgramFolder folder;
    Book book(folder.path());
    fillEveryTable(book);
    ASSERT_TRUE(book.saveAll());
    const QString cat = folder.base() + QStringLiteral("cat.adb");
    const QByteArray good = test::readAll(cat);
    ASSERT_GT(good.size(), 4096);

    struct Case {
        const char* what;
        std::function<void()> spoil;
    };
    // ASSERT inside this void lambda leaves only the lambda, not the test.
    const auto write = [&](const QByteArray& bytes) {
        QFile f(cat);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    // Before each case the good bytes are written back, so every case spoils a valid file in
    // exactly one way.
    const Case cases[] = {
        {"missing", [&] { QFile::remove(cat); }},
        {"empty", [&] { write(QByteArray()); }},
        {"not a database", [&] { write(QByteArray("1|0\n2|1\n")); }},
        {"truncated", [&] { write(good.left(good.size() / 2)); }},
        {"another table's file", [&] {
             QFile::remove(cat);
             QFile::copy(folder.base() + QStringLiteral("indata.adb"), cat);
         }},
        {"a damaged value", [&] {
             QByteArray bad = good;
             // The first letter of "Запись" takes two bytes in UTF-8, so overwriting byte at+1
             // breaks that sequence while the file length stays the same.
             const qsizetype at = bad.indexOf(QStringLiteral("Запись").toUtf8());
             ASSERT_GT(at, 0);
             bad[at + 1] = 'X';
             write(bad);
         }},
    };
    for (const Case& c : cases) {
        write(good);
        c.spoil();
        Table& t = book.tbCat;
        // This snapshot lets the check after the load show that the failed load did not touch the
        // records in memory.
        const QStringList before = dump(t);
        try {
            tablefile::load(t, cat);
            // This line is reached only if load accepted the spoiled file.
            ADD_FAILURE() << "loaded: " << c.what;
        } catch (const TableError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("cat.adb"))) << c.what;
        }
        EXPECT_EQ(dump(t), before) << c.what;
    }
}

TEST(TableFile, AFailedSaveLeavesTheOldFile) {
    test::ProgramFolder folder;
    Book book(folder.path());
    fillEveryTable(book);
    ASSERT_TRUE(book.saveAll());
    const QString path = folder.base() + QStringLiteral("users.adb");
    const QByteArray before = test::readAll(path);
    // A folder where the temporary file should go makes the save fail.
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral(".tmp/x")));
    book.tbUsers.first();
    book.tbUsers.edit();
    book.tbUsers["Name"].setText(QStringLiteral("Другое имя"));
    book.tbUsers.post();
    // A directory stands at the temporary path, so the save must throw before the real file is
    // touched.
    EXPECT_THROW(tablefile::save(book.tbUsers, path), TableError);
    // The edited name was never written, so the old bytes are still there.
    EXPECT_EQ(test::readAll(path), before);
}

} // namespace
