// Money lent to others: lending from an account, full and partial returns.
#include "CreditFixture.h"

namespace velmora::test {
namespace {

class LoansTest : public CreditFixture {
protected:
    // Reference to book.tbIC, the table each lend() adds a loan row to; the expectations read its
    // current row.
    Table& ic = book.tbIC;

    // Sets up the picker through the fixture's pickAccount to answer with this account, amount and
    // user, then runs loans.lend(). When a test gives no user, 0 is passed on unchanged.
    void lend(int account, const char* amount, int user = 0) {
        pickAccount(account, amount, user);
        loans.lend();
    }
    // Writes a balance straight into tbCounts, outside any loan logic, so accounts can be reset
    // between cases. The filter is dropped first so locateInt can reach any row, and a missing
    // code fails the test.
    void setAccountSum(int code, const char* sum) {
        book.tbCounts.setFiltered(false);
        ASSERT_TRUE(book.tbCounts.locateInt(u"Code", code));
        book.tbCounts.edit();
        book.tbCounts.field(u"Sum").setMoney(money(sum));
        book.tbCounts.post();
    }
};

// The due date is the lend date one month on, with the day held at 28: 2012-01-30 gives
// 2012-02-28. Lending 1000 from account 4 leaves -800, so that account starts at 200.
TEST_F(LoansTest, LendingTakesTheMoneyAndSetsTheDates) {
    book.setNow(QDateTime(QDate(2012, 1, 30), QTime(10, 0)));
    // The picker opens on chosenUser 1. It answers with user 2, and the loan stores that answer.
    loans.chosenUser = 1;
    lend(4, "1000", 2);
    EXPECT_EQ(lastPickerCaption, QStringLiteral("Списание со счета"));
    EXPECT_EQ(lastPickerUser, 1); // the first user of the list
    ASSERT_EQ(ic.totalRecordCount(), 1);
    EXPECT_EQ(ic.field(u"Date").asDate(), QDate(2012, 1, 30));
    EXPECT_EQ(ic.field(u"Date2").asDate(), QDate(2012, 2, 28));
    EXPECT_EQ(ic.field(u"Sum").asMoney(), money("1000"));
    EXPECT_EQ(ic.field(u"UserPoint").asInt(), 2); // the picker's user wins
    EXPECT_EQ(balance(4), money("-800"));

    // A null picker counts as a cancelled dialog: no row is added and the balance stays at -800.
    dialogs.picker = nullptr; // cancelled: no loan
    loans.lend();
    EXPECT_EQ(ic.totalRecordCount(), 1);
    EXPECT_EQ(balance(4), money("-800"));
}

// Account 1 starts at 100 and account 2 at 50, so each lend of 1000 from account 2 leaves -950. A
// partial return of 400 leaves 1000-400 = 600 owed and the wallet at 100+400 = 500. A partial
// return of all 1000 keeps a row with sum 0, Yes removes the row, and Cancel changes nothing.
TEST_F(LoansTest, ReturnsInFullAndInPart) {
    struct Case {
        const char* name;
        Ui::Answer answer;
        const char* returned;
        bool kept;
        const char* left;
        const char* wallet;
    } cases[] = {
        {"partial", Ui::Answer::No, "400", true, "600", "500"},
        {"partial, the whole amount", Ui::Answer::No, "1000", true, "0", "1100"},
        {"full", Ui::Answer::Yes, "1000", false, "", "1100"},
        {"cancelled", Ui::Answer::Cancel, "1000", true, "1000", "100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lend(2, "1000");
        ASSERT_EQ(balance(2), money("-950"));
        pickAccount(1, c.returned);
        // Cleared so that the Cancel case can show the picker never opened.
        lastPickerCaption.clear();
        // The fake UI gives this answer to the full-return question that returned() asks.
        ui.yesNoCancel.push_back(c.answer);
        loans.returned();
        EXPECT_EQ(ui.asked.back().text, QStringLiteral("Вам вернули сумму долга полностью?"));
        EXPECT_EQ(ui.asked.back().caption, QStringLiteral("Сумма долга"));
        if (c.answer != Ui::Answer::Cancel) {
            EXPECT_EQ(lastPickerCaption, QStringLiteral("Зачисление на счет"));
            // The picker is offered the loan's whole 1000 even when the case returns 400; the
            // amount actually returned comes from pickAccount.
            EXPECT_EQ(lastPickerAmount, QStringLiteral("1000"));
        } else {
            EXPECT_TRUE(lastPickerCaption.isEmpty());
        }
        EXPECT_EQ(ic.totalRecordCount(), c.kept ? 1 : 0);
        if (c.kept) {
            EXPECT_EQ(ic.field(u"Sum").asMoney(), money(c.left));
        }
        EXPECT_EQ(balance(1), money(c.wallet));
        // Back to the start for the next case.
        while (!ic.isEmpty())
            ic.remove();
        setAccountSum(1, "100");
        setAccountSum(2, "50");
    }
}

TEST_F(LoansTest, ReturnToAnAccountThatIsGone) {
    lend(2, "1000");
    pickAccount(1, "300");
    // The account vanishes while the dialog is open.
    const auto picker = dialogs.picker;
    // Runs the original picker, then deletes account 1 from the book before the loan code sees the
    // choice.
    dialogs.picker = [&](AccountPickerModel& m) {
        const bool ok = picker(m);
        book.tbCounts.setFiltered(false);
        book.tbCounts.locateInt(u"Code", 1);
        book.tbCounts.remove();
        return ok;
    };
    ui.yesNoCancel.push_back(Ui::Answer::No);
    loans.returned();
    EXPECT_EQ(ic.field(u"Sum").asMoney(), money("1000")); // partial: nothing changes

    // The picker's model is positioned on account 2, which is deleted from the book before
    // choose() returns.
    dialogs.picker = [&](AccountPickerModel& m) {
        m.accounts().locateInt(u"Code", 2);
        book.tbCounts.setFiltered(false);
        book.tbCounts.locateInt(u"Code", 2);
        book.tbCounts.remove();
        return m.choose(ui);
    };
    ui.yesNoCancel.push_back(Ui::Answer::Yes);
    loans.returned();
    EXPECT_EQ(ic.totalRecordCount(), 0); // full: the loan goes all the same
}

TEST_F(LoansTest, OverdueRowsAreRed) {
    struct Case {
        QDate due;
        bool red;
    } cases[] = {{QDate(2012, 3, 14), true}, {QDate(2012, 3, 15), false}, {QDate(), false}};
    for (const Case& c : cases) {
        lend(1, "10");
        ic.edit();
        if (c.due.isValid())
            ic.field(u"Date2").setDate(c.due);
        else
            ic.field(u"Date2").clear();
        ic.post();
        // After post the lent row is current; rowLook takes its index.
        const size_t row = *ic.currentRow();
        // A row is painted red only when its due date is before the fixture's current day, which
        // these cases put at 2012-03-15. An empty date never paints it red.
        EXPECT_EQ(loans.rowLook(row, false).background == RowLook::Red, c.red);
        const RowLook selected = loans.rowLook(row, true);
        // A selected row always gets blue text, but it keeps red for overdue rows and is white
        // otherwise.
        EXPECT_EQ(selected.foreground, RowLook::Blue);
        EXPECT_EQ(selected.background, c.red ? RowLook::Red : RowLook::White);
    }
}

} // namespace
} // namespace velmora::test
