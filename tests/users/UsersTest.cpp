/*
 * Tests the users logic against a book filled in the fixture: new user codes, the cascade run when
 * a user is deleted, the account filter following the current user, search, ordering, refresh and
 * the shared UserChoice, plus the avatar file helpers. Deleting a user asks once through the fake
 * UI and then removes that user's accounts and expense and income records. The delete handlers
 * installed on those tables read book.UserDelFlag and book.journalEditGuard, so a balance move or
 * an extra question during the cascade would show in the results. The fixture saves users.adb and
 * counts.adb, so the tests can compare the files after a delete with the tables in memory or with
 * the bytes from before.
 */
#include "users/Users.h"
#include "users/Avatar.h"
#include "book/Book.h"
#include "book/UserChoice.h"
#include "books/Accounts.h"
#include "books/Balance.h"
#include "journal/EntryDialogs.h"
#include "journal/ExpenseJournal.h"
#include "journal/IncomeJournal.h"
#include "store/TableFile.h"

#include "support/FakeUi.h"
#include "support/ScriptedEntryDialogs.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

// The question carries \r\n line breaks, and the recorded text must match them exactly.
const QString DeleteQuestion =
    QStringLiteral("Удаление пользователя повлечет удаление \r\nвсей информации связанной с "
                   "ним!\r\nПродолжить?");

// A household of two users with accounts, journal records, a credit, a debt
// and a plan line. The journals and the accounts get delete handlers that
// follow the balance rule, so a cascade run without its guards shows up as
// moved balances or extra questions.
class UsersTest : public ::testing::Test {
protected:
    UsersTest() : book(folder.path()), users(book, ui) {
        test::useRussianLocale();
        users.install();
        installJournalRules();
        addUser("Иван");                  // 1
        addUser("Мария");                 // 2
        addUser("Петр");                  // 3
        addAccount(1, "Кошелек", 100);    // 1
        addAccount(2, "Карта", 500);      // 2
        addAccount(2, "Вклад", 1000);     // 3
        addAccount(1, "Карта Ивана", 20); // 4
        // Codes follow insertion: expense 1 (user 2, account 2), 2 (user 1, account 1), 3 (user 2,
        // account 3); income 1 (user 2, account 2), 2 (user 1, account 4).
        addRecord(book.tbRash, 2, 2, 10);
        addRecord(book.tbRash, 1, 1, 5);
        addRecord(book.tbRash, 2, 3, 7);
        addRecord(book.tbInList, 2, 2, 40);
        addRecord(book.tbInList, 1, 4, 3);
        // Entries of one user booked on another user's account.
        addRecord(book.tbRash, 2, 1, 5);
        addRecord(book.tbInList, 2, 4, 3);
        // A credit and a debt owned by user 2, which the delete is expected to keep.
        addOwned(book.tbCredit, 2);
        addOwned(book.tbIC, 2);
        // One plan line, used to check that the plan table is left alone.
        book.tbRashPlan.insert();
        // The saved files are the baseline that the byte comparisons in later tests use.
        for (const auto& [t, name] :
             {std::pair{&book.tbUsers, "users.adb"}, std::pair{&book.tbCounts, "counts.adb"}})
            tablefile::save(*t, folder.base() + QLatin1String(name)); // as the last close left them
    }

    void installJournalRules() {
        // The expense handler moves the sum back unless either flag is set; the income handler
        // checks only journalEditGuard, so the cascade must hold that flag for the income deletes
        // as well.
        book.tbRash.beforeDelete = [this](Table& t) {
            if (!book.journalEditGuard && !book.UserDelFlag)
                moveBalance(book, t["CountPoint"].asInt(), t["Summ"].asMoney());
        };
        book.tbInList.beforeDelete = [this](Table& t) {
            if (!book.journalEditGuard)
                moveBalance(book, t["CountPoint"].asInt(), -t["Summ"].asMoney());
        };
        // Outside the cascade, deleting an account asks its own question and throws Abort on no;
        // with UserDelFlag set it stays silent, so asked keeps a single entry.
        book.tbCounts.beforeDelete = [this](Table&) {
            if (!book.UserDelFlag && !ui.askYesNo(QStringLiteral("счет?"), QString()))
                throw Abort();
        };
    }

    void addUser(const char* name) {
        book.tbUsers.insert();
        book.tbUsers.edit();
        book.tbUsers["Name"].setText(QString::fromUtf8(name));
        book.tbUsers.post();
    }
    void addAccount(int user, const char* name, int sum) {
        Table& t = book.tbCounts;
        // Filtering is off while accounts are added, so accounts of any user can be inserted.
        t.setFiltered(false);
        t.insert();
        t.edit();
        t["User"].setInt(user);
        t["Name"].setText(QString::fromUtf8(name));
        // Whole units, read back later as the texts "100", "500", "1000" and "20".
        t["Sum"].setMoney(Money::fromUnits(sum));
        t.post();
    }
    void addRecord(Table& journal, int user, int account, int sum) {
        journal.insert();
        journal.edit();
        journal["UserPoint"].setInt(user);
        journal["CountPoint"].setInt(account);
        journal["Summ"].setMoney(Money::fromUnits(sum));
        journal.post();
    }
    void addOwned(Table& t, int user) {
        t.insert();
        t.edit();
        t["UserPoint"].setInt(user);
        t.post();
    }

    // Codes of the records of a table, the filter ignored, with one field beside each.
    std::map<int, QString> contents(Table& t, const char* field) {
        std::map<int, QString> out;
        const int code = t.fieldIndex(u"Code");
        const int f = t.fieldIndex(QString::fromLatin1(field));
        for (size_t row : t.liveRows())
            out[t.intAt(row, code)] = t.textAt(row, f);
        return out;
    }
    // Loads the saved file into a separate Tables set, into the table with the same name, so what
    // was written can be compared with memory.
    std::map<int, QString> fileContents(const char* file, Table& like, const char* field) {
        Tables fresh;
        Table* t = fresh.byName(like.name());
        tablefile::load(*t, folder.base() + QLatin1String(file));
        return contents(*t, field);
    }
    // Filtering is turned off first so any user can be located; the ASSERT returns only from this
    // helper, so the calling test carries on after a failed locate.
    void goToUser(int code) {
        book.tbUsers.setFiltered(false);
        ASSERT_TRUE(book.tbUsers.locateInt(u"Code", code));
    }

    test::ProgramFolder folder;
    Book book;
    test::FakeUi ui;
    Users users;
};

TEST_F(UsersTest, ANewUserGetsTheNextCodeAndIsLast) {
    // Indexed by name, yet the new user is expected at the end, already posted, with code 4 and
    // IsAdmin false rather than null.
    book.tbUsers.setIndexFieldNames(QStringLiteral("Name"));
    book.tbUsers.insert();
    EXPECT_EQ(book.tbUsers.state(), Table::State::Browse); // posted at once
    EXPECT_EQ(book.tbUsers["Code"].asInt(), 4);
    EXPECT_FALSE(book.tbUsers["IsAdmin"].isNull());
    EXPECT_FALSE(book.tbUsers["IsAdmin"].asBool());
    EXPECT_EQ(book.tbUsers.recNo(), book.tbUsers.recordCount());
    EXPECT_EQ(book.tbUsers.totalRecordCount(), 4);
}

TEST_F(UsersTest, DeletingAUserTakesAccountsAndJournalRecordsOnly) {
    goToUser(2);
    // The accounts table is filtered to user 2 and the expense journal is given its own filter
    // text before the delete, so the test can see what is put back afterwards.
    book.tbCounts.setFilter(QStringLiteral("user=2"));
    book.tbRash.setFilter(QStringLiteral("Summ<>0"));
    ui.yesNo = {true};
    // remove is expected to return true once the question is answered yes and the cascade has run.
    ASSERT_TRUE(book.tbUsers.remove());

    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0].kind, QStringLiteral("yesno"));
    EXPECT_EQ(ui.asked[0].text, DeleteQuestion);
    EXPECT_EQ(ui.asked[0].caption, QStringLiteral("Предупреждение"));

    EXPECT_EQ(contents(book.tbUsers, "Name"), (std::map<int, QString>{{1, "Иван"}, {3, "Петр"}}));
    // The other users' balances are untouched: no delete moved money.
    EXPECT_EQ(contents(book.tbCounts, "Sum"), (std::map<int, QString>{{1, "100"}, {4, "20"}}));
    // Only expense 2 and income 2, both of user 1, remain; expense 4 and income 3 go with user 2
    // although they sit on user 1's accounts.
    EXPECT_EQ(contents(book.tbRash, "UserPoint"), (std::map<int, QString>{{2, "1"}}));
    EXPECT_EQ(contents(book.tbInList, "UserPoint"), (std::map<int, QString>{{2, "1"}}));
    // Credits, debts and plans are kept.
    EXPECT_EQ(contents(book.tbCredit, "UserPoint"), (std::map<int, QString>{{1, "2"}}));
    EXPECT_EQ(contents(book.tbIC, "UserPoint"), (std::map<int, QString>{{1, "2"}}));
    EXPECT_EQ(book.tbRashPlan.totalRecordCount(), 1);

    // Both flags have to be cleared after the cascade.
    EXPECT_FALSE(book.UserDelFlag);
    EXPECT_FALSE(book.journalEditGuard);
    // The journals' own filters come back.
    EXPECT_EQ(book.tbRash.filter(), QStringLiteral("Summ<>0"));
    EXPECT_FALSE(book.tbRash.filtered());
    EXPECT_EQ(book.tbInList.filter(), QString());

    // Saved at once; the accounts list follows the user now current.
    EXPECT_EQ(fileContents("users.adb", book.tbUsers, "Name"), contents(book.tbUsers, "Name"));
    EXPECT_EQ(fileContents("counts.adb", book.tbCounts, "Sum"), contents(book.tbCounts, "Sum"));
    // After the delete the current user is whichever record the users table now stands on, and the
    // account filter is rebuilt as "user=" with that code.
    const int current = book.tbUsers["Code"].asInt();
    EXPECT_TRUE(book.tbCounts.filtered());
    EXPECT_EQ(book.tbCounts.filter(), QStringLiteral("user=%1").arg(current));
}


// The same delete with the program's own account and journal handlers in
// place of the stand-ins: still one question, and no balance moves.
TEST_F(UsersTest, TheAccountsAndJournalsOwnHandlersStayQuiet) {
    // Built after the fixture, these objects are expected to put their own delete handlers on the
    // tables for the rest of the test.
    test::NoEntryDialogs dialogs;
    Accounts accounts(book, ui);
    ExpenseJournal expenses(book, ui, dialogs);
    IncomeJournal incomes(book, ui, dialogs);
    goToUser(2);
    ui.yesNo = {true};
    ASSERT_TRUE(book.tbUsers.remove());
    EXPECT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(contents(book.tbCounts, "Sum"), (std::map<int, QString>{{1, "100"}, {4, "20"}}));
    EXPECT_EQ(contents(book.tbRash, "UserPoint"), (std::map<int, QString>{{2, "1"}}));
    EXPECT_EQ(contents(book.tbInList, "UserPoint"), (std::map<int, QString>{{2, "1"}}));
    EXPECT_FALSE(book.UserDelFlag);
    EXPECT_FALSE(book.journalEditGuard);
}

TEST_F(UsersTest, NoKeepsEverything) {
    goToUser(2);
    const QByteArray usersFile = test::readAll(folder.base() + QStringLiteral("users.adb"));
    ui.yesNo = {false};
    // remove returns false on no, and every table's total count and the bytes of users.adb stay as
    // they were.
    EXPECT_FALSE(book.tbUsers.remove());
    EXPECT_EQ(book.tbUsers.totalRecordCount(), 3);
    EXPECT_EQ(book.tbCounts.totalRecordCount(), 4);
    EXPECT_EQ(book.tbRash.totalRecordCount(), 4);
    EXPECT_EQ(book.tbInList.totalRecordCount(), 3);
    EXPECT_FALSE(book.UserDelFlag);
    EXPECT_EQ(test::readAll(folder.base() + QStringLiteral("users.adb")), usersFile);
}

TEST_F(UsersTest, AUserWithNothingStillAsks) {
    // User 3 owns nothing, yet the question is still asked once and only the users table shrinks.
    goToUser(3);
    ui.yesNo = {true};
    ASSERT_TRUE(book.tbUsers.remove());
    EXPECT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(book.tbUsers.totalRecordCount(), 2);
    EXPECT_EQ(book.tbCounts.totalRecordCount(), 4);
    EXPECT_EQ(book.tbRash.totalRecordCount(), 4);
    EXPECT_EQ(book.tbInList.totalRecordCount(), 3);
}

TEST_F(UsersTest, NothingIsSavedWhenTheLoadFailed) {
    goToUser(1);
    const QByteArray usersFile = test::readAll(folder.base() + QStringLiteral("users.adb"));
    // With loadFailed set the delete still runs in memory but users.adb must keep its old bytes.
    book.loadFailed = true;
    ui.yesNo = {true};
    ASSERT_TRUE(book.tbUsers.remove());
    EXPECT_EQ(book.tbUsers.totalRecordCount(), 2);
    EXPECT_EQ(test::readAll(folder.base() + QStringLiteral("users.adb")), usersFile);
}

TEST_F(UsersTest, TheAccountsFollowTheCurrentUser) {
    int sumsCleared = 0;
    // Counts the calls; each move to another user should call it unless a report is running.
    users.clearAccountsSum = [&] { ++sumsCleared; };
    // Filtering is on, so the loop below sees only the accounts that pass the filter.
    book.tbCounts.setFiltered(true);
    struct Case {
        int user;
        bool reportRunning;
        QString filter;
        std::vector<int> accounts;
    };
    // Cases run in order on one book; in the last, moving to user 2 while a report runs leaves the
    // filter "user=3" from the case before and does not call clearAccountsSum.
    const Case cases[] = {
        {2, false, "user=2", {2, 3}},
        {1, false, "user=1", {1, 4}},
        {3, false, "user=3", {}},
        {2, true, "user=3", {}}, // a report is being built: nothing follows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.user << " report " << c.reportRunning);
        book.reportRunning = c.reportRunning;
        const int before = sumsCleared;
        goToUser(c.user);
        EXPECT_EQ(book.tbCounts.filter(), c.filter);
        std::vector<int> shown;
        for (book.tbCounts.first(); !book.tbCounts.eof(); book.tbCounts.next())
            shown.push_back(book.tbCounts["Code"].asInt());
        EXPECT_EQ(shown, c.accounts);
        EXPECT_EQ(sumsCleared > before, !c.reportRunning);
    }
}

TEST_F(UsersTest, SearchMovesToTheFirstNameBeginningWithTheAnswer) {
    struct Case {
        std::optional<QString> answer;
        int expected;
    };
    // Cases run in order from user 3, so a missing, empty or cancelled answer keeps the user found
    // before: "мар" moves to 2, "П" to 3, the next three stay at 3, and "иван" reaches 1.
    const Case cases[] = {
        {"мар", 2},                    // another letter case
        {"П", 3},          {"Зоя", 3}, // no match: stays
        {"", 3},                       // empty: nothing
        {std::nullopt, 3}, {"иван", 1},
    };
    goToUser(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.value_or("<cancel>").toStdString());
        ui.inputs = {c.answer};
        users.search();
        EXPECT_EQ(book.tbUsers["Code"].asInt(), c.expected);
        // Every search asks with the same caption and prompt, whatever the answer.
        EXPECT_EQ(ui.asked.back().caption, QStringLiteral("Поиск"));
        EXPECT_EQ(ui.asked.back().text, QStringLiteral("Поиск пользователя:"));
    }
}

TEST_F(UsersTest, TitlesOrderTheList) {
    // orderBy has to end any busy state it begins.
    users.orderBy(QStringLiteral("Name"));
    EXPECT_EQ(ui.busyDepth, 0);
    std::vector<int> order;
    for (book.tbUsers.first(); !book.tbUsers.eof(); book.tbUsers.next())
        order.push_back(book.tbUsers["Code"].asInt());
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    book.tbUsers.first();
    book.tbUsers.edit();
    // Renaming code 1 to Юрий puts it last under name order: Мария 2, Петр 3, Юрий 1.
    book.tbUsers["Name"].setText(QStringLiteral("Юрий"));
    book.tbUsers.post();
    users.orderBy(QStringLiteral("Name"));
    order.clear();
    for (book.tbUsers.first(); !book.tbUsers.eof(); book.tbUsers.next())
        order.push_back(book.tbUsers["Code"].asInt());
    EXPECT_EQ(order, (std::vector<int>{2, 3, 1}));
    // Ordering by Code is expected to set the table's index field names to that field.
    users.orderBy(QStringLiteral("Code"));
    EXPECT_EQ(book.tbUsers.indexFieldNames(), QStringLiteral("Code"));
}

TEST_F(UsersTest, RefreshWritesUsersAdb) {
    addUser("Ольга");
    // refresh writes all four users to users.adb and leaves the table on its last record.
    users.refresh();
    EXPECT_EQ(fileContents("users.adb", book.tbUsers, "Name").size(), 4u);
    EXPECT_EQ(book.tbUsers.recNo(), book.tbUsers.recordCount());
}

TEST_F(UsersTest, OneChoiceForEveryPage) {
    UserChoice choice(book);
    // With no earlier choice, ensureRecord puts the first user, code 1, into tbUs.
    choice.ensureRecord();
    EXPECT_EQ(choice.code(), 1);
    EXPECT_EQ(choice.name(), QStringLiteral("Иван"));
    std::vector<int> heardA, heardB;
    choice.addListener([&](int c) { heardA.push_back(c); });
    const int b = choice.addListener([&](int c) { heardB.push_back(c); });
    choice.choose(2);
    choice.choose(2); // no change: nobody hears
    // removeListener takes the id returned by addListener, so listener B hears only the first
    // change.
    choice.removeListener(b);
    choice.choose(3);
    EXPECT_EQ(heardA, (std::vector<int>{2, 3}));
    EXPECT_EQ(heardB, (std::vector<int>{2}));
    // tbUs keeps a single record, rewritten with the chosen code and name.
    EXPECT_EQ(book.tbUs.totalRecordCount(), 1);
    EXPECT_EQ(book.tbUs["Code"].asInt(), 3);
    EXPECT_EQ(book.tbUs["Name"].asText(), QStringLiteral("Петр"));
    // A code no user has leaves the name empty.
    choice.choose(9); // a code no user has
    EXPECT_EQ(choice.name(), QString());
}

class AvatarTest : public ::testing::Test {
protected:
    // Writes the bytes under the given name in the separate temporary source directory and returns
    // the path, so the picture starts outside the program folder.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = source.path() + QLatin1Char('/') + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    test::ProgramFolder folder;
    QTemporaryDir source;
    Book book{folder.path()};
    test::FakeUi ui;
};

TEST_F(AvatarTest, FileTypes) {
    struct Case {
        const char* name;
        bool ok;
    };
    // The check ignores letter case and looks at the last suffix only: "a.png.txt" is refused, and
    // so are "a" and "png" with no dot.
    const Case cases[] = {{"a.gif", true}, {"a.jpg", true}, {"a.JPEG", true},
                          {"a.Png", true}, {"a.bmp", true}, {"a.tiff", false},
                          {"a", false},    {"png", false},  {"a.png.txt", false}};
    for (const Case& c : cases)
        EXPECT_EQ(isAvatarFileType(QLatin1String(c.name)), c.ok) << c.name;
}

TEST_F(AvatarTest, TheChosenPictureIsCopiedBesideTheProgram) {
    // Larger than one copy block, with every byte value.
    QByteArray bytes;
    // 7 and 256 share no factor, so each run of 256 consecutive i gives every byte value once.
    for (int i = 0; i < 200000; ++i)
        bytes.append(char(i * 7 % 256));
    ui.files = {writeFile(QStringLiteral("Фото.PNG"), bytes)};
    // The copy is named avatar with the chosen file's extension in lower case, so "Фото.PNG"
    // becomes avatar.png in the program folder.
    EXPECT_EQ(changeAvatar(book, ui), QStringLiteral("avatar.png"));
    EXPECT_EQ(test::readAll(folder.file(QStringLiteral("avatar.png"))), bytes);

    // A later picture of the same type replaces it; choosing the copy itself keeps it.
    ui.files = {writeFile(QStringLiteral("b.png"), "new")};
    EXPECT_EQ(changeAvatar(book, ui), QStringLiteral("avatar.png"));
    EXPECT_EQ(test::readAll(folder.file(QStringLiteral("avatar.png"))), QByteArray("new"));
    // Choosing the copy itself as the source must leave its bytes as "new".
    ui.files = {folder.file(QStringLiteral("avatar.png"))};
    EXPECT_EQ(changeAvatar(book, ui), QStringLiteral("avatar.png"));
    EXPECT_EQ(test::readAll(folder.file(QStringLiteral("avatar.png"))), QByteArray("new"));
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(AvatarTest, OtherTypesAndCancelChangeNothing) {
    // Two answers are queued: a .txt file, refused with one message, then a cancel, which returns
    // nullopt without another message.
    ui.files = {writeFile(QStringLiteral("doc.txt"), "text"), std::nullopt};
    EXPECT_EQ(changeAvatar(book, ui), std::nullopt);
    EXPECT_EQ(ui.messages(), QStringList{"Такой тип файлов не поддерживается!"});
    EXPECT_EQ(changeAvatar(book, ui), std::nullopt);
    EXPECT_EQ(ui.messages().size(), 1);
    // Nothing is written for the refused file type.
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("avatar.txt"))));
}

} // namespace
