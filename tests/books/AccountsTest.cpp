/*
 * Checks the account reference book through the fixture's Book and Accounts handler: what a new
 * account holds, the one-default-account-per-user rule, delete with its cascade and balance
 * reversal, moveBalance rounding, sort orders and title clicks, inactive flags carried in
 * book.accountFlagLines, the rate and per-user total, and refresh. Each test builds its own users
 * and accounts with the fixture helpers, so codes start at 1 in every test. Dialog answers are
 * scripted before a call through ui.yesNo and ui.inputs. The questions shown are then read back
 * from ui.asked.
 */
#include "BooksFixture.h"

#include "book/AccountFlags.h"

namespace velmora::test {
namespace {

using AccountsTest = BooksTest;

// The exact delete warning the handler must show; it is compared verbatim, so the CR LF pairs are
// part of it.
const QString question = QStringLiteral("Удаление данного счета повлечет удаление \r\nвсей "
                                        "информации связанной с этим счетом!\r\nПродолжить?");

// Collects Name in display position order through rowAtPos, so the current sort and filter apply,
// unlike the fixture's column helper, which keys every live row by Code.
std::vector<QString> names(Table& t) {
    std::vector<QString> out;
    for (int p = 0; p < t.recordCount(); ++p)
        out.push_back(t.textAt(t.rowAtPos(p), t.fieldIndex(u"Name")));
    return out;
}

// A bare insert is enough here: the record is posted by the handler, and codes start at 1, so the
// next account of the same user gets 2.
TEST_F(AccountsTest, NewAccountDefaults) {
    const int ivan = addUser(QStringLiteral("Иван"));
    // The account list is narrowed to the just-added user, who is also the current record in
    // tbUsers.
    book.tbCounts.setFilter(QStringLiteral("user=%1").arg(ivan));
    book.tbCounts.insert();
    Table& t = book.tbCounts;
    EXPECT_EQ(t.state(), Table::State::Browse) << "posted at once";
    EXPECT_EQ(t.field(u"Code").asInt(), 1);
    EXPECT_EQ(t.field(u"User").asInt(), ivan);
    // The rate starts at 1, so the account counts at face value in userTotal; Sum and Main start
    // as zero and false rather than null.
    EXPECT_EQ(t.field(u"Kurs").asMoney(), money("1"));
    EXPECT_FALSE(t.field(u"Sum").isNull());
    EXPECT_EQ(t.field(u"Sum").asMoney(), Money());
    EXPECT_FALSE(t.field(u"Main").isNull());
    EXPECT_FALSE(t.field(u"Main").asBool());
    EXPECT_TRUE(t.filtered());
    EXPECT_EQ(addAccount(ivan, QStringLiteral("Карта"), "0"), 2);
}

// With no users at all, the insert is dropped without a question: the table is back in Browse and
// holds nothing.
TEST_F(AccountsTest, NoAccountWithoutACurrentUser) {
    book.tbCounts.insert();
    EXPECT_EQ(book.tbCounts.state(), Table::State::Browse);
    EXPECT_EQ(book.tbCounts.totalRecordCount(), 0);
}

// m1 belongs to the other user and is made default first, so every later step also checks that
// changing the first user's default never clears it.
TEST_F(AccountsTest, DefaultAccountIsOnePerUser) {
    const int ivan = addUser(QStringLiteral("Иван"));
    const int maria = addUser(QStringLiteral("Мария"));
    const int m1 = addAccount(maria, QStringLiteral("Кошелек Марии"), "1");
    accounts.setDefault(true);
    const int i1 = addAccount(ivan, QStringLiteral("Кошелек"), "1");
    const int i2 = addAccount(ivan, QStringLiteral("Карта"), "1");
    const int i3 = addAccount(ivan, QStringLiteral("Вклад"), "1");

    // One step: the account made current, the value passed to setDefault, and the expected Main of
    // every account by code afterwards.
    struct Step {
        int account;
        bool on;
        std::map<int, int> mains;
    };
    // Setting i3 clears i1 because both share a user; setting i3 back to false leaves that user
    // with no default at all.
    const Step steps[] = {
        {i1, true, {{m1, 1}, {i1, 1}, {i2, 0}, {i3, 0}}},
        {i3, true, {{m1, 1}, {i1, 0}, {i2, 0}, {i3, 1}}},
        {i3, false, {{m1, 1}, {i1, 0}, {i2, 0}, {i3, 0}}}, // unchecking touches nobody else
        {i2, true, {{m1, 1}, {i1, 0}, {i2, 1}, {i3, 0}}},
    };
    for (const Step& s : steps) {
        ASSERT_TRUE(book.tbCounts.locateInt(u"Code", s.account));
        accounts.setDefault(s.on);
        EXPECT_EQ(book.tbCounts.field(u"Code").asInt(), s.account) << "stays on the account";
        EXPECT_EQ(accounts.isDefault(), s.on);
        EXPECT_EQ(column(book.tbCounts, "Main"), s.mains);
    }
    // Even with the list unfiltered (after a balance move) the other user keeps its mark.
    book.tbCounts.setFiltered(false);
    ASSERT_TRUE(book.tbCounts.locateInt(u"Code", i1));
    accounts.setDefault(true);
    EXPECT_EQ(column(book.tbCounts, "Main"),
              (std::map<int, int>{{m1, 1}, {i1, 1}, {i2, 0}, {i3, 0}}));
    // The default account is the one drawn bold.
    EXPECT_TRUE(accounts.rowLook(book.tbCounts.currentRow().value()).bold);
}

TEST_F(AccountsTest, DeleteRemovesItsRecordsAndMovesOnlyItsOwnBalance) {
    const int ivan = addUser(QStringLiteral("Иван"));
    const int wallet = addAccount(ivan, QStringLiteral("Кошелек"), "100");
    const int card = addAccount(ivan, QStringLiteral("Карта"), "50");
    const int food = addCategory(QStringLiteral("Продукты"));
    const int salary = addItem(QStringLiteral("Зарплата"));
    // The wallet gets one expense of 10.50 and one income of 40. The card gets 3 and 8, which must
    // survive the wallet's delete.
    addExpense(food, 1, wallet, "10.50");
    const int keptExpense = addExpense(food, 1, card, "3");
    addIncome(salary, wallet, "40");
    const int keptIncome = addIncome(salary, card, "8");
    // The expense filter is set here so that the test can check at the end that the delete put it
    // back.
    book.tbRash.setFilter(QStringLiteral("UserPoint=%1").arg(ivan));
    book.tbRash.setFiltered(true);
    // The journals come in only now, so their handlers see none of the records written above and
    // no balance moves during setup.
    installJournals();
    // Every balance change is posted: record which accounts moved.
    std::vector<std::pair<int, Money>> posts;
    // Captures code and Sum of every post on the account table, to prove which balances the delete
    // touched.
    book.tbCounts.afterPost = [&](Table& t) {
        posts.emplace_back(t.field(u"Code").asInt(), t.field(u"Sum").asMoney());
    };

    ASSERT_TRUE(book.tbCounts.locateInt(u"Code", wallet));
    // Answering no: remove returns false and neither journal loses a record.
    ui.yesNo = {false};
    EXPECT_FALSE(book.tbCounts.remove());
    EXPECT_EQ(ui.asked.at(0).text, question);
    EXPECT_EQ(ui.asked.at(0).caption, QStringLiteral("Предупреждение"));
    EXPECT_EQ(book.tbRash.totalRecordCount(), 2);
    EXPECT_EQ(book.tbInList.totalRecordCount(), 2);

    ui.yesNo = {true};
    EXPECT_TRUE(book.tbCounts.remove());
    EXPECT_EQ(column(book.tbRash, "CountPoint"), (std::map<int, int>{{keptExpense, card}}));
    EXPECT_EQ(column(book.tbInList, "CountPoint"), (std::map<int, int>{{keptIncome, card}}));
    EXPECT_EQ(column(book.tbCounts, "Code"), (std::map<int, int>{{card, card}}));
    // The card keeps its opening 50 because none of its records were removed.
    EXPECT_EQ(balance(card), money("50"));
    // Only the deleted account moved: 100 + 10.50 given back - 40 taken back.
    ASSERT_FALSE(posts.empty());
    for (const auto& [code, sum] : posts)
        EXPECT_EQ(code, wallet);
    EXPECT_EQ(posts.back().second, money("70.5"));
    // Cleared before the test ends because the lambda refers to the local posts vector.
    book.tbCounts.afterPost = nullptr;
    EXPECT_EQ(book.tbRash.filter(), QStringLiteral("UserPoint=%1").arg(ivan));
    // The list shows the current user's accounts again.
    EXPECT_EQ(book.tbCounts.filter(), QStringLiteral("user=%1").arg(ivan));
    EXPECT_TRUE(book.tbCounts.filtered());
}

TEST_F(AccountsTest, DeleteDuringAUserDeleteAsksNothing) {
    const int ivan = addUser(QStringLiteral("Иван"));
    const int wallet = addAccount(ivan, QStringLiteral("Кошелек"), "100");
    addExpense(1, 1, wallet, "10");
    installJournals();
    // Set only for this remove; no yesNo answer is scripted, so any question would show up in
    // ui.asked.
    book.UserDelFlag = true;
    EXPECT_TRUE(book.tbCounts.remove());
    book.UserDelFlag = false;
    EXPECT_TRUE(ui.asked.empty());
    EXPECT_EQ(book.tbCounts.totalRecordCount(), 0);
    EXPECT_EQ(book.tbRash.totalRecordCount(), 1) << "the user delete removes the records itself";
}

TEST_F(AccountsTest, MoveBalanceInTheFourDecimalDomain) {
    const int ivan = addUser(QStringLiteral("Иван"));
    const int wallet = addAccount(ivan, QStringLiteral("Кошелек"), "100");
    // The second account's Sum is then cleared to null, so the empty-balance case reads a null
    // balance as 0.
    const int empty = addAccount(ivan, QStringLiteral("Пустой"), "0");
    book.tbCounts.edit();
    book.tbCounts.field(u"Sum").clear();
    book.tbCounts.post();
    // One call: the account code, the amount, whether moveBalance reports a change, and both
    // balances afterwards.
    struct Case {
        int account;
        const char* change;
        bool moved;
        const char* wallet;
        const char* empty;
    };
    // Cases run cumulatively: 89.5 plus 0.00005 is 89.50005, kept as 89.5001, and then adding
    // -0.0001 brings it back to 89.5.
    const Case cases[] = {
        {wallet, "-10.50", true, "89.5", "0"},
        {wallet, "0.00005", true, "89.5001",
         "0"}, // rounded to four decimals, halves away from zero
        {wallet, "-0.0001", true, "89.5", "0"},
        {empty, "-3", true, "89.5", "-3"},  // an empty balance counts as 0
        {999, "1000", false, "89.5", "-3"}, // no such account: nothing changes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        EXPECT_EQ(moveBalance(book, c.account, money(c.change)), c.moved);
        EXPECT_EQ(balance(wallet), money(c.wallet));
        EXPECT_EQ(balance(empty), money(c.empty));
    }
}

TEST_F(AccountsTest, OrdersAndTitleClicks) {
    const int ivan = addUser(QStringLiteral("Иван"));
    const int a = addAccount(ivan, QStringLiteral("Кошелек"), "100");
    // Each unit is set right after its account is added, while that account is still current.
    book.tbCounts.edit();
    book.tbCounts.field(u"Long").setText(QStringLiteral("руб"));
    book.tbCounts.post();
    addAccount(ivan, QStringLiteral("Вклад"), "5000");
    book.tbCounts.edit();
    book.tbCounts.field(u"Long").setText(QStringLiteral("USD"));
    book.tbCounts.post();
    addAccount(ivan, QStringLiteral("Карта"), "-20");
    book.tbCounts.edit();
    book.tbCounts.field(u"Long").setText(QStringLiteral("евро"));
    book.tbCounts.post();
    using O = Accounts::Order;
    struct Case {
        O order;
        std::vector<QString> expected;
    };
    // Codes follow add order (wallet 1, deposit 2, card 3), so Code order is add order; the sums
    // -20, 100 and 5000 give the two sum orders.
    const Case cases[] = {
        {O::Name, {"Вклад", "Карта", "Кошелек"}},
        {O::Unit, {"Вклад", "Карта", "Кошелек"}}, // USD, евро, руб
        {O::SumAscending, {"Карта", "Кошелек", "Вклад"}},
        {O::SumDescending, {"Вклад", "Кошелек", "Карта"}},
        {O::Code, {"Кошелек", "Вклад", "Карта"}},
    };
    for (const Case& c : cases) {
        accounts.order(c.order);
        EXPECT_EQ(names(book.tbCounts), c.expected) << int(c.order);
    }
    // Every busy indicator raised by order must have been lowered again.
    EXPECT_EQ(ui.busyDepth, 0);
    // Column 2 selects the named Sum_DESC index, while columns 0 and 1 order by the Name and Long
    // fields.
    accounts.titleClicked(2);
    EXPECT_EQ(book.tbCounts.indexName(), QStringLiteral("Sum_DESC"));
    accounts.titleClicked(0);
    EXPECT_EQ(book.tbCounts.indexFieldNames(), QStringLiteral("Name"));
    accounts.titleClicked(1);
    EXPECT_EQ(book.tbCounts.indexFieldNames(), QStringLiteral("Long"));

    // A lower-case prefix of the first account's name; the search must land on that account
    // despite the case difference.
    ui.inputs = {QStringLiteral("кош")};
    accounts.search();
    EXPECT_EQ(ui.asked.back().text, QStringLiteral("Поиск наименования счета:"));
    EXPECT_EQ(book.tbCounts.field(u"Code").asInt(), a);
}

TEST_F(AccountsTest, InactiveFlagsRoundTripThroughTheFlagLines) {
    const int ivan = addUser(QStringLiteral("Иван"));
    const int maria = addUser(QStringLiteral("Мария"));
    const int a1 = addAccount(ivan, QStringLiteral("Кошелек"), "1");
    const int a2 = addAccount(ivan, QStringLiteral("Карта"), "1");
    const int a3 = addAccount(maria, QStringLiteral("Вклад"), "1");
    // Lines as nac.adb may hold them: no bar, a flag other than "1", an unknown account.
    book.accountFlagLines = {QStringLiteral("%1|1").arg(a1), QStringLiteral("%1").arg(a2),
                             QStringLiteral("%1|2").arg(a3), QStringLiteral("77|1")};
    // The filter is set and then switched off, so SetNACount runs over all accounts; the test
    // checks that it leaves the list unfiltered.
    book.tbCounts.setFilter(QStringLiteral("user=%1").arg(maria));
    book.tbCounts.setFiltered(true);
    book.tbCounts.setFiltered(false);
    accounts.SetNACount();
    EXPECT_EQ(column(book.tbCounts, "_a"), (std::map<int, int>{{a1, 1}, {a2, 0}, {a3, 0}}));
    EXPECT_FALSE(book.tbCounts.filtered());

    // The check box: the current user's list, filter kept as it is.
    accounts.filterForCurrentUser();
    ASSERT_TRUE(book.tbCounts.locateInt(u"Code", a3));
    accounts.setInactive(true);
    EXPECT_TRUE(accounts.isInactive());
    // Inactive rows are drawn silver and, since a3 is not the default, not bold.
    EXPECT_TRUE(accounts.rowLook(book.tbCounts.currentRow().value()).silver);
    EXPECT_FALSE(accounts.rowLook(book.tbCounts.currentRow().value()).bold);

    // Written back as one code|flag line per existing account in code order, while the filter, the
    // filtered state and the current record stay as they were.
    accounts.PrepareNACount();
    EXPECT_EQ(book.accountFlagLines,
              (QStringList{QStringLiteral("%1|1").arg(a1), QStringLiteral("%1|0").arg(a2),
                           QStringLiteral("%1|1").arg(a3)}));
    EXPECT_EQ(book.tbCounts.filter(), QStringLiteral("user=%1").arg(maria));
    EXPECT_TRUE(book.tbCounts.filtered());
    EXPECT_EQ(book.tbCounts.field(u"Code").asInt(), a3);
}

TEST_F(AccountsTest, RateAndUserTotal) {
    const int ivan = addUser(QStringLiteral("Иван"));
    const int maria = addUser(QStringLiteral("Мария"));
    addAccount(maria, QStringLiteral("Вклад"), "1000");
    addAccount(ivan, QStringLiteral("Кошелек"), "100.5");
    addAccount(ivan, QStringLiteral("Доллары"), "10");
    // The comma decimal parses under the Russian locale set by the fixture; unparsable text
    // returns false and leaves the rate, and empty text stores null.
    EXPECT_TRUE(accounts.setRateText(QStringLiteral("28,5")));
    EXPECT_EQ(book.tbCounts.field(u"Kurs").asMoney(), money("28.5"));
    EXPECT_FALSE(accounts.setRateText(QStringLiteral("abc")));
    EXPECT_EQ(book.tbCounts.field(u"Kurs").asMoney(), money("28.5"));
    // The new account is current, so the empty rate text goes to it.
    addAccount(ivan, QStringLiteral("Без курса"), "2");
    EXPECT_TRUE(accounts.setRateText(QString()));
    EXPECT_TRUE(book.tbCounts.field(u"Kurs").isNull());
    // 100.5 * 1 + 10 * 28.5 + 2 * (empty rate read as 1)
    ASSERT_TRUE(book.tbUsers.locateInt(u"Code", ivan));
    EXPECT_EQ(accounts.userTotal(), money("387.5"));
    ASSERT_TRUE(book.tbUsers.locateInt(u"Code", maria));
    EXPECT_EQ(accounts.userTotal(), money("1000"));
}

TEST_F(AccountsTest, RefreshWritesCountsFile) {
    const int ivan = addUser(QStringLiteral("Иван"));
    addAccount(ivan, QStringLiteral("Кошелек"), "1");
    addAccount(ivan, QStringLiteral("Карта"), "1");
    // Starting from the first row, refresh must leave the second account current and counts.adb on
    // disk.
    book.tbCounts.first();
    accounts.refresh();
    EXPECT_TRUE(QFile::exists(book.dataPath(QStringLiteral("counts.adb"))));
    EXPECT_EQ(book.tbCounts.field(u"Name").asText(), QStringLiteral("Карта"));
}

} // namespace
} // namespace velmora::test
