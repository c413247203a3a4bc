// The book on disk is replaced as a whole or not at all: interrupted saves
// are finished or undone at the next load, files from different saves are
// refused, a file that cannot be written leaves every file as it was, and
// tables that did not change are not written again.

#include "book/AccountFlags.h"
#include "book/Book.h"
#include "store/BookCommit.h"
#include "store/TableFile.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <map>

// Readable failures: file names and reasons as text.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

using namespace velmora;

namespace {

using Files = std::map<QString, QByteArray>;

Files filesOf(const QString& folder) {
    Files out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        const QString p = it.next();
        out[QFileInfo(p).fileName()] = test::readAll(p);
    }
    return out;
}

void writeFiles(const QString& folder, const Files& files) {
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    for (const auto& [name, bytes] : files) {
        QFile f(folder + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
        f.write(bytes);
    }
}

QStringList temporaries(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden);
}

void addExpense(Book& book, int account, qint64 rawAmount) {
    book.tbRash.insert();
    book.tbRash.edit();
    book.tbRash["CountPoint"].setInt(account);
    book.tbRash["Summ"].setMoney(Money::fromRaw(rawAmount));
    book.tbRash.post();
    book.tbCounts.setFiltered(false);
    ASSERT_TRUE(book.tbCounts.locateInt(u"Code", account));
    book.tbCounts.edit();
    book.tbCounts["Sum"].setMoney(book.tbCounts["Sum"].asMoney() - Money::fromRaw(rawAmount));
    book.tbCounts.post();
}

// The balance of account 1 and the number of expenses: what tells the old
// book from the new one.
std::pair<qint64, int> stateOf(Book& book) {
    book.tbCounts.setFiltered(false);
    EXPECT_TRUE(book.tbCounts.locateInt(u"Code", 1));
    return {book.tbCounts["Sum"].asMoney().raw(), book.tbRash.totalRecordCount()};
}

// A book saved twice: `before` is the folder after the first save, `after`
// after the second, which added an expense, moved the balance and marked
// an account inactive (outlist.adb, counts.adb and nac.adb change).
class BookSave : public ::testing::Test {
protected:
    test::ProgramFolder folder;
    Files before, after;

    QString base() const { return folder.base(); }

    void SetUp() override {
        Book book(folder.path());
        for (const char* name : {"Кошелек", "Карта"}) {
            book.tbCounts.insert();
            book.tbCounts.edit();
            book.tbCounts["Name"].setText(QString::fromUtf8(name));
            book.tbCounts["Sum"].setMoney(Money::fromRaw(10000000));
            book.tbCounts.post();
        }
        book.tbCat.insert();
        addExpense(book, 1, 250000);
        ASSERT_TRUE(book.saveAll());
        before = filesOf(base());
        addExpense(book, 1, 7770000);
        book.tbCounts.locateInt(u"Code", 2);
        book.tbCounts.edit();
        book.tbCounts["_a"].setInt(1);
        book.tbCounts.post();
        ASSERT_TRUE(book.saveAll());
        after = filesOf(base());
    }
};

const std::pair<qint64, int> OldState{10000000 - 250000, 1};
const std::pair<qint64, int> NewState{10000000 - 250000 - 7770000, 2};

TEST_F(BookSave, SecondSaveWritesOnlyWhatChanged) {
    for (const auto& [name, bytes] : before) {
        const bool changes = name == "outlist.adb" || name == "counts.adb" || name == "nac.adb" ||
                             name == "book.commit";
        EXPECT_EQ(after.at(name) != bytes, changes) << name.toStdString();
    }
    EXPECT_TRUE(temporaries(base()).isEmpty());
}

// An interrupted save, rebuilt from the two saves' files: which record is
// in place and which of the changed files are new in place, new beside
// their old file as a temporary, or a torn temporary.
struct Interrupted {
    const char* name;
    bool recorded;                  // the new record is in place
    std::vector<const char*> moved; // new files already renamed into place
    const char* torn;               // a temporary cut in half, or nullptr
    bool expectNew;
    bool recordBeside = false; // the new record written as a temporary, not in place
};

class InterruptedSave : public BookSave, public ::testing::WithParamInterface<Interrupted> {};

TEST_P(InterruptedSave, TheNextLoadFindsTheWholeOldOrTheWholeNewBook) {
    const Interrupted c = GetParam();
    Files crashed = before;
    crashed[QStringLiteral("book.commit")] = (c.recorded ? after : before).at("book.commit");
    for (const char* changed : {"outlist.adb", "counts.adb", "nac.adb"}) {
        const QString name = QString::fromLatin1(changed);
        const bool moved = std::find_if(c.moved.begin(), c.moved.end(), [&](const char* m) {
                               return name == QLatin1String(m);
                           }) != c.moved.end();
        QByteArray bytes = after.at(name);
        if (c.torn && name == QLatin1String(c.torn))
            bytes.truncate(bytes.size() / 2);
        if (moved)
            crashed[name] = bytes;
        else
            crashed[name + QStringLiteral(".tmp")] = bytes;
    }
    if (c.recordBeside)
        crashed[QStringLiteral("book.commit.tmp")] = after.at("book.commit");
    writeFiles(base(), crashed);

    Book book(folder.path());
    ASSERT_TRUE(book.load()) << book.loadError.toStdString();
    EXPECT_EQ(stateOf(book), c.expectNew ? NewState : OldState);
    EXPECT_EQ(book.accountFlagLines,
              c.expectNew ? (QStringList{"1|0", "2|1"}) : (QStringList{"1|0", "2|0"}));
    EXPECT_TRUE(temporaries(base()).isEmpty()) << temporaries(base()).join(' ').toStdString();
    // Finished or undone, the folder is exactly one of the two saves.
    EXPECT_EQ(filesOf(base()), c.expectNew ? after : before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InterruptedSave,
    ::testing::Values(
        Interrupted{"TemporariesWrittenNotRecorded", false, {}, nullptr, false},
        Interrupted{"OneTemporaryTorn", false, {}, "counts.adb", false},
        Interrupted{"RecordWrittenButNotInPlace", false, {}, nullptr, false, true},
        Interrupted{"RecordedNothingRenamed", true, {}, nullptr, true},
        Interrupted{"RecordedHalfRenamed", true, {"outlist.adb"}, nullptr, true},
        Interrupted{
            "RecordedAllButTheFlagsRenamed", true, {"outlist.adb", "counts.adb"}, nullptr, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BookSave, FilesFromDifferentSavesAreRefusedAndNamed) {
    // The new balances beside the old journal, with nothing left to finish.
    Files mixed = after;
    mixed[QStringLiteral("outlist.adb")] = before.at("outlist.adb");
    writeFiles(base(), mixed);
    Book book(folder.path());
    EXPECT_FALSE(book.load());
    EXPECT_TRUE(book.loadFailed);
    EXPECT_TRUE(book.loadError.contains(QStringLiteral("outlist.adb")));
    EXPECT_TRUE(book.loadError.contains(QStringLiteral("из другого сохранения")));
    EXPECT_FALSE(book.saveAll());
    EXPECT_EQ(filesOf(base()), mixed); // nothing is written after a failed load
}

TEST_F(BookSave, ADamagedRecordIsALoadFailure) {
    Files damaged = after;
    damaged[QStringLiteral("book.commit")] = "velmora book commit 1\ngeneration 9\nfile cat";
    writeFiles(base(), damaged);
    Book book(folder.path());
    EXPECT_FALSE(book.load());
    EXPECT_TRUE(book.loadError.contains(QStringLiteral("book.commit")));
    EXPECT_EQ(filesOf(base()), damaged);
}

// A file of the save that cannot be written (a folder stands where its
// temporary or the file itself goes): the save fails naming it, and every
// file of the book stays as it was.
class BlockedSave : public BookSave, public ::testing::WithParamInterface<const char*> {};

TEST_P(BlockedSave, LeavesEveryFileAsItWasAndNamesTheFile) {
    const QString blocked = QString::fromLatin1(GetParam());
    Book book(folder.path());
    ASSERT_TRUE(book.load());
    addExpense(book, 1, 10000);
    book.tbCounts.locateInt(u"Code", 1);
    book.tbCounts.edit();
    book.tbCounts["_a"].setInt(1);
    book.tbCounts.post();
    ASSERT_TRUE(QDir(base()).mkdir(blocked));

    EXPECT_FALSE(book.saveAll());
    const QString target = blocked.endsWith(QLatin1String(".tmp")) ? blocked.chopped(4) : blocked;
    EXPECT_EQ(book.saveErrorFile, target);
    EXPECT_EQ(book.saveErrorReason, QStringLiteral("на месте файла находится папка"));
    EXPECT_EQ(filesOf(base()), after);
    EXPECT_TRUE(temporaries(base()).isEmpty());

    // With the obstacle gone the same book is saved whole.
    ASSERT_TRUE(QDir(base()).rmdir(blocked));
    ASSERT_TRUE(book.saveAll());
    Book again(folder.path());
    ASSERT_TRUE(again.load()) << again.loadError.toStdString();
    EXPECT_EQ(stateOf(again), std::make_pair(NewState.first - 10000, 3));
}

INSTANTIATE_TEST_SUITE_P(Files, BlockedSave,
                         ::testing::Values("counts.adb.tmp", "outlist.adb.tmp", "nac.adb.tmp",
                                           "book.commit.tmp"),
                         [](const auto& info) {
                             return QString::fromLatin1(info.param)
                                 .replace(QLatin1Char('.'), QLatin1Char('_'))
                                 .toStdString();
                         });

TEST_F(BookSave, AFolderInPlaceOfATableFileStopsTheSaveBeforeItIsRecorded) {
    Book book(folder.path());
    ASSERT_TRUE(book.load());
    addExpense(book, 1, 10000);
    ASSERT_TRUE(QFile::remove(base() + QStringLiteral("outlist.adb")));
    ASSERT_TRUE(QDir(base()).mkdir(QStringLiteral("outlist.adb")));
    EXPECT_FALSE(book.saveAll());
    EXPECT_EQ(book.saveErrorFile, QStringLiteral("outlist.adb"));
    EXPECT_EQ(book.saveErrorReason, QStringLiteral("на месте файла находится папка"));
    Files expected = after;
    expected.erase(QStringLiteral("outlist.adb"));
    EXPECT_EQ(filesOf(base()), expected);
}

TEST_F(BookSave, AnUnchangedBookWritesNothing) {
    Book book(folder.path());
    ASSERT_TRUE(book.load());
    setNACount(book.tbCounts, book.accountFlagLines); // as the start does
    const QDateTime stamp = QFileInfo(base() + QStringLiteral("book.commit")).lastModified();
    // Edited and put back as it was: still the same values.
    book.tbCounts.setFiltered(false);
    book.tbCounts.locateInt(u"Code", 1);
    const Money sum = book.tbCounts["Sum"].asMoney();
    book.tbCounts.edit();
    book.tbCounts["Sum"].setMoney(sum + Money::fromRaw(1));
    book.tbCounts.post();
    book.tbCounts.edit();
    book.tbCounts["Sum"].setMoney(sum);
    book.tbCounts.post();
    ASSERT_TRUE(book.saveAll());
    EXPECT_EQ(filesOf(base()), after);
    EXPECT_EQ(QFileInfo(base() + QStringLiteral("book.commit")).lastModified(), stamp);

    // forgetSavedState makes the next save write every table again.
    book.forgetSavedState();
    ASSERT_TRUE(book.saveAll());
    const Files rewritten = filesOf(base());
    for (const auto& f : book.files())
        EXPECT_NE(rewritten.at(QString::fromLatin1(f.file)), after.at(QString::fromLatin1(f.file)))
            << f.file; // a new stamp in each
    Book again(folder.path());
    ASSERT_TRUE(again.load()) << again.loadError.toStdString();
    EXPECT_EQ(stateOf(again), NewState);
}

TEST_F(BookSave, AnImmediateSaveTakesTheOtherChangedTablesAlong) {
    Book book(folder.path());
    ASSERT_TRUE(book.load());
    addExpense(book, 1, 10000); // the journal and the balances change
    ASSERT_TRUE(book.saveTable(book.tbCat));
    const Files now = filesOf(base());
    EXPECT_NE(now.at("outlist.adb"), after.at("outlist.adb"));
    EXPECT_NE(now.at("counts.adb"), after.at("counts.adb"));
    EXPECT_NE(now.at("cat.adb"), after.at("cat.adb")); // the one asked for is always written
    EXPECT_EQ(now.at("nac.adb"), after.at("nac.adb")); // the flags belong to the close
    Book again(folder.path());
    ASSERT_TRUE(again.load()) << again.loadError.toStdString();
    EXPECT_EQ(stateOf(again), std::make_pair(NewState.first - 10000, 3));
}

TEST(BookSaveLegacy, ABookWithoutARecordLoadsAndIsThenSavedWithOne) {
    test::ProgramFolder folder;
    {
        // Files written one by one, as the sample-book tool writes them.
        Tables tables;
        tables.tbCat.insert();
        tables.tbCat["Code"].setInt(1);
        tables.tbCat["Name"].setText(QStringLiteral("Еда"));
        tables.tbCat.post();
        for (const auto& f : tables.files())
            tablefile::save(*f.table, folder.base() + QString::fromLatin1(f.file));
    }
    const Files legacy = filesOf(folder.base());
    Book book(folder.path());
    ASSERT_TRUE(book.load()) << book.loadError.toStdString();
    book.tbRash.insert();
    ASSERT_TRUE(book.saveAll());
    const Files saved = filesOf(folder.base());
    EXPECT_TRUE(saved.count(QStringLiteral("book.commit")));
    EXPECT_NE(saved.at("outlist.adb"), legacy.at("outlist.adb"));
    EXPECT_EQ(saved.at("cat.adb"), legacy.at("cat.adb"));
    const auto record = BookCommit::readRecord(folder.base());
    ASSERT_TRUE(record.has_value());
    EXPECT_TRUE(record->stamps.count(QStringLiteral("outlist.adb")));
    EXPECT_FALSE(record->stamps.count(QStringLiteral("cat.adb")));

    Book again(folder.path());
    ASSERT_TRUE(again.load()) << again.loadError.toStdString();
    EXPECT_EQ(again.tbRash.totalRecordCount(), 1);
    again.tbCat.first();
    EXPECT_EQ(again.tbCat["Name"].asText(), QStringLiteral("Еда"));
}

} // namespace
