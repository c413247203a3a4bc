/*
 * Tests the shell's close. A window close runs the settings save hook, then the ini hook, then
 * writes every file-backed table and the account flags, and a later close request writes nothing.
 * A save that fails part way leaves every table file as it was and records the failing file and
 * the reason, which saveFailureMessage turns into the user's message. After a failed close, only
 * allowCloseAgain lets the next request save again. logSaveFailure appends timestamped lines to
 * velmora.log in the program folder.
 */
#include "ShellFixture.h"

#include "book/AccountFlags.h"

#include <QDir>
#include <QFile>

using namespace velmora;
using namespace velmora::test;

namespace {
const QDateTime kNow(QDate(2027, 3, 15), QTime(9, 30));
} // namespace

using Shutdown = ShellFixture;

TEST_F(Shutdown, TheCloseWritesEveryTableAndTheAccountFlags) {
    // Creating the first-start marker beforehand makes start() a later start, so the sample
    // journals keep their dates.
    checkFirstStart(folder.path());
    Shell& s = start(kNow);
    std::vector<QString> calls;
    // The row inserted here reaches the settings file, which shows this hook runs before the
    // tables are written.
    s.hooks.optionsSaveProcess = [&] {
        calls.push_back(QStringLiteral("settings"));
        book->tbSets.insert();
        book->tbSets.field(u"Name").setText(QStringLiteral("eVal"));
        book->tbSets.field(u"StringValue").setText(QStringLiteral("руб"));
        book->tbSets.post();
    };
    s.hooks.saveIni = [&] { calls.push_back(QStringLiteral("ini")); };

    // One new record in every file-backed table; the journal left mid-edit.
    for (const auto& f : book->files()) {
        Table& t = *f.table;
        if (&t == &book->tbSets)
            continue;
        t.setFiltered(false);
        t.insert();
        t.edit();
        if (t.hasField(u"Name"))
            t.field(u"Name").setText(QStringLiteral("новая запись"));
        if (&t != &book->tbRash)
            t.post();
    }
    book->tbCounts.setFiltered(false);
    book->tbCounts.locateInt(u"Code", 2);
    book->tbCounts.edit();
    // Account 2's flag becomes 1, which must come back as the line "2|1" in the reloaded flags.
    book->tbCounts.field(u"_a").setInt(1);
    book->tbCounts.post();

    window.closeWindow();
    EXPECT_EQ(calls, (std::vector<QString>{"settings", "ini"}));
    EXPECT_TRUE(s.closed);

    Book fresh(folder.path());
    ASSERT_TRUE(fresh.load());
    for (const auto& f : fresh.files()) {
        SCOPED_TRACE(f.file);
        Table* original = book->byName(f.table->name());
        EXPECT_EQ(f.table->totalRecordCount(), original->totalRecordCount());
    }
    // 21 sample expenses plus the one unposted record, which shows the pending edit was saved.
    EXPECT_EQ(fresh.tbRash.totalRecordCount(), 22);
    EXPECT_TRUE(fresh.tbCat.locate(u"Name", QStringLiteral("новая запись")));
    ASSERT_EQ(fresh.tbSets.totalRecordCount(), 1);
    EXPECT_EQ(fresh.tbSets.field(u"StringValue").asText(), QStringLiteral("руб"));
    EXPECT_EQ(fresh.accountFlagLines, (QStringList{"1|0", "2|1", "3|0", "4|0", "5|0"}));

    // A second close request writes nothing more.
    QFile::remove(folder.base() + QStringLiteral("cat.adb"));
    window.closeWindow();
    EXPECT_FALSE(QFile::exists(folder.base() + QStringLiteral("cat.adb")));
}

// The close must check or prepare every file before replacing any. A single unwritable file leaves
// all of them, earlier and later ones alike, unchanged.
TEST_F(Shutdown, AFailedSaveLeavesEveryFileAsItWasAndSaysWhichAndWhy) {
    checkFirstStart(folder.path());
    Shell& s = start(kNow);
    auto expected = folderBytes(folder.base());
    for (Table* t : {&book->tbCat, &book->tbIC, &book->tbDohodPlan}) {
        t->setFiltered(false);
        t->insert();
    }
    // dolg.adb cannot be replaced: a folder now stands in its place.
    ASSERT_TRUE(QFile::remove(folder.base() + QStringLiteral("dolg.adb")));
    ASSERT_TRUE(QDir(folder.base()).mkdir(QStringLiteral("dolg.adb")));
    // The folder is given a file so that folderBytes records it as an entry.
    QFile(folder.base() + QStringLiteral("dolg.adb/keep")).open(QIODevice::WriteOnly);
    expected.erase(QStringLiteral("dolg.adb"));
    expected[QStringLiteral("dolg.adb/keep")] = QByteArray();

    // FormClose returns false when the book could not be saved.
    EXPECT_FALSE(FormClose(s));
    // Neither the files before dolg.adb nor those after it were replaced
    // (the change log grew by the inserts: that is its purpose).
    auto after = folderBytes(folder.base());
    after.erase(QStringLiteral("changes.log"));
    expected.erase(QStringLiteral("changes.log"));
    EXPECT_EQ(after, expected);
    EXPECT_EQ(book->saveErrorFile, QStringLiteral("dolg.adb"));
    EXPECT_EQ(book->saveErrorReason, QStringLiteral("на месте файла находится папка"));
    EXPECT_TRUE(ui.asked.empty()); // the window tells the user, not the close itself
    // The message is at least four lines: a heading, the file, the reason, and a note that the
    // files on disk are unchanged.
    const QStringList lines = saveFailureMessage(*book).split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("Не удалось сохранить базу данных!"));
    EXPECT_EQ(lines[1], QStringLiteral("Файл: dolg.adb"));
    EXPECT_EQ(lines[2], QStringLiteral("Причина: на месте файла находится папка"));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("Файлы базы на диске остались прежними")));
}

// A folder named cat.adb.tmp makes the first save fail. The test then shows that a repeat request
// does nothing until allowCloseAgain is called.
TEST_F(Shutdown, AfterAFailedCloseTheNextCloseTriesAgain) {
    checkFirstStart(folder.path());
    Shell& s = start(kNow);
    int settingsWritten = 0;
    s.hooks.optionsSaveProcess = [&] { ++settingsWritten; };
    book->tbCat.insert();
    book->tbCat.edit();
    book->tbCat.field(u"Name").setText(QStringLiteral("После ошибки"));
    book->tbCat.post();
    const QString blocker = folder.base() + QStringLiteral("cat.adb.tmp");
    ASSERT_TRUE(QDir().mkdir(blocker));

    EXPECT_FALSE(closeSequence(s));
    // It returns true but does not run the settings hook again, as the count of 1 shows.
    EXPECT_TRUE(closeSequence(s)); // a second request alone does nothing
    EXPECT_EQ(settingsWritten, 1);
    allowCloseAgain(s);
    ASSERT_TRUE(QDir().rmdir(blocker));
    // After the re-arm and with the blocker removed, the whole sequence runs again, so the
    // settings hook count reaches 2.
    EXPECT_TRUE(closeSequence(s));
    EXPECT_EQ(settingsWritten, 2);
    Book fresh(folder.path());
    ASSERT_TRUE(fresh.load()) << fresh.loadError.toStdString();
    EXPECT_TRUE(fresh.tbCat.locate(u"Name", QStringLiteral("После ошибки")));
}

// Each call appends one line: the timestamp as yyyy-MM-dd HH:mm:ss, then "файл <name>: <reason>".
TEST_F(Shutdown, AFailureAtTheSystemsEndIsLoggedBesideTheProgram) {
    Shell& s = start(kNow);
    (void)s;
    book->saveErrorFile = QStringLiteral("outlist.adb");
    book->saveErrorReason = QStringLiteral("нет места на диске");
    ASSERT_TRUE(logSaveFailure(*book, QDateTime(QDate(2027, 3, 15), QTime(9, 30, 5))));
    book->saveErrorFile = QStringLiteral("counts.adb");
    ASSERT_TRUE(logSaveFailure(*book, QDateTime(QDate(2027, 3, 16), QTime(10, 0))));
    const QStringList lines = QString::fromUtf8(readAll(folder.file(QStringLiteral("velmora.log"))))
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2); // appended, not replaced
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("2027-03-15 09:30:05 ")));
    EXPECT_TRUE(lines[0].contains(QStringLiteral("файл outlist.adb: нет места на диске")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("файл counts.adb")));

    // A program folder that cannot take the log: the answer says so.
    Book elsewhere(folder.path() + QStringLiteral("missing/"));
    EXPECT_FALSE(logSaveFailure(elsewhere, QDateTime::currentDateTime()));
}
