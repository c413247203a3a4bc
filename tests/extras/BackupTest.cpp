/*
 * Checks how Backups copies the files of the program's data folder into a dated folder under
 * RCopy. The tests cover when a copy is due (the option, the interval, a request and a failed
 * load), which top-level files are copied byte for byte, and the single message shown afterwards.
 * A copy that fails, whether part-way, on a full disk or with RCopy blocked by a file, must leave
 * no dated or working folder behind. A second copy on the same day replaces the first as a whole,
 * while a failed one leaves it intact. Book-level tests load the copy as a book: it follows the
 * save named by book.commit, carries the change log, and restarts or gives up when saves keep
 * happening during the copy.
 */
#include "extras/Backup.h"
#include "book/Book.h"
#include "book/ChangeLog.h"
#include "store/BookCommit.h"
#include "support/FakeUi.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace velmora {
namespace {

using test::FakeUi;
using test::ProgramFolder;
using test::readAll;

// Every copy in these tests lands in RCopy/2024-03-05.
const QDate Today(2024, 3, 5);

// Truncates any earlier content. A failed ASSERT ends only this helper, so the calling test goes
// on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

// Everything under RCopy, hidden names included, relative and sorted.
QStringList copiesTree(const QString& copies) {
    QStringList all;
    const QDir root(copies);
    // Only one level is read: each folder is listed as name/ followed by its files. A plain file
    // named RCopy therefore yields an empty list.
    for (const QString& dir : root.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        all << dir + QLatin1Char('/');
        for (const QString& f : QDir(root.filePath(dir)).entryList(QDir::Files | QDir::Hidden))
            all << dir + QLatin1Char('/') + f;
    }
    all.sort();
    return all;
}

class BackupTest : public ::testing::Test {
protected:
    // The last copy is set 30 days back, so the makeDueBackup calls below find a copy due. At
    // 200000 bytes, outlist.adb spans several read blocks.
    BackupTest() : book(folder.path()), backups(book, ui) {
        book.setNow(QDateTime(Today, QTime(10, 0)));
        writeFile(folder.base() + "cat.adb", "categories");
        writeFile(folder.base() + "outlist.adb", QByteArray(200000, 'x')); // several blocks
        writeFile(folder.base() + "nac.adb", "1\n0\n");
        backups.lastBackupDate = Today.addDays(-30);
    }

    QString dated(const QDate& day = Today) const {
        return folder.path() + "RCopy/" + Backups::copyFolderName(day);
    }

    ProgramFolder folder;
    Book book;
    FakeUi ui;
    Backups backups;
};

TEST_F(BackupTest, FolderNameHasTwoDigitMonthAndDay) {
    const struct {
        QDate day;
        const char* name;
    } cases[] = {{{2024, 3, 5}, "2024-03-05"},
                 {{2024, 12, 31}, "2024-12-31"},
                 {{2025, 10, 9}, "2025-10-09"}};
    for (const auto& c : cases)
        EXPECT_EQ(Backups::copyFolderName(c.day), QLatin1String(c.name));
    EXPECT_EQ(backups.copyFolder(Today), folder.path() + "RCopy/2024-03-05");
}

// A copy is made once the days since the last copy reach the interval, so 7 of 7 copies and 6 of 7
// does not. With the option off, only a request copies, and a request ignores the interval. A book
// that failed to load is never copied. A copy writes cat.adb, moves lastBackupDate to today and
// shows one message; otherwise that date stays as it was and nothing is shown.
TEST_F(BackupTest, WhenACopyIsMade) {
    const struct {
        const char* what;
        bool option;
        int interval;
        int daysSinceLast;
        bool onRequest;
        bool loadFailed;
        bool made;
    } cases[] = {
        {"6 of 7 days", true, 7, 6, false, false, false},
        {"7 of 7 days", true, 7, 7, false, false, true},
        {"more than due", true, 7, 40, false, false, true},
        {"same day, interval 1", true, 1, 0, false, false, false},
        {"option off at start", false, 7, 40, false, false, false},
        {"option off, the button", false, 7, 0, true, false, true},
        {"the button before due", true, 7, 1, true, false, true},
        {"a book that did not load", true, 7, 40, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own folder, book and UI, so no copy or date carries over.
        ProgramFolder f;
        writeFile(f.base() + "cat.adb", "categories");
        Book b(f.path());
        b.setNow(QDateTime(Today, QTime(9, 0)));
        b.loadFailed = c.loadFailed;
        FakeUi u;
        Backups copy(b, u);
        copy.cbRCopy = c.option;
        copy.seRCopy = c.interval;
        const QDate last = Today.addDays(-c.daysSinceLast);
        copy.lastBackupDate = last;

        const Backups::Result r = copy.RunRCopy(c.onRequest);

        EXPECT_EQ(r, c.made ? Backups::Result::Made : Backups::Result::Skipped);
        EXPECT_EQ(QFile::exists(f.path() + "RCopy/2024-03-05/cat.adb"), c.made);
        EXPECT_EQ(copy.lastBackupDate, c.made ? Today : last);
        EXPECT_EQ(u.asked.size(), c.made ? 1u : 0u);
    }
}

// Only top-level files are copied. The .tmp file, the subfolder and a.db are left out, while the
// five-character abcde is copied.
TEST_F(BackupTest, CopiesEveryFileOfTheDataFolderByteForByte) {
    writeFile(folder.base() + "a.db", "four characters: never copied");
    writeFile(folder.base() + "abcde", "five characters");
    writeFile(folder.base() + "cat.adb.tmp", "a save that never committed");
    QDir(folder.base()).mkpath("sub");
    writeFile(folder.base() + "sub/inner.adb", "subfolders are not copied");

    ASSERT_EQ(backups.makeDueBackup(), Backups::Result::Made);

    const QDir copy(dated());
    EXPECT_EQ(copy.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"abcde", "cat.adb", "nac.adb", "outlist.adb"}));
    for (const char* name : {"abcde", "cat.adb", "nac.adb", "outlist.adb"})
        EXPECT_EQ(readAll(copy.filePath(name)), readAll(folder.base() + name)) << name;
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0].kind, "message");
    EXPECT_EQ(ui.asked[0].caption, "Информация");
    EXPECT_EQ(ui.asked[0].text, "Создана резервная копия базы.\r\nКопия находится в папке: " +
                                    QDir::toNativeSeparators(dated()));
    // No name starting with a dot remains, so no working folder is left after success.
    EXPECT_EQ(copiesTree(folder.path() + "RCopy").filter(QRegularExpression("^\\.")),
              QStringList());
}

// Three failures are tried in turn. In the first, file one is copied, then file two is half
// written before false is returned. In the second, file two goes to /dev/full, where writes fail
// for lack of space. In the third, a plain file named RCopy stands where the folder must go.
TEST_F(BackupTest, CopyThatFailsHalfWayLeavesNoDatedFolder) {
    int calls = 0;
    const std::function<void()> cases[] = {
        [&] {
            backups.copyFile = [&calls](const QString& from, const QString& to) {
                if (++calls == 1)
                    return Backups::copyFileChecked(from, to);
                QFile out(to); // the disk fills up part of the way through
                if (out.open(QIODevice::WriteOnly))
                    out.write("par");
                return false;
            };
        },
        [&] { // the second file goes to a disk that is full
            backups.copyFile = [&calls](const QString& from, const QString& to) {
                return Backups::copyFileChecked(from,
                                                ++calls == 1 ? to : QStringLiteral("/dev/full"));
            };
        },
        [&] { writeFile(folder.path() + "RCopy", "a file where the copies go"); },
    };
    // Each case clears RCopy as a folder or a file, clears the UI, restores the real copy function
    // and the counter, then applies its own setup.
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        QDir(folder.path() + "RCopy").removeRecursively();
        QFile::remove(folder.path() + "RCopy");
        ui.asked.clear();
        backups.copyFile = &Backups::copyFileChecked;
        calls = 0;
        cases[i]();

        EXPECT_EQ(backups.makeBackupNow(), Backups::Result::Failed);

        EXPECT_FALSE(QFileInfo::exists(dated()));
        EXPECT_EQ(copiesTree(folder.path() + "RCopy"), QStringList()); // no working folder either
        ASSERT_EQ(ui.asked.size(), 1u);
        EXPECT_EQ(ui.asked[0].text, "Не удалось создать резервную копию базы!");
        EXPECT_EQ(ui.asked[0].caption, "Ошибка");
        EXPECT_EQ(backups.lastBackupDate, Today);
    }
}

// The second copy holds only the folder's state at that time: cat.adb is changed, dropped.txt is
// gone and added.txt is there.
TEST_F(BackupTest, SecondCopyOfTheDayReplacesTheFirstAsAWhole) {
    writeFile(folder.base() + "dropped.txt", "only in the first copy");
    ASSERT_EQ(backups.makeBackupNow(), Backups::Result::Made);
    writeFile(folder.base() + "cat.adb", "categories, changed");
    QFile::remove(folder.base() + "dropped.txt");
    writeFile(folder.base() + "added.txt", "only in the second copy");

    ASSERT_EQ(backups.makeBackupNow(), Backups::Result::Made);

    EXPECT_EQ(readAll(dated() + "/cat.adb"), "categories, changed");
    EXPECT_EQ(readAll(dated() + "/added.txt"), "only in the second copy");
    EXPECT_EQ(copiesTree(folder.path() + "RCopy"),
              (QStringList{"2024-03-05/", "2024-03-05/added.txt", "2024-03-05/cat.adb",
                           "2024-03-05/nac.adb", "2024-03-05/outlist.adb"}));
}

// Every file copy fails, yet the first copy stays whole: the folder and its three original files,
// four entries.
TEST_F(BackupTest, FailedSecondCopyKeepsTheFirstWhole) {
    ASSERT_EQ(backups.makeBackupNow(), Backups::Result::Made);
    writeFile(folder.base() + "cat.adb", "categories, changed");
    backups.copyFile = [](const QString&, const QString&) { return false; };

    EXPECT_EQ(backups.makeBackupNow(), Backups::Result::Failed);

    EXPECT_EQ(readAll(dated() + "/cat.adb"), "categories");
    EXPECT_EQ(readAll(dated() + "/outlist.adb"), QByteArray(200000, 'x'));
    EXPECT_EQ(copiesTree(folder.path() + "RCopy").size(), 4); // the folder and its three files
}

// A hidden .part folder left by an interrupted run is removed, and an older dated copy is kept.
TEST_F(BackupTest, LeftoversOfAnInterruptedCopyGoAndAreNeverACopy) {
    QDir(folder.path()).mkpath("RCopy/.2024-03-01.part-abc123");
    writeFile(folder.path() + "RCopy/.2024-03-01.part-abc123/cat.adb", "half");
    QDir(folder.path()).mkpath("RCopy/2024-02-01");
    writeFile(folder.path() + "RCopy/2024-02-01/cat.adb", "an old copy");

    ASSERT_EQ(backups.makeDueBackup(), Backups::Result::Made);

    EXPECT_FALSE(QFileInfo::exists(folder.path() + "RCopy/.2024-03-01.part-abc123"));
    EXPECT_EQ(readAll(folder.path() + "RCopy/2024-02-01/cat.adb"),
              "an old copy"); // copies are kept
}

// The 65535*2+17 = 131087 bytes cross two 65535-byte marks and end in a 17-byte tail. An empty
// source gives an empty copy. A missing source or a missing target folder returns false.
TEST_F(BackupTest, CheckedCopyOfOneFile) {
    const QString to = folder.path() + "copy.bin";
    QByteArray bytes;
    for (int i = 0; i < 65535 * 2 + 17; ++i)
        bytes.append(char(i * 7));
    writeFile(folder.base() + "blocks.bin", bytes);
    EXPECT_TRUE(Backups::copyFileChecked(folder.base() + "blocks.bin", to));
    EXPECT_EQ(readAll(to), bytes);
    writeFile(folder.base() + "empty.bin", QByteArray());
    EXPECT_TRUE(Backups::copyFileChecked(folder.base() + "empty.bin", to));
    EXPECT_EQ(QFileInfo(to).size(), 0);
    EXPECT_FALSE(Backups::copyFileChecked(folder.base() + "missing.bin", to));
    EXPECT_FALSE(
        Backups::copyFileChecked(folder.base() + "cat.adb", folder.path() + "no/such/folder/x"));
}

// The folder is created when absent and handed to the UI to open.
TEST_F(BackupTest, OpenCopiesFolderShowsItEvenBeforeTheFirstCopy) {
    backups.openCopiesFolder();
    ASSERT_EQ(ui.opened.size(), 1u);
    EXPECT_EQ(ui.opened[0], folder.path() + "RCopy");
    EXPECT_TRUE(QFileInfo(folder.path() + "RCopy").isDir());
}

// A book saved by the program: two accounts, an expense; the copy of it is
// loaded from a program folder of its own.
class BookBackupTest : public ::testing::Test {
protected:
    // Both accounts get raw sum 10000000, and there is one category and one expense of raw 250000
    // on account 1. saveAll writes the table files together with book.commit.
    BookBackupTest() : book(folder.path()), backups(book, ui) {
        book.setNow(QDateTime(Today, QTime(10, 0)));
        for (const char* name : {"Кошелек", "Карта"}) {
            book.tbCounts.insert();
            book.tbCounts.edit();
            book.tbCounts["Name"].setText(QString::fromUtf8(name));
            book.tbCounts["Sum"].setMoney(Money::fromRaw(10000000));
            book.tbCounts.post();
        }
        book.tbCat.insert();
        addExpense(250000);
        EXPECT_TRUE(book.saveAll());
    }

    // Adds an expense on account 1 to the tables only; it reaches disk only through a later
    // saveAll.
    void addExpense(qint64 raw) {
        book.tbRash.insert();
        book.tbRash.edit();
        book.tbRash["CountPoint"].setInt(1);
        book.tbRash["Summ"].setMoney(Money::fromRaw(raw));
        book.tbRash.post();
    }

    // The number of expenses the copy of today holds, loaded as the program
    // loads a book; -1 when it does not load.
    int expensesInCopy(bool replayLog = false) {
        // The copy is loaded in a fresh program folder, as the program would load it. With
        // replayLog, recovery of the change log must apply at least one change.
        ProgramFolder other;
        const QDir copy(folder.path() + "RCopy/" + Backups::copyFolderName(Today));
        for (const QString& name : copy.entryList(QDir::Files | QDir::Hidden))
            QFile::copy(copy.filePath(name), other.base() + name);
        Book loaded(other.path());
        if (!loaded.load()) {
            ADD_FAILURE() << loaded.loadError.toStdString();
            return -1;
        }
        if (replayLog) {
            EXPECT_GT(loaded.changeLog().recover().applied, 0);
        }
        return loaded.tbRash.totalRecordCount();
    }

    QString dated(const QString& name = {}) const {
        return folder.path() + "RCopy/" + Backups::copyFolderName(Today) +
               (name.isEmpty() ? "" : "/" + name);
    }

    QStringList copied() const {
        return QDir(folder.path() + "RCopy/" + Backups::copyFolderName(Today))
            .entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    ProgramFolder folder;
    Book book;
    FakeUi ui;
    Backups backups;
};

// sovet.adb is copied and the uncommitted .tmp file is not. Every copied file matches its source
// in bytes and permissions.
TEST_F(BookBackupTest, CopyHoldsTheRecordAndLoadsAsTheBook) {
    writeFile(folder.base() + "sovet.adb", "tips");
    writeFile(folder.base() + "counts.adb.tmp", "a save that never committed");

    ASSERT_EQ(backups.makeBackupNow(), Backups::Result::Made);

    EXPECT_EQ(expensesInCopy(), 1);
    const QStringList files = copied();
    EXPECT_TRUE(files.contains("book.commit"));
    EXPECT_TRUE(files.contains("sovet.adb"));
    EXPECT_TRUE(files.filter(QRegularExpression("\\.tmp$")).isEmpty())
        << files.join(' ').toStdString();
    for (const QString& name : files) {
        EXPECT_EQ(readAll(dated(name)), readAll(folder.base() + name)) << name.toStdString();
        // sets.adb holds the mailbox password and is the owner's only.
        EXPECT_EQ(QFileInfo(dated(name)).permissions(),
                  QFileInfo(folder.base() + name).permissions())
            << name.toStdString();
    }
    EXPECT_FALSE(QFileInfo(dated("sets.adb")).permissions() & QFile::ReadOther);
}

// A save whose record was written but whose renames were cut short: the
// recorded files are still temporaries beside the old ones. The copy takes
// the save the record names, under the files' own names.
TEST_F(BookBackupTest, SaveCutShortIsCopiedAsTheRecordNamesIt) {
    // The newer outlist.adb is moved to its .tmp name, and the older content is put back under the
    // real name.
    const QByteArray oldExpenses = readAll(folder.base() + "outlist.adb");
    addExpense(70000);
    ASSERT_TRUE(book.saveAll());
    const QByteArray newExpenses = readAll(folder.base() + "outlist.adb");
    ASSERT_TRUE(QFile::rename(folder.base() + "outlist.adb", folder.base() + "outlist.adb.tmp"));
    writeFile(folder.base() + "outlist.adb", oldExpenses);

    ASSERT_EQ(backups.makeBackupNow(), Backups::Result::Made);

    // The copy takes the newer content from the temporary file and stores it under outlist.adb, so
    // loading it finds 2 expenses.
    EXPECT_EQ(readAll(dated("outlist.adb")), newExpenses);
    EXPECT_FALSE(copied().contains("outlist.adb.tmp"));
    EXPECT_EQ(expensesInCopy(), 2);
    // The data folder is the load's to repair, not the copy's.
    EXPECT_EQ(readAll(folder.base() + "outlist.adb"), oldExpenses);
}

// Confirmed since the last save, a change is only in the change log: the
// copy holds the log of its save, and a start on the copy puts it back.
TEST_F(BookBackupTest, CopyKeepsTheChangesSinceTheLastSave) {
    // The expense is added after the last save, with the change log running, so only the log holds
    // it.
    book.changeLog().start(ui);
    addExpense(70000);

    ASSERT_EQ(backups.makeBackupNow(), Backups::Result::Made);
    book.changeLog().stop();

    EXPECT_TRUE(copied().contains(ChangeLog::FileName)) << copied().join(' ').toStdString();
    // Replaying the copied log brings the expense back: 1 saved plus 1 logged gives 2.
    EXPECT_EQ(expensesInCopy(true), 2);
}

// On the first copy of cat.adb a new save happens. The copy must start over and end with 2
// expenses and the same book.commit as the data folder.
TEST_F(BookBackupTest, SaveDuringTheCopyStartsItAgain) {
    int saves = 0;
    backups.copyFile = [&](const QString& from, const QString& to) {
        // The first table file: the record was copied, the book moves on.
        if (from.endsWith("/cat.adb") && saves == 0) {
            ++saves;
            addExpense(70000);
            EXPECT_TRUE(book.saveAll());
        }
        return Backups::copyFileChecked(from, to);
    };

    ASSERT_EQ(backups.makeBackupNow(), Backups::Result::Made);

    EXPECT_EQ(saves, 1);
    EXPECT_EQ(expensesInCopy(), 2);
    EXPECT_EQ(readAll(dated("book.commit")), readAll(folder.base() + "book.commit"));
}

// Every pass saves again when it copies cat.adb, so the book never settles. The result is Failed,
// nothing is left under RCopy and one error is shown.
TEST_F(BookBackupTest, BookThatNeverSettlesIsNotCopied) {
    backups.copyFile = [&](const QString& from, const QString& to) {
        if (from.endsWith("/cat.adb")) {
            addExpense(70000);
            EXPECT_TRUE(book.saveAll());
        }
        return Backups::copyFileChecked(from, to);
    };

    EXPECT_EQ(backups.makeBackupNow(), Backups::Result::Failed);

    EXPECT_FALSE(QFileInfo::exists(dated()));
    EXPECT_EQ(copiesTree(folder.path() + "RCopy"), QStringList());
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0].text, "Не удалось создать резервную копию базы!");
}

} // namespace
} // namespace velmora
