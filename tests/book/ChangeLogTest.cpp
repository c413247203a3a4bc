// Changes made between two saves of the book survive a session that ends
// without its close: they are put back at the next start exactly as the
// user left them, a damaged tail is dropped and reported, and a log that
// does not belong to the book on disk is never applied nor lost.

#include "book/ChangeLog.h"
#include "book/AccountFlags.h"
#include "book/Book.h"
#include "book/SettingsRows.h"
#include "store/TableFile.h"

#include "support/FakeUi.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <sys/resource.h>

using namespace velmora;

namespace {

// What a user sees of a book: every stored table's values in order, and
// the accounts' flags as nac.adb would hold them.
struct Snapshot {
    std::map<QString, QString> tables;
    QStringList flags;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshotOf(Book& book) {
    Snapshot s;
    for (const Tables::FileEntry& f : book.files())
        s.tables[QString::fromLatin1(f.file)] = tablefile::contentChecksum(*f.table);
    s.flags = prepareNACount(book.tbCounts);
    return s;
}

std::string differences(const Snapshot& a, const Snapshot& b) {
    std::string out;
    for (const auto& [file, sum] : a.tables)
        if (b.tables.at(file) != sum)
            out += file.toStdString() + " ";
    if (a.flags != b.flags)
        out += "nac.adb";
    return out;
}

int expenseCode(Book& book) {
    book.tbRash.insert(); // the code rule posts the new record at once
    return book.tbRash["Code"].asInt();
}

void addExpense(Book& book, int account, qint64 raw) {
    expenseCode(book);
    book.tbRash.edit();
    book.tbRash["CountPoint"].setInt(account);
    book.tbRash["Summ"].setMoney(Money::fromRaw(raw));
    book.tbRash.post();
    // The balance moves as the journal's handler would move it.
    book.tbCounts.setFiltered(false);
    ASSERT_TRUE(book.tbCounts.locateInt(u"Code", account));
    book.tbCounts.edit();
    book.tbCounts["Sum"].setMoney(book.tbCounts["Sum"].asMoney() - Money::fromRaw(raw));
    book.tbCounts.post();
}

void setFlag(Book& book, int account, int value) {
    book.tbCounts.setFiltered(false);
    ASSERT_TRUE(book.tbCounts.locateInt(u"Code", account));
    book.tbCounts.edit();
    book.tbCounts["_a"].setInt(value);
    book.tbCounts.post();
}

void deleteExpense(Book& book, int code) {
    book.tbRash.setFiltered(false);
    ASSERT_TRUE(book.tbRash.locateInt(u"Code", code));
    ASSERT_TRUE(book.tbRash.remove());
}

// A saved book of three accounts (one inactive), a category, a settings
// row and `expenses` expenses; then sessions on it that end either with
// the close (save) or with a crash (the Book goes away unsaved).
class ChangeLogTest : public ::testing::Test {
protected:
    test::ProgramFolder folder;
    test::FakeUi ui;

    void makeBook(int expenses = 5) {
        Book book(folder.path());
        for (const char* name : {"Кошелек", "Карта", "Вклад"}) {
            book.tbCounts.insert();
            book.tbCounts.edit();
            book.tbCounts["Name"].setText(QString::fromUtf8(name));
            book.tbCounts["Sum"].setMoney(Money::fromRaw(100000000));
            book.tbCounts.post();
        }
        setFlag(book, 3, 1);
        book.tbCat.insert();
        SetIniParam(book.tbSets, QStringLiteral("Color"), 5, QStringLiteral("синий"), true, 1.5);
        for (int i = 0; i < expenses; ++i)
            addExpense(book, 1 + i % 2, 10000 * (i + 1));
        ASSERT_TRUE(book.saveAll());
    }

    // A session that has loaded the book, put back any log and started its own.
    std::unique_ptr<Book> open() {
        auto book = std::make_unique<Book>(folder.path());
        EXPECT_TRUE(book->load());
        setNACount(book->tbCounts, book->accountFlagLines);
        return book;
    }
    ChangeLog::Recovery startSession(Book& book) {
        ChangeLog::Recovery r = book.changeLog().recover();
        if (r.needsSave()) {
            EXPECT_TRUE(book.saveAll());
        }
        setNACount(book.tbCounts, book.accountFlagLines);
        book.changeLog().start(ui);
        return r;
    }
    // The next start after a crash: what it restored and the book it shows.
    std::pair<ChangeLog::Recovery, Snapshot> restart() {
        auto book = open();
        const ChangeLog::Recovery r = startSession(*book);
        const Snapshot s = snapshotOf(*book);
        return {r, s};
    }
    QString logPath() const { return folder.base() + QString::fromLatin1(ChangeLog::FileName); }
    QStringList keptAside() const {
        return QDir(folder.base()).entryList({QStringLiteral("changes.log.*.bad")}, QDir::Files);
    }

    // Changes of every kind on several tables, including a settings row
    // saved at once, an account flag and a deleted expense.
    void makeChanges(Book& book) {
        addExpense(book, 2, 123456);
        addExpense(book, 1, 50);
        setFlag(book, 3, 0);
        setFlag(book, 2, 1);
        deleteExpense(book, 2);
        book.tbRash.setFiltered(false);
        ASSERT_TRUE(book.tbRash.locateInt(u"Code", 4));
        book.tbRash.edit();
        book.tbRash["Info"].setText(QStringLiteral("Подарок «маме»"));
        book.tbRash.post();
        SetIniParam(book.tbSets, QStringLiteral("Color"), 7, QStringLiteral("красный"), false,
                    2.25);
        ASSERT_TRUE(book.saveTable(book.tbSets)); // saved at once, as the options do
        // Emptied and filled again, as the close writes the settings.
        book.tbSets.emptyTable();
        SetIniParam(book.tbSets, QStringLiteral("Color"), 8, QStringLiteral("белый"), true, 0.5);
        SetIniParam(book.tbSets, QStringLiteral("Size"), 3, QString(), false, 0);
        book.tbCat.insert();
        book.tbCat.edit();
        book.tbCat["Name"].setText(QStringLiteral("Хобби"));
        book.tbCat.post();
        addExpense(book, 2, 999);
    }
};

TEST_F(ChangeLogTest, ChangesOfACrashedSessionComeBackExactlyAndAreSaved) {
    makeBook();
    Snapshot saved, expected;
    int nextCode = 0;
    {
        auto book = open();
        startSession(*book);
        saved = snapshotOf(*book);
        makeChanges(*book);
        expected = snapshotOf(*book);
        nextCode = book->tbRash["Code"].asInt() + 1;
    } // killed: no close, no save
    ASSERT_NE(saved, expected);
    ui.asked.clear();

    auto [recovery, restored] = restart();
    EXPECT_GT(recovery.applied, 0);
    EXPECT_EQ(recovery.dropped, 0);
    EXPECT_EQ(restored, expected) << differences(restored, expected);
    ASSERT_EQ(recovery.messages.size(), 1u);
    EXPECT_EQ(recovery.messages[0].first,
              QStringLiteral("Восстановлено изменений после сбоя: %1").arg(recovery.applied));
    EXPECT_EQ(recovery.messages[0].second, QStringLiteral("Информация"));
    EXPECT_TRUE(ui.asked.empty());

    // The start saved the book: its files alone give the same book, nac.adb
    // included, and nothing is put back twice.
    {
        Book book(folder.path());
        ASSERT_TRUE(book.load());
        setNACount(book.tbCounts, book.accountFlagLines);
        EXPECT_EQ(snapshotOf(book), expected) << differences(snapshotOf(book), expected);
    }
    auto [again, same] = restart();
    EXPECT_EQ(again.applied, 0);
    EXPECT_TRUE(again.messages.empty());
    EXPECT_EQ(same, expected);

    // Codes go on from the restored ones.
    auto book = open();
    startSession(*book);
    EXPECT_EQ(expenseCode(*book), nextCode);
}

TEST_F(ChangeLogTest, RowsAreFoundAgainAfterTheTableWasCompacted) {
    // Enough deletes for the table to drop its deleted rows mid-session;
    // later edits must still reach the same records.
    makeBook(6000);
    Snapshot expected;
    {
        auto book = open();
        startSession(*book);
        Table& rash = book->tbRash;
        rash.setFiltered(false);
        rash.setIndexFieldNames(QString());
        rash.first();
        int n = 0;
        while (!rash.eof() && n < 4900) {
            if (n % 7 == 3) {
                rash.next();
            } else {
                ASSERT_TRUE(rash.remove());
            }
            ++n;
        }
        ASSERT_LT(rash.totalRecordCount(), 6000 - 4096);
        for (int code : {4, 4950, 5000, 5999}) {
            ASSERT_TRUE(rash.locateInt(u"Code", code));
            rash.edit();
            rash["Info"].setText(QStringLiteral("после сжатия %1").arg(code));
            rash.post();
        }
        deleteExpense(*book, 5998);
        expected = snapshotOf(*book);
    }
    auto [recovery, restored] = restart();
    EXPECT_GT(recovery.applied, 4000);
    EXPECT_EQ(restored, expected) << differences(restored, expected);
}

TEST_F(ChangeLogTest, ChangesBeforeAndAfterASaveOfOneTableAllComeBack) {
    // An account flag changed, then another table saved at once (nac.adb is
    // written only at the close), then more changes: all of them survive.
    makeBook();
    Snapshot expected;
    {
        auto book = open();
        startSession(*book);
        setFlag(*book, 1, 1);
        addExpense(*book, 2, 777);
        ASSERT_TRUE(book->saveTable(book->tbCat));
        addExpense(*book, 2, 888); // account 1 itself is not logged again
        expected = snapshotOf(*book);
    }
    auto [recovery, restored] = restart();
    EXPECT_GT(recovery.applied, 0);
    EXPECT_EQ(restored, expected) << differences(restored, expected);
}

TEST_F(ChangeLogTest, AnEntryUnderWayIsWrittenOnlyWithTheChangeThatEndsIt) {
    // While a new record waits for its dialog (InsFlag), a kill must find
    // none of its records; once it ends, all of them are written together.
    makeBook();
    Snapshot expected;
    {
        auto book = open();
        startSession(*book);
        const qint64 before = QFile(logPath()).size();
        book->InsFlag = true;
        book->tbCat.edit();
        book->tbCat["Name"].setText(QStringLiteral("Заготовка"));
        book->tbCat.post();
        EXPECT_EQ(QFile(logPath()).size(), before);
        book->InsFlag = false;
        addExpense(*book, 1, 1234);
        EXPECT_GT(QFile(logPath()).size(), before);
        expected = snapshotOf(*book);
    }
    auto [recovery, restored] = restart();
    EXPECT_EQ(restored, expected) << differences(restored, expected);
}

TEST_F(ChangeLogTest, TheCloseSaveEmptiesTheLog) {
    makeBook();
    Snapshot expected;
    {
        auto book = open();
        startSession(*book);
        makeChanges(*book);
        ASSERT_TRUE(book->saveAll());
        expected = snapshotOf(*book);
    }
    auto [recovery, restored] = restart();
    EXPECT_EQ(recovery.applied, 0);
    EXPECT_TRUE(recovery.messages.empty());
    EXPECT_EQ(restored, expected);
}

TEST_F(ChangeLogTest, ALogOlderThanTheBookIsIgnored) {
    // A crash after the save was recorded but before the log started
    // afresh: its changes are already in the files and must not be added twice.
    makeBook();
    Snapshot expected;
    QByteArray stale;
    {
        auto book = open();
        startSession(*book);
        addExpense(*book, 1, 4242);
        book->changeLog().flush();
        stale = test::readAll(logPath());
        ASSERT_TRUE(book->saveAll());
        expected = snapshotOf(*book);
    }
    QFile f(logPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(stale);
    f.close();
    auto [recovery, restored] = restart();
    EXPECT_EQ(recovery.applied, 0);
    EXPECT_TRUE(recovery.messages.empty());
    EXPECT_EQ(restored, expected) << differences(restored, expected);
    EXPECT_TRUE(keptAside().isEmpty());
}

TEST_F(ChangeLogTest, ALogOfAnotherBookIsRefusedAndKept) {
    makeBook();
    QByteArray foreign;
    {
        // Another folder's book with changes in its log.
        test::ProgramFolder other;
        {
            Book book(other.path());
            ASSERT_TRUE(book.saveAll());
        }
        Book book(other.path());
        ASSERT_TRUE(book.load());
        book.changeLog().recover();
        book.changeLog().start(ui);
        book.tbCat.insert();
        book.changeLog().stop();
        foreign = test::readAll(other.base() + QString::fromLatin1(ChangeLog::FileName));
    }
    Snapshot before;
    {
        auto book = open();
        before = snapshotOf(*book);
    }
    // Copied over this book's own (clean) log.
    {
        auto book = open();
        startSession(*book);
    }
    QFile f(logPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(foreign);
    f.close();

    auto [recovery, restored] = restart();
    EXPECT_EQ(recovery.applied, 0);
    EXPECT_EQ(restored, before);
    ASSERT_EQ(recovery.messages.size(), 1u);
    EXPECT_EQ(recovery.messages[0].second, QStringLiteral("Ошибка"));
    EXPECT_TRUE(recovery.messages[0].first.contains(QStringLiteral("другой книге")));
    const QStringList aside = keptAside();
    ASSERT_EQ(aside.size(), 1);
    EXPECT_TRUE(recovery.messages[0].first.contains(aside[0]));
    EXPECT_EQ(test::readAll(folder.base() + aside[0]), foreign);
}

// The log of a session whose last change is a settings row, and the
// book before and after that change.
class TornLog : public ChangeLogTest {
protected:
    Snapshot beforeLast, afterLast;
    QByteArray log;
    qint64 lastRecord = 0; // the size of the last record

    void SetUp() override {
        makeBook();
        auto book = open();
        startSession(*book);
        addExpense(*book, 2, 31337);
        beforeLast = snapshotOf(*book);
        book->changeLog().flush();
        const qint64 sizeBefore = test::readAll(logPath()).size();
        SetIniParam(book->tbSets, QStringLiteral("Color"), 9, QStringLiteral("зелёный"), true, 3.5);
        afterLast = snapshotOf(*book);
        book.reset();
        log = test::readAll(logPath());
        lastRecord = log.size() - sizeBefore;
        ASSERT_GT(lastRecord, 8);
    }
    void writeLog(const QByteArray& bytes) {
        QFile f(logPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
};

TEST_F(TornLog, EveryCutOfTheLastRecordKeepsTheRestAndIsReported) {
    const QByteArray bookFiles = test::readAll(folder.base() + QStringLiteral("book.commit"));
    int recoveredBefore = -1;
    for (qint64 keep = 0; keep < lastRecord; ++keep) {
        SCOPED_TRACE(keep);
        // Each trial starts from the book the crash left behind.
        writeLog(log.left(log.size() - lastRecord + keep));
        auto book = open();
        const ChangeLog::Recovery r = book->changeLog().recover();
        const Snapshot s = snapshotOf(*book);
        EXPECT_EQ(s, beforeLast) << differences(s, beforeLast);
        if (keep == 0) {
            EXPECT_EQ(r.dropped, 0);
            recoveredBefore = r.applied;
        } else {
            EXPECT_EQ(r.dropped, 1);
            EXPECT_EQ(r.applied, recoveredBefore);
            ASSERT_FALSE(r.messages.empty());
            EXPECT_TRUE(r.messages[0].first.contains(QStringLiteral("отброшено записей: 1")));
        }
        EXPECT_TRUE(keptAside().isEmpty());
    }
    // The whole log gives the state after the last change.
    writeLog(log);
    auto book = open();
    const ChangeLog::Recovery r = book->changeLog().recover();
    EXPECT_EQ(r.applied, recoveredBefore + 1);
    EXPECT_EQ(snapshotOf(*book), afterLast);
    EXPECT_EQ(test::readAll(folder.base() + QStringLiteral("book.commit")), bookFiles);
}

TEST_F(TornLog, ADamagedRecordEndsTheReplayAndWhatFollowsIsCounted) {
    // A byte of the second-to-last record changed: that record and the
    // last one are dropped, none of them guessed.
    writeLog(log);
    int whole = 0;
    {
        auto book = open();
        whole = book->changeLog().recover().applied;
    }
    QByteArray damaged = log;
    const qsizetype at = damaged.size() - lastRecord - 3;
    damaged[at] = char(damaged[at] ^ 0x40);
    writeLog(damaged);
    auto book = open();
    const ChangeLog::Recovery r = book->changeLog().recover();
    EXPECT_EQ(r.dropped, 2);
    EXPECT_EQ(r.applied, whole - 2);
    ASSERT_FALSE(r.messages.empty());
    EXPECT_TRUE(r.messages[0].first.contains(QStringLiteral("отброшено записей: 2")));
}

TEST_F(ChangeLogTest, ALogThatCannotBeWrittenIsToldOnceAndTheCloseStillSaves) {
    makeBook();
    Snapshot expected;
    {
        auto book = open();
        startSession(*book);
        ASSERT_TRUE(ui.asked.empty());
        // The disk fills up: the log may grow by a few bytes only.
        const qint64 size = QFile(logPath()).size();
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        small.rlim_cur = rlim_t(size + 20);
        setrlimit(RLIMIT_FSIZE, &small);
        addExpense(*book, 1, 500);
        addExpense(*book, 2, 600);
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, SIG_DFL);
        ASSERT_EQ(ui.asked.size(), 1u);
        EXPECT_EQ(ui.asked[0].caption, QStringLiteral("Ошибка"));
        EXPECT_TRUE(ui.asked[0].text.contains(logPath()));
        EXPECT_TRUE(ui.asked[0].text.contains(QStringLiteral("Причина")));
        addExpense(*book, 2, 700);
        EXPECT_EQ(ui.asked.size(), 1u);
        ASSERT_TRUE(book->saveAll());
        expected = snapshotOf(*book);
        // The save started a log that works again.
        addExpense(*book, 1, 800);
        expected = snapshotOf(*book);
    }
    auto [recovery, restored] = restart();
    EXPECT_GT(recovery.applied, 0);
    EXPECT_EQ(restored, expected) << differences(restored, expected);
}

} // namespace
