// Credits and debts that the household owes: the schedule of payments,
// debt repayment through an account, the expense booking of a credit
// payment, the list's filters, edits and deletes.
#include "CreditFixture.h"

#include "books/Balance.h"

#include <limits>

namespace velmora::test {
namespace {

// CreditFixture plus helpers for counting a credit's payments and entering a debt.
class CreditsTest : public CreditFixture {
protected:
    // Counts payment rows pointing at the current credit's Code across all live rows, so the
    // payment list's own filter does not affect the count.
    int payments() {
        int n = 0;
        const int code = credit().field(u"Code").asInt();
        for (size_t row : book.tbCrList.liveRows())
            if (book.tbCrList.intAt(row, book.tbCrList.fieldIndex(u"CreditPoint")) == code)
                ++n;
        return n;
    }
    // A debt also goes through the account picker, so tests script the picker before calling this.
    void newDebt(const char* name, const char* sum, QDate due) {
        creditDialogs.addCredit = [=, this](AddCreditModel& m) {
            m.setCredit(false);
            m.name = QString::fromUtf8(name);
            m.dolgSumText = QString::fromUtf8(sum);
            m.returnDate = due;
            return m.choose(ui);
        };
        credits.addCredit();
    }
};

TEST_F(CreditsTest, ScheduleWithFirstPaymentCountsDownAndMovesTheDate) {
    // A credit of 10000 up front plus 3 monthly payments of 5000, next due 31 January 2012,
    // written for user 1.
    newCredit("Холодильник", "10000", "5000", "3", QDate(2012, 1, 31));
    ASSERT_EQ(credit().totalRecordCount(), 1);
    EXPECT_EQ(credit().field(u"MonthCount").asInt(), 3);
    EXPECT_EQ(credit().field(u"MonthOut").asInt(), 3);
    EXPECT_EQ(credit().field(u"UserPoint").asInt(), 1);
    EXPECT_FALSE(credit().field(u"Disabled").asBool());
    EXPECT_EQ(balance(1), money("100")); // a credit moves no money when taken

    struct Step {
        const char* preset;
        bool first;
        int monthsLeft;
        QDate next;
        bool repaid;
    } steps[] = {
        {"10000", true, 3, QDate(2012, 1, 31), false},
        {"5000", false, 2, QDate(2012, 2, 28), false},
        {"5000", false, 1, QDate(2012, 3, 28), false},
        {"5000", false, 0, QDate(2012, 3, 28), true},
    };
    // The first payment is preset to the starting sum and moves neither the count nor the date;
    // each monthly one takes a month off and steps the date, which stays put once the count
    // reaches 0 and the credit is marked repaid.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.monthsLeft);
        QString shown;
        bool first = false;
        creditDialogs.payment = [&](CreditPaymentModel& m) {
            shown = m.sumText;
            first = m.firstPayment();
            EXPECT_EQ(m.caption(), QStringLiteral("Погашение кредита"));
            EXPECT_EQ(m.infoLine(), QStringLiteral("Холодильник"));
            return m.choose(ui);
        };
        // Each accepted payment asks whether to book it as an expense; the queued no keeps the
        // accounts out of it.
        ui.yesNo.push_back(false); // not booked as an expense
        credits.addPayment();
        EXPECT_EQ(shown, QString::fromUtf8(s.preset));
        EXPECT_EQ(first, s.first);
        EXPECT_EQ(credit().field(u"MonthCount").asInt(), s.monthsLeft);
        EXPECT_EQ(credit().field(u"DateStart").asDate(), s.next);
        EXPECT_EQ(credit().field(u"Disabled").asBool(), s.repaid);
        EXPECT_EQ(credit().field(u"MonthOut").asInt(), 3);
    }
    EXPECT_EQ(payments(), 4);
    // The total is the sum of the payments made: 10000 + 3 × 5000 = 25000.
    EXPECT_EQ(credits.totalLine(), QStringLiteral("  Итого: 25000"));
    EXPECT_EQ(credits.infoLine(), QStringLiteral(" Этот кредит уже погашен."));
    // One expense question per payment, four in all.
    ASSERT_EQ(ui.asked.size(), 4u);
    EXPECT_EQ(ui.asked[0].text, Credits::expenseQuestion);
    EXPECT_EQ(ui.asked[0].caption, QStringLiteral("Информация"));

    // A repaid credit takes no more payments.
    const int runs = creditDialogs.paymentRuns;
    // addPayment stops at a warning before opening the dialog, which the unchanged paymentRuns
    // confirms.
    credits.addPayment();
    EXPECT_EQ(creditDialogs.paymentRuns, runs);
    EXPECT_EQ(payments(), 4);
    EXPECT_EQ(ui.asked.back().text, QStringLiteral("Этот кредит/долг уже погашен!"));
    EXPECT_EQ(ui.asked.back().caption, QStringLiteral("Предупреждение"));
    EXPECT_EQ(balance(1), money("100"));
}

TEST_F(CreditsTest, WithoutFirstPaymentTheMonthlySumComesFirst) {
    // With a zero starting sum there is no first payment: the preset is the monthly 2000, and the
    // one payment takes 2 months to 1 and moves 10 April to 10 May.
    newCredit("Ноутбук", "0", "2000", "2", QDate(2012, 4, 10));
    QString shown;
    creditDialogs.payment = [&](CreditPaymentModel& m) {
        shown = m.sumText;
        EXPECT_FALSE(m.firstPayment());
        return m.choose(ui);
    };
    ui.yesNo.push_back(false);
    credits.addPayment();
    EXPECT_EQ(shown, QStringLiteral("2000"));
    EXPECT_EQ(credit().field(u"MonthCount").asInt(), 1);
    EXPECT_EQ(credit().field(u"DateStart").asDate(), QDate(2012, 5, 10));
}

TEST_F(CreditsTest, CancelledDialogsLeaveNothingBehind) {
    creditDialogs.addCredit = nullptr;
    // With no script the dialog cancels, so no credit is written.
    credits.addCredit();
    EXPECT_EQ(credit().totalRecordCount(), 0);

    newCredit("Холодильник", "0", "5000", "3", QDate(2012, 4, 1));
    creditDialogs.payment = nullptr; // cancelled
    // A cancelled payment writes no payment row, keeps the count and asks no expense question,
    // which only follows an accepted payment.
    credits.addPayment();
    EXPECT_EQ(book.tbCrList.totalRecordCount(), 0);
    EXPECT_EQ(credit().field(u"MonthCount").asInt(), 3);
    EXPECT_TRUE(ui.asked.empty());
}

TEST_F(CreditsTest, PaymentBookedAsExpenseMovesTheBalanceOnceAndKeepsTheCategory) {
    newCredit("Холодильник", "0", "5000", "3", QDate(2012, 4, 1));
    EXPECT_EQ(credit().field(u"C").isNull(), true);
    EntryExchange seen;
    // The expense entry opens preset from the payment: its user is locked, the amount is the 5000
    // shown and the date is the one given to the payment.
    dialogs.expense = [&](ExpenseEntryModel& m) {
        seen = m.exchange();
        EXPECT_FALSE(m.userChoiceEnabled());
        EXPECT_EQ(m.amountText, QStringLiteral("5000"));
        EXPECT_EQ(m.date, QDate(2012, 3, 20));
        m.categories().locateInt(u"Code", 2);
        m.accounts().locateInt(u"Code", 2);
        return m.choose(ui);
    };
    ui.yesNo.push_back(true);
    pay("", QDate(2012, 3, 20));
    EXPECT_EQ(dialogs.expenseRuns, 1);
    EXPECT_EQ(book.tbRash.totalRecordCount(), 1);
    // Only the chosen account 2 pays, 50 − 5000 = −4950, counted once although both a payment and
    // an expense are recorded.
    EXPECT_EQ(balance(2), money("-4950"));
    EXPECT_EQ(balance(1), money("100"));
    book.tbRash.last();
    EXPECT_EQ(book.tbRash.field(u"Summ").asMoney(), money("5000"));
    EXPECT_EQ(book.tbRash.field(u"UserPoint").asInt(), 1);
    // The credit keeps the category picked in the expense entry in its C field.
    EXPECT_EQ(credit().field(u"C").asInt(), 2);
    EXPECT_EQ(credit().field(u"U").asInt(), 3);
    // The preset served this payment only: the next expense is a plain one.
    EXPECT_FALSE(expenses.entryExchange().credit.has_value());

    // Cancelling the expense entry books nothing and keeps the codes stored before.
    dialogs.expense = nullptr;
    ui.yesNo.push_back(true);
    // Cancelling the expense entry does not undo the payment: the count still drops from 2 to 1.
    pay();
    EXPECT_EQ(book.tbRash.totalRecordCount(), 1);
    EXPECT_EQ(balance(2), money("-4950"));
    EXPECT_EQ(credit().field(u"C").asInt(), 2);
    EXPECT_EQ(credit().field(u"MonthCount").asInt(), 1);
}

TEST_F(CreditsTest, DebtTakenIntoAnAccountAndRepaidFromOne) {
    // Taking a debt puts its sum into the picked account: 50 + 3000 = 3050.
    pickAccount(2);
    newDebt("Сосед", "3000", QDate(2012, 4, 1));
    EXPECT_EQ(lastPickerCaption, QStringLiteral("Зачисление на счет"));
    EXPECT_EQ(lastPickerUser, 1);
    EXPECT_EQ(lastPickerAmount, QStringLiteral("3000"));
    EXPECT_EQ(balance(2), money("3050"));
    ASSERT_EQ(credit().totalRecordCount(), 1);
    EXPECT_FALSE(credit().field(u"IsCredit").asBool());
    EXPECT_EQ(credit().field(u"DolgSum").asMoney(), money("3000"));
    // The debt is dated today, 15 March 2012, and falls due on the return date.
    EXPECT_EQ(credit().field(u"Date").asDate(), QDate(2012, 3, 15));
    EXPECT_EQ(credit().field(u"DateStart").asDate(), QDate(2012, 4, 1));
    EXPECT_EQ(credits.infoLine(), QStringLiteral(" Это долг (я должен). Сумма долга: 3000"));

    struct Step {
        const char* sum;
        const char* left;
        bool repaid;
        const char* account2;
    } steps[] = {{"1000", "2000", false, "2050"}, {"2500", "-500", true, "-450"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.sum);
        pickAccount(2);
        pay(s.sum);
        // Repayments open the picker with a withdrawal caption, preset to the sum paid.
        EXPECT_EQ(lastPickerCaption, QStringLiteral("Списание со счета"));
        EXPECT_EQ(lastPickerAmount, QString::fromUtf8(s.sum));
        EXPECT_EQ(credit().field(u"DolgSum").asMoney(), money(s.left));
        EXPECT_EQ(credit().field(u"Disabled").asBool(), s.repaid);
        EXPECT_EQ(balance(2), money(s.account2));
    }
    EXPECT_EQ(payments(), 2);
    EXPECT_EQ(credits.infoLine(), QStringLiteral(" Этот долг уже погашен."));
    EXPECT_TRUE(ui.asked.empty()); // a debt is never offered to the expenses
}

TEST_F(CreditsTest, DebtWhoseAccountChoiceIsCancelledStaysAsItWas) {
    pickAccount(1);
    newDebt("Сосед", "3000", QDate(2012, 4, 1));
    EXPECT_EQ(balance(1), money("3100"));

    // Taking the debt with the account choice cancelled takes nothing.
    dialogs.picker = nullptr;
    // Without a picker answer the second debt is not written at all.
    newDebt("Брат", "500", QDate(2012, 4, 1));
    EXPECT_EQ(credit().totalRecordCount(), 1);

    credit().last();
    dialogs.picker = nullptr;
    // A repayment whose account choice is cancelled writes no payment and leaves the debt sum, the
    // repaid mark and the balance as they were.
    pay("1000");
    EXPECT_EQ(payments(), 0);
    EXPECT_EQ(credit().field(u"DolgSum").asMoney(), money("3000"));
    EXPECT_FALSE(credit().field(u"Disabled").asBool());
    EXPECT_EQ(balance(1), money("3100"));
}

TEST_F(CreditsTest, BalanceThatCannotHoldTheMoneyRefusesTheDebt) {
    book.tbCounts.setFiltered(false);
    ASSERT_TRUE(book.tbCounts.locateInt(u"Code", 1));
    book.tbCounts.edit();
    // Account 1 is set just below the largest raw amount, so adding 3000 cannot be held.
    book.tbCounts.field(u"Sum").setMoney(Money::fromRaw(std::numeric_limits<int64_t>::max() - 10));
    book.tbCounts.post();
    pickAccount(1);
    newDebt("Сосед", "3000", QDate(2012, 4, 1));
    EXPECT_EQ(credit().totalRecordCount(), 0);
    // The debt is refused with only the overflow message, and the balance stays as set.
    EXPECT_EQ(ui.messages(), QStringList{balanceOverflowMessage()});
    EXPECT_EQ(balance(1), Money::fromRaw(std::numeric_limits<int64_t>::max() - 10));
}

TEST_F(CreditsTest, FilterTextsFollowTheBoxesAndTheChosenUser) {
    struct Case {
        bool all, hide;
        const char* text;
    } cases[] = {
        {true, false, ""},
        {true, true, "disabled=false"},
        {false, false, "UserPoint=3"},
        {false, true, "UserPoint=3and disabled=false"},
    };
    // These fields only feed filterText here; the setters used later also refilter the table.
    credits.chosenUser = 3;
    for (const Case& c : cases) {
        credits.allCredit = c.all;
        credits.noCredit = c.hide;
        EXPECT_EQ(credits.filterText(), QString::fromUtf8(c.text));
    }
    credits.allCredit = true;
    credits.noCredit = false;
    credits.chosenUser = 1;

    // Each credit takes the user chosen when it is entered: Иванов gets user 1, Марии user 2.
    newCredit("Иванов", "0", "100", "1", QDate(2012, 4, 1));
    credits.chosenUser = 2;
    newCredit("Марии", "0", "100", "2", QDate(2012, 4, 1));
    ui.yesNo.push_back(false);
    credit().first();
    pay(); // Иванов's only month: repaid
    ASSERT_TRUE(credit().field(u"Disabled").asBool());

    // Hiding repaid credits drops Иванов, leaving Марии.
    credits.setNoCredit(true);
    EXPECT_EQ(credit().recordCount(), 1);
    credits.setNoCredit(false);
    // Only user 2's credits are shown.
    credits.setAllCredit(false);
    EXPECT_EQ(credit().recordCount(), 1);
    EXPECT_EQ(credit().field(u"Name").asText(), QStringLiteral("Марии"));
    credits.setChosenUser(1);
    EXPECT_EQ(credit().recordCount(), 1);
    EXPECT_EQ(credit().field(u"Name").asText(), QStringLiteral("Иванов"));
    credits.setNoCredit(true);
    EXPECT_EQ(credit().filter(), QStringLiteral("UserPoint=1and disabled=false"));
    // User 1's only credit is repaid, so nothing is current and the payment list falls to
    // CreditPoint=-1.
    EXPECT_TRUE(credit().isEmpty());
    EXPECT_EQ(book.tbCrList.filter(), QStringLiteral("CreditPoint=-1"));
}

TEST_F(CreditsTest, EditChangesTheTermButNotTheMonthsLeft) {
    newCredit("Холодильник", "0", "5000", "3", QDate(2012, 4, 1));
    ui.yesNo.push_back(false);
    pay();
    // One payment has taken the 3 months to 2 and moved 1 April to 1 May.
    ASSERT_EQ(credit().field(u"MonthCount").asInt(), 2);
    creditDialogs.addCredit = [this](AddCreditModel& m) {
        EXPECT_EQ(m.mode(), AddCreditModel::Mode::Edit);
        // The dialog shows the term stored in MonthOut, 3, not the months left.
        EXPECT_EQ(m.monthCountText, QStringLiteral("3"));
        EXPECT_EQ(m.nextDate, QDate(2012, 5, 1));
        m.monthCountText = QStringLiteral("6");
        m.monthSumText = QStringLiteral("4500");
        m.name = QStringLiteral("Холодильник большой");
        return m.choose(ui);
    };
    credits.editCredit();
    EXPECT_EQ(credit().state(), Table::State::Browse);
    // Editing sets the term to 6 but leaves MonthCount at 2, and the record is posted back to
    // Browse.
    EXPECT_EQ(credit().field(u"MonthOut").asInt(), 6);
    EXPECT_EQ(credit().field(u"MonthCount").asInt(), 2);
    EXPECT_EQ(credit().field(u"MonthSum").asMoney(), money("4500"));
    EXPECT_EQ(credit().field(u"Name").asText(), QStringLiteral("Холодильник большой"));
    EXPECT_EQ(credit().field(u"UserPoint").asInt(), 1);

    // Ticking "погашен" and unticking it again switches the credit off and on.
    for (bool repaid : {true, false}) {
        creditDialogs.addCredit = [this, repaid](AddCreditModel& m) {
            m.disabled = repaid;
            return m.choose(ui);
        };
        credits.editCredit();
        // The dialog's repaid box writes straight to Disabled in both directions.
        EXPECT_EQ(credit().field(u"Disabled").asBool(), repaid);
    }
    creditDialogs.addCredit = nullptr; // cancelled: nothing written
    credits.editCredit();
    EXPECT_EQ(credit().field(u"MonthOut").asInt(), 6);
}

TEST_F(CreditsTest, DeleteAsksAndTakesThePaymentsAlong) {
    newCredit("Первый", "0", "100", "5", QDate(2012, 4, 1));
    ui.yesNo.push_back(false);
    pay();
    newCredit("Второй", "0", "100", "5", QDate(2012, 4, 1));
    for (int i = 0; i < 2; ++i) {
        ui.yesNo.push_back(false);
        pay();
    }
    // Payments: one on Первый, two on Второй, which is current as the last one added.
    ASSERT_EQ(book.tbCrList.totalRecordCount(), 3);

    ui.yesNo.push_back(false);
    credits.deleteCredit();
    EXPECT_EQ(credit().totalRecordCount(), 2);
    EXPECT_EQ(ui.asked.back().text, QStringLiteral("Удалить запись?"));
    EXPECT_EQ(ui.asked.back().caption, QStringLiteral("Удаление"));

    ui.yesNo.push_back(true);
    credits.deleteCredit();
    EXPECT_EQ(credit().totalRecordCount(), 1);
    // Deleting Второй also deletes its two payments, leaving Первый's one and the cursor on
    // Первый.
    EXPECT_EQ(book.tbCrList.totalRecordCount(), 1);
    EXPECT_EQ(credit().field(u"Name").asText(), QStringLiteral("Первый"));

    // A payment deleted alone changes nothing else.
    const int left = credit().field(u"MonthCount").asInt();
    ui.yesNo.push_back(true);
    // Deleting a payment does not give its month back.
    credits.deletePayment();
    EXPECT_EQ(book.tbCrList.totalRecordCount(), 0);
    EXPECT_EQ(credit().field(u"MonthCount").asInt(), left);
}

TEST_F(CreditsTest, InformationLineAndTotal) {
    newCredit("Холодильник", "0", "5000,5", "3", QDate(2012, 4, 1));
    // The monthly sum is shown with the locale's comma, 5000,5.
    EXPECT_EQ(credits.infoLine(),
              QStringLiteral(" Это кредит. Ежемесячная сумма: 5000,5. Осталось выплачивать: 3 мес."));
    // With no payments the total line ends after its label.
    EXPECT_EQ(credits.totalLine(), QStringLiteral("  Итого:"));
    ui.yesNo.push_back(false);
    pay("100,25");
    ui.yesNo.push_back(false);
    pay("200");
    EXPECT_EQ(credits.totalLine(), QStringLiteral("  Итого: 300,25"));
    credits.calculateTotal();
    // Recomputing gives the same 100,25 + 200 = 300,25.
    EXPECT_EQ(credits.totalLine(), QStringLiteral("  Итого: 300,25"));
}

TEST_F(CreditsTest, ReportWalkLeavesThePaymentsFilterAlone) {
    newCredit("Первый", "0", "100", "5", QDate(2012, 4, 1));
    newCredit("Второй", "0", "100", "5", QDate(2012, 4, 1));
    // Moving between credits normally refilters the payments to the current one, here code 2.
    EXPECT_EQ(book.tbCrList.filter(), QStringLiteral("CreditPoint=2"));
    book.reportRunning = true;
    // While a report runs, cursor moves leave the payment filter as the report set it.
    book.tbCrList.setFilter(QStringLiteral("CreditPoint=7"));
    credit().first();
    EXPECT_EQ(book.tbCrList.filter(), QStringLiteral("CreditPoint=7"));
    book.reportRunning = false;
    credit().last();
    EXPECT_EQ(book.tbCrList.filter(), QStringLiteral("CreditPoint=2"));
}

TEST_F(CreditsTest, RowsDrawnByStateAndDate) {
    // Today is 15 March 2012: a due date of 14 March is overdue, 15 March is not.
    newCredit("Вчера", "0", "100", "2", QDate(2012, 3, 14));
    newCredit("Сегодня", "0", "100", "2", QDate(2012, 3, 15));
    newCredit("Погашен", "0", "100", "1", QDate(2012, 3, 1));
    ui.yesNo.push_back(false);
    // The last credit added, Погашен, has one month, so this payment repays it.
    pay(); // repaid, its date stays in the past
    pickAccount(1);
    creditDialogs.addCredit = [this](AddCreditModel& m) {
        m.setCredit(false);
        m.dolgSumText = QStringLiteral("10");
        m.returnDate = QDate(2012, 5, 1);
        return m.choose(ui);
    };
    credits.addCredit();
    const auto rows = credit().liveRows();
    ASSERT_EQ(rows.size(), 4u);
    // An overdue row gets a red background without bold; a row due today gets no background.
    const RowLook yesterday = credits.rowLook(rows[0], false);
    EXPECT_EQ(yesterday.background, RowLook::Red);
    EXPECT_FALSE(yesterday.bold);
    EXPECT_FALSE(credits.rowLook(rows[1], false).background.has_value());
    // A repaid row is grey on white, whatever its date.
    const RowLook repaid = credits.rowLook(rows[2], false);
    EXPECT_EQ(repaid.foreground, RowLook::Grey);
    EXPECT_EQ(repaid.background, RowLook::White);
    // The debt row drawn with the flag set is bold, black on white.
    const RowLook debt = credits.rowLook(rows[3], true);
    EXPECT_TRUE(debt.bold);
    EXPECT_EQ(debt.background, RowLook::White);
    EXPECT_EQ(debt.foreground, RowLook::Black);
}

} // namespace
} // namespace velmora::test
