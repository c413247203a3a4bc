// Amounts that money cannot hold: every dialog refuses an amount above the
// largest one an entry may carry, a booking that a balance could not hold
// is refused before anything is written, and no total wraps round.
#include "JournalFixture.h"

#include "books/Accounts.h"
#include "books/Balance.h"
#include "journal/ExpenseJournal.h"
#include "journal/IncomeJournal.h"
#include "journal/MonthTotal.h"

#include <limits>

namespace velmora::test {
namespace {

const QString LimitMessage = QStringLiteral("Сумма не может быть больше 999999999,99!");

class MoneyLimits : public JournalFixture {
protected:
    EntryExchange x;

    // Puts a raw balance straight into the account, as a typed one would be.
    void setBalance(int account, Money sum) {
        book.tbCounts.setFiltered(false);
        ASSERT_TRUE(book.tbCounts.locateInt(u"Code", account));
        book.tbCounts.edit();
        book.tbCounts.field(u"Sum").setMoney(sum);
        book.tbCounts.post();
    }
    static Money nearTop() { return Money::fromRaw(std::numeric_limits<int64_t>::max() - 50000); }
    static Money nearBottom() { return Money::fromRaw(std::numeric_limits<int64_t>::min() + 50000); }
};

TEST_F(MoneyLimits, EveryEntryDialogRefusesAnAmountAboveTheLimit) {
    struct Case {
        const char* amount;
        bool accepted;
    };
    const Case cases[] = {
        {"999999999,99", true},
        {"999999999,994", true}, // rounds to the limit
        {"999999999,995", false},
        {"1000000000", false},
        {"900000000000000", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        x.user = 1;
        ExpenseEntryModel expense(book.dataFolder(), book.accountFlagLines, x, book.today());
        IncomeEntryModel income(book.dataFolder(), book.accountFlagLines, x, book.today());
        AccountPickerModel picker(book.dataFolder(), book.accountFlagLines, x, book.today(), true);
        expense.open();
        income.open();
        picker.open();
        income.items().first();
        const std::vector<std::pair<const char*, std::function<bool()>>> dialogsToTry = {
            {"expense", [&] { expense.amountText = QString::fromUtf8(c.amount); return expense.choose(ui); }},
            {"income", [&] { income.amountText = QString::fromUtf8(c.amount); return income.choose(ui); }},
            {"picker", [&] { picker.amountText = QString::fromUtf8(c.amount); return picker.choose(ui); }},
        };
        for (const auto& [name, choose] : dialogsToTry) {
            SCOPED_TRACE(name);
            ui.asked.clear();
            x.confirmed = false;
            EXPECT_EQ(choose(), c.accepted);
            EXPECT_EQ(x.confirmed, c.accepted);
            if (c.accepted) {
                EXPECT_TRUE(ui.asked.empty());
                EXPECT_EQ(x.amount, Money::maxEntryAmount());
            } else {
                ASSERT_EQ(ui.asked.size(), 1u);
                EXPECT_EQ(ui.asked[0].text, LimitMessage);
                EXPECT_EQ(ui.asked[0].caption, QStringLiteral("Ошибка"));
            }
        }
    }
}

TEST_F(MoneyLimits, ABalanceThatCannotHoldTheChangeIsLeftAlone) {
    setBalance(1, nearTop());
    setBalance(2, nearBottom());
    const Money amount = Money::maxEntryAmount();
    EXPECT_FALSE(balanceCanTake(book, 1, amount));
    EXPECT_TRUE(balanceCanTake(book, 1, -amount));
    EXPECT_FALSE(balanceCanTake(book, 2, -amount));
    EXPECT_TRUE(balanceCanTake(book, 99, amount)); // no account: nothing would change
    EXPECT_THROW(moveBalance(book, 1, amount), MoneyOverflow);
    EXPECT_THROW(moveBalance(book, 2, -amount), MoneyOverflow);
    EXPECT_EQ(balance(1), nearTop());
    EXPECT_EQ(balance(2), nearBottom());
    EXPECT_EQ(book.tbCounts.state(), Table::State::Browse);
    EXPECT_FALSE(moveBalance(book, 99, amount));
    EXPECT_TRUE(moveBalance(book, 1, -amount));
    EXPECT_EQ(balance(1), nearTop() - amount);
}

// An entry whose booking a balance could not hold is refused with a word,
// before anything is written: no record is kept, no balance moves.
TEST_F(MoneyLimits, AnEntryABalanceCannotHoldIsRefusedBeforeAnythingIsWritten) {
    const QString overflow = balanceOverflowMessage();
    ExpenseJournal expenses(book, ui, dialogs);
    IncomeJournal incomes(book, ui, dialogs);
    auto income = [this](const char* amount) {
        return [this, amount](IncomeEntryModel& m) {
            m.items().locateInt(u"Code", 1);
            m.accounts().locateInt(u"Code", 1);
            m.amountText = QString::fromUtf8(amount);
            return m.choose(ui);
        };
    };
    auto refused = [&](const char* what) {
        SCOPED_TRACE(what);
        ASSERT_EQ(ui.asked.size(), 1u);
        EXPECT_EQ(ui.asked[0].text, overflow);
        EXPECT_EQ(ui.asked[0].caption, QStringLiteral("Ошибка"));
        ui.asked.clear();
    };

    // Adding: an expense below the lowest balance, income above the highest.
    setBalance(1, nearBottom());
    dialogs.expense = expense(ui, 1, 1, "999999999,99");
    expenses.addEntry();
    refused("expense add");
    EXPECT_EQ(book.tbRash.totalRecordCount(), 0);
    EXPECT_EQ(balance(1), nearBottom());
    EXPECT_FALSE(book.InsFlag);

    setBalance(1, nearTop());
    dialogs.income = income("999999999,99");
    incomes.addEntry();
    refused("income add");
    EXPECT_EQ(book.tbInList.totalRecordCount(), 0);
    EXPECT_EQ(balance(1), nearTop());

    // Editing: income raised past what the balance holds keeps the old amount.
    setBalance(1, money("100"));
    dialogs.income = income("10");
    incomes.addEntry();
    ASSERT_TRUE(ui.asked.empty());
    EXPECT_EQ(balance(1), money("110"));
    setBalance(1, nearTop());
    dialogs.income = [this](IncomeEntryModel& m) {
        m.amountText = QStringLiteral("999999999");
        return m.choose(ui);
    };
    incomes.editEntry();
    refused("income edit");
    book.tbInList.last();
    EXPECT_EQ(book.tbInList.field(u"Summ").asMoney(), money("10"));
    EXPECT_EQ(balance(1), nearTop());

    // Deleting an expense gives its amount back: not past the highest balance.
    setBalance(1, money("100"));
    dialogs.expense = expense(ui, 1, 1, "999999999");
    expenses.addEntry();
    ASSERT_TRUE(ui.asked.empty());
    setBalance(1, nearTop());
    ui.yesNo.push_back(true);
    expenses.deleteEntry();
    ASSERT_EQ(ui.asked.size(), 2u);
    EXPECT_EQ(ui.asked[1].text, overflow);
    EXPECT_EQ(book.tbRash.totalRecordCount(), 1);
    EXPECT_EQ(balance(1), nearTop());
}

// The sum over a user's accounts on the accounts page: nothing shown rather
// than a wrapped figure when it is past what money holds.
TEST_F(MoneyLimits, AUsersTotalPastTheRangeShowsNothing) {
    Accounts accounts(book, ui);
    book.tbUsers.setFiltered(false);
    ASSERT_TRUE(book.tbUsers.locateInt(u"Code", 1));
    EXPECT_EQ(accounts.userTotal(), money("450")); // 100 + 50 + 10 dollars at 30
    setBalance(1, nearTop());
    setBalance(2, money("1000000"));
    EXPECT_EQ(accounts.userTotal(), std::nullopt);
}

TEST_F(MoneyLimits, AMonthTotalPastTheRangeShowsItsEndNotAWrappedNumber) {
    addAccount(5, 1, "Рубли", "руб", 1, false, 0);
    addAccount(6, 1, "Золото", "г", 1, false, 0);
    book.tbCounts.setFiltered(false);
    ASSERT_TRUE(book.tbCounts.locateInt(u"Code", 6));
    book.tbCounts.edit();
    book.tbCounts.field(u"Kurs").setMoney(Money::fromUnits(100000000000000)); // 10^14 per unit
    book.tbCounts.post();
    addRow(book.tbRash, {{"Code", 1}, {"Month", 3}, {"Year", 2012}, {"UserPoint", 1},
                         {"CountPoint", 5}, {"Summ", "999999999.99"}});
    EXPECT_EQ(monthTotal(book.tbRash, book.tbCounts, 3, 2012, std::nullopt), 1000000000);
    addRow(book.tbRash, {{"Code", 2}, {"Month", 3}, {"Year", 2012}, {"UserPoint", 1},
                         {"CountPoint", 6}, {"Summ", "999999999.99"}});
    EXPECT_EQ(monthTotal(book.tbRash, book.tbCounts, 3, 2012, std::nullopt),
              std::numeric_limits<int64_t>::max());
}

} // namespace
} // namespace velmora::test
