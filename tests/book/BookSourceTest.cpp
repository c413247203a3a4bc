/*
 * Builds the sample book from its JSON source into a test folder and checks that every table file
 * loads with the expected contents. It also checks that `booksource::readTable` refuses malformed
 * sources with a `TableError` naming the reason, that it converts each JSON value kind into a
 * field value, and that `checkBook` reports every file that will not load. The tables are read
 * straight into a `Tables` with `tablefile::load`, without a `Book` in between.
 */
#include "book/BookSource.h"
#include "books/SubcategoryRepair.h"
#include "store/Schema.h"
#include "store/TableFile.h"

#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

void writeText(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

} // namespace

// `buildBook` writes one table file per source into the folder, and `checkBook` then returns a
// list of problems, so an empty list means every file loaded.
TEST(BookSource, TheSampleBookBuildsAndLoads) {
    test::ProgramFolder folder;
    booksource::buildBook(QStringLiteral(VELMORA_SAMPLE_SOURCE), folder.base());
    EXPECT_TRUE(booksource::checkBook(folder.base()).isEmpty());

    // A fresh `Tables` is filled file by file from what was just built, so the counts below
    // reflect the files on disk, not any in-memory state left by the build.
    Tables t;
    for (const auto& f : t.files())
        tablefile::load(*f.table, folder.base() + QString::fromLatin1(f.file));
    // Small enough to be moved to the present on the first start.
    EXPECT_EQ(t.tbRash.totalRecordCount(), 21);
    EXPECT_EQ(t.tbInList.totalRecordCount(), 6);
    EXPECT_GE(t.tbUsers.totalRecordCount(), 2);
    EXPECT_EQ(t.tbShow.totalRecordCount(), 2);
    EXPECT_GT(t.tbRashPlan.totalRecordCount(), 0);
    EXPECT_GT(t.tbDohodPlan.totalRecordCount(), 0);
    EXPECT_GT(t.tbCrList.totalRecordCount(), 0);
    EXPECT_GT(t.tbIC.totalRecordCount(), 0);

    // Every category has exactly one "<не указано>" subcategory, in its colour.
    t.tbUnCat.setFiltered(false);
    // For each category the unfiltered subcategory table is scanned in full, matching rows by
    // `Cat` against the category's `Code`. Each matching row must carry the category's colour, and
    // exactly one of them must have the unspecified name.
    for (t.tbCat.first(); !t.tbCat.eof(); t.tbCat.next()) {
        int unspecified = 0;
        for (t.tbUnCat.first(); !t.tbUnCat.eof(); t.tbUnCat.next()) {
            if (t.tbUnCat.field(u"Cat").asInt() != t.tbCat.field(u"Code").asInt())
                continue;
            EXPECT_EQ(t.tbUnCat.field(u"Color").asInt(), t.tbCat.field(u"Color").asInt());
            if (t.tbUnCat.field(u"Name").asText() == QString::fromUtf8(kUnspecifiedSubcategory))
                ++unspecified;
        }
        EXPECT_EQ(unspecified, 1) << t.tbCat.field(u"Name").asText().toStdString();
    }
    // The first category's colour, written "0x00C8FFC8" (blue C8, green FF, red C8).
    ASSERT_TRUE(t.tbCat.locateInt(u"Code", 1));
    EXPECT_EQ(t.tbCat.field(u"Color").asInt(), 0x00C8FFC8);

    // One account in a foreign currency, with its rate.
    t.tbCounts.setFiltered(false);
    // Counts accounts whose `Long` is not "руб". Each such account must have a `Kurs` above one
    // unit, and exactly one such account must exist.
    int foreign = 0;
    for (t.tbCounts.first(); !t.tbCounts.eof(); t.tbCounts.next())
        if (t.tbCounts.field(u"Long").asText() != QStringLiteral("руб")) {
            ++foreign;
            EXPECT_GT(t.tbCounts.field(u"Kurs").asMoney(), Money::fromUnits(1));
        }
    EXPECT_EQ(foreign, 1);
}

// Every case overwrites the same JSON file and reads it into a fresh `tbCat`. The read must throw
// a `TableError` whose message contains the reason. Truncated JSON is reported by the file name,
// while the other cases name the wrong table, an unknown field, or a wrongly typed value.
TEST(BookSource, BadSourcesAreRefusedWithTheReason) {
    test::ProgramFolder folder;
    const QString json = folder.file(QStringLiteral("cat.json"));
    const std::vector<std::pair<QByteArray, QString>> cases{
        {"{\"table\": \"tbCat\", \"records\": [", "cat.json"},
        {"{\"table\": \"tbUsers\", \"records\": []}", "not the source of tbCat"},
        {"{\"table\": \"tbCat\", \"records\": [{\"Code\": 1, \"Colour\": 5}]}",
         "no stored field Colour"},
        {"{\"table\": \"tbCat\", \"records\": [{\"Code\": \"x1\"}]}", "not an integer"},
        {"{\"table\": \"tbCat\", \"records\": [{\"Name\": 7}]}", "not a text"},
    };
    for (const auto& [text, reason] : cases) {
        writeText(json, text);
        Tables t;
        try {
            booksource::readTable(t.tbCat, json);
            ADD_FAILURE() << "accepted: " << text.toStdString();
        } catch (const TableError& e) {
            EXPECT_TRUE(e.message().contains(reason)) << e.message().toStdString();
        }
    }
}

// "91.5" as a string and 10.25 as a number both become `Money`. The raw values 915000 and 102500
// show four decimal places in the raw scale. An explicit null and an absent field (`Sum` of record
// 4) both leave the field null.
TEST(BookSource, ValuesOfEveryKind) {
    test::ProgramFolder folder;
    const QString json = folder.file(QStringLiteral("counts.json"));
    writeText(json, R"({"table": "tbCounts", "records": [
        {"Code": 3, "User": 1, "Name": "Счёт", "Long": "$", "Kurs": "91.5", "Main": true, "Sum": 10.25},
        {"Code": 4, "Name": null}]})");
    Tables t;
    booksource::readTable(t.tbCounts, json);
    t.tbCounts.setFiltered(false);
    ASSERT_EQ(t.tbCounts.totalRecordCount(), 2);
    ASSERT_TRUE(t.tbCounts.locateInt(u"Code", 3));
    EXPECT_EQ(t.tbCounts.field(u"Kurs").asMoney(), Money::fromRaw(915000));
    EXPECT_EQ(t.tbCounts.field(u"Sum").asMoney(), Money::fromRaw(102500));
    EXPECT_TRUE(t.tbCounts.field(u"Main").asBool());
    EXPECT_EQ(t.tbCounts.field(u"Name").asText(), QStringLiteral("Счёт"));
    ASSERT_TRUE(t.tbCounts.locateInt(u"Code", 4));
    EXPECT_TRUE(t.tbCounts.field(u"Name").isNull());
    EXPECT_TRUE(t.tbCounts.field(u"Sum").isNull());
}

// The two problems are `dolg.adb`, which holds text that is not a table, and `show.adb`, which is
// missing. Only their count is checked.
TEST(BookSource, ACheckNamesTheFilesThatDoNotLoad) {
    test::ProgramFolder folder;
    booksource::buildBook(QStringLiteral(VELMORA_SAMPLE_SOURCE), folder.base());
    writeText(folder.base() + QStringLiteral("dolg.adb"), "not a table");
    QFile::remove(folder.base() + QStringLiteral("show.adb"));
    const QStringList problems = booksource::checkBook(folder.base());
    ASSERT_EQ(problems.size(), 2);
}
