/*
 * Exercises `Book` outside the commit machinery. It covers the `nac.adb` flag lines: how
 * `setNACount` applies them to `_a` under any filter, and how `prepareNACount` rebuilds them for
 * all accounts. It checks that a failed load blocks every later save and that `saveAll` writes
 * each table file plus the flags and posts pending edits. It also covers the fixed clock and data
 * path, and when `repairSubcategories` adds one unspecified subcategory per category.
 */
#include "book/Book.h"
#include "books/SubcategoryRepair.h"
#include "book/AccountFlags.h"

#include "support/TestSupport.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

// The accounts get codes 1, 2, 3 and so on in the order they are added.
void addAccount(Book& book, const QString& name) {
    book.tbCounts.insert(); // the code rule gives the code and posts
    book.tbCounts.edit();
    book.tbCounts["Name"].setText(name);
    book.tbCounts.post();
}

// Every file of the data folder with its bytes and modification time.
std::map<QString, std::pair<QByteArray, QDateTime>> snapshot(const QString& folder) {
    std::map<QString, std::pair<QByteArray, QDateTime>> out;
    QDirIterator it(folder, QDir::Files);
    while (it.hasNext()) {
        const QString p = it.next();
        out[QFileInfo(p).fileName()] = {test::readAll(p), QFileInfo(p).lastModified()};
    }
    return out;
}

TEST(AccountFlagFile, LinesDecideTheInactiveFlag) {
    test::ProgramFolder folder;
    Book book(folder.path());
    for (int i = 0; i < 10; ++i)
        addAccount(book, QStringLiteral("Счет %1").arg(i + 1));
    const QString nac = folder.base() + QStringLiteral("nac.adb");
    // `readAccountFlagFile` returns an empty optional when the file does not exist.
    EXPECT_FALSE(readAccountFlagFile(nac).has_value()); // a missing file is no error

    // "8" has no bar, "9|x" no "1": both stay active; 10 is absent: active.
    const QStringList lines{"7|1", "8", "9|x", "3|1", "1|0", "junk|1"};
    ASSERT_TRUE(writeAccountFlagFile(nac, lines));
    ASSERT_EQ(readAccountFlagFile(nac), lines);
    // The filter excludes account 2 to show that `setNACount` covers every account and then
    // restores the caller's filter.
    book.tbCounts.setFilter(QStringLiteral("Code<>2"));
    setNACount(book.tbCounts, *readAccountFlagFile(nac));
    EXPECT_EQ(book.tbCounts.filter(), QStringLiteral("Code<>2")); // the list's filter comes back
    std::map<int, int> flags;
    book.tbCounts.setFiltered(false);
    for (book.tbCounts.first(); !book.tbCounts.eof(); book.tbCounts.next())
        flags[book.tbCounts["Code"].asInt()] = book.tbCounts["_a"].asInt();
    EXPECT_EQ(flags, (std::map<int, int>{{1, 0}, {2, 0}, {3, 1}, {4, 0}, {5, 0}, {6, 0}, {7, 1}, {8, 0}, {9, 0}, {10, 0}}));

    // Written for every account, whatever filter the list has; empty flags as "0".
    book.tbCounts.setFilter(QStringLiteral("Code=7"));
    book.tbCounts.setFiltered(true);
    const QStringList rebuilt = prepareNACount(book.tbCounts);
    EXPECT_EQ(rebuilt, (QStringList{"1|0", "2|0", "3|1", "4|0", "5|0", "6|0", "7|1", "8|0", "9|0", "10|0"}));
    EXPECT_EQ(book.tbCounts.recordCount(), 1);
    // The new account gets code 11, so its line "11|0" comes last.
    addAccount(book, QStringLiteral("Новый"));
    EXPECT_EQ(prepareNACount(book.tbCounts).last(), QStringLiteral("11|0"));
}

// Removing `counts.adb` makes the load stop there. `cat.adb` was already loaded before the
// failure, and after the failure both `saveTable` and `saveAll` refuse, so the snapshot, times
// included, stays unchanged.
TEST(Book, LoadStopsAtTheFirstMissingFileAndThenWritesNothing) {
    test::ProgramFolder folder;
    {
        Book book(folder.path());
        addAccount(book, QStringLiteral("Кошелек"));
        book.tbCat.insert();
        ASSERT_TRUE(book.saveAll());
    }
    QFile::remove(folder.base() + QStringLiteral("counts.adb"));
    const auto before = snapshot(folder.base());

    Book book(folder.path());
    EXPECT_FALSE(book.load());
    EXPECT_TRUE(book.loadFailed);
    EXPECT_TRUE(book.loadError.contains(QStringLiteral("counts.adb")));
    EXPECT_EQ(book.tbCat.totalRecordCount(), 1); // loaded before the failure
    book.tbCat.insert();
    EXPECT_FALSE(book.saveTable(book.tbCat));
    EXPECT_FALSE(book.saveAll());
    EXPECT_EQ(snapshot(folder.base()), before);
}

TEST(Book, CloseSavesEveryTableAndNacInOrder) {
    test::ProgramFolder folder;
    Book book(folder.path());
    addAccount(book, QStringLiteral("Кошелек"));
    book.tbCounts.edit();
    book.tbCounts["_a"].setInt(1);
    book.tbCounts.post();
    book.tbRash.insert();
    book.tbRash.edit(); // a pending edit is posted by the close
    book.tbRash["Info"].setText(QStringLiteral("не сохранено"));
    ASSERT_TRUE(book.saveAll());
    for (const auto& f : book.files())
        EXPECT_TRUE(QFile::exists(folder.base() + QString::fromLatin1(f.file))) << f.file;
    // One line per account in the form "code|flag", followed by a newline.
    EXPECT_EQ(test::readAll(folder.base() + QStringLiteral("nac.adb")), QByteArray("1|1\n"));

    Book again(folder.path());
    ASSERT_TRUE(again.load());
    EXPECT_EQ(again.accountFlagLines, QStringList{"1|1"});
    again.tbRash.first();
    EXPECT_EQ(again.tbRash["Info"].asText(), QStringLiteral("не сохранено"));
}

TEST(Book, ClockCanBeFixed) {
    // `setNow` fixes `today()`, and `dataPath` places files under "base/" inside the book path.
    // The book never touches the disk here.
    Book book(QStringLiteral("/nowhere"));
    book.setNow(QDateTime(QDate(2012, 3, 1), QTime(10, 0)));
    EXPECT_EQ(book.today(), QDate(2012, 3, 1));
    EXPECT_EQ(book.dataPath(QStringLiteral("cat.adb")), QStringLiteral("/nowhere/base/cat.adb"));
}

class Repair : public ::testing::TestWithParam<std::pair<int, int>> {};

// (subcategories, of them named "<не указано>") -> whether every category gets one more.
TEST_P(Repair, AddsTheUnspecifiedSubcategoryOnlyWhenMissing) {
    // Worked through the parameters: (4,0) gets no repair because there are only four
    // subcategories, (5,1) and (6,0) are repaired, and (5,2) is not because two unspecified rows
    // already exist. Each repair adds three rows, one per category.
    const auto [subs, unspecified] = GetParam();
    Book book(QStringLiteral("/nowhere"));
    for (int c = 0; c < 3; ++c)
        book.tbCat.insert();
    book.tbCat.first();
    for (int s = 0; s < subs; ++s) {
        book.tbUnCat.insert();
        book.tbUnCat.edit();
        book.tbUnCat["Name"].setText(s < unspecified ? QStringLiteral("<не указано>") : QStringLiteral("Под %1").arg(s));
        book.tbUnCat.post();
    }
    // The filter is set but left inactive, so the test can check that the repair restores both the
    // filter text and the inactive state.
    book.tbUnCat.setFilter(QStringLiteral("cat=1"));
    book.tbUnCat.setFiltered(false);
    const bool expectRepair = subs > 4 && unspecified < 2;
    EXPECT_EQ(repairSubcategories(book), expectRepair);
    EXPECT_EQ(book.tbUnCat.totalRecordCount(), subs + (expectRepair ? 3 : 0));
    EXPECT_EQ(book.tbUnCat.filter(), QStringLiteral("cat=1"));
    EXPECT_FALSE(book.tbUnCat.filtered());
    if (expectRepair) {
        // One new "<не указано>" per category, each with its category's code.
        book.tbUnCat.setFilter(QStringLiteral("Name='<не указано>'"));
        book.tbUnCat.setFiltered(true);
        std::vector<int> cats;
        // The new rows are told apart by codes above `subs`, because codes continue on from the
        // existing subcategories.
        for (book.tbUnCat.first(); !book.tbUnCat.eof(); book.tbUnCat.next())
            if (book.tbUnCat["Code"].asInt() > subs)
                cats.push_back(book.tbUnCat["Cat"].asInt());
        std::sort(cats.begin(), cats.end());
        EXPECT_EQ(cats, (std::vector<int>{1, 2, 3}));
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, Repair,
                         ::testing::Values(std::pair{4, 0}, std::pair{5, 1}, std::pair{5, 2}, std::pair{6, 0}));

} // namespace
