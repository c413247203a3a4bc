#pragma once

#include "credit/AddCreditModel.h"
#include "credit/CreditDialogs.h"
#include "credit/CreditPaymentModel.h"
#include "credit/Credits.h"
#include "credit/Loans.h"
#include "journal/ExpenseJournal.h"
#include "journal/JournalFixture.h"

#include <functional>

namespace velmora::test {

// The user's actions in the credit dialogs, scripted per test. A dialog
// without a script is cancelled, as Esc would.
struct ScriptedCreditDialogs : CreditDialogs {
    std::function<bool(AddCreditModel&)> addCredit;
    std::function<bool(CreditPaymentModel&)> payment;
    int paymentRuns = 0;

    bool runAddCredit(AddCreditModel& m) override {
        if (addCredit && addCredit(m))
            return true;
        m.cancel();
        return false;
    }
    bool runCreditPayment(CreditPaymentModel& m) override {
        ++paymentRuns;
        if (payment && payment(m))
            return true;
        m.cancel();
        return false;
    }
};

// The household of the journal tests (today 15 March 2012) with the credits
// page's objects on top of the real expense journal and account picker.
class CreditFixture : public JournalFixture {
protected:
    ScriptedCreditDialogs creditDialogs;
    ExpenseJournal expenses{book, ui, dialogs};
    Credits credits{book, ui, creditDialogs, &dialogs, &expenses};
    Loans loans{book, ui, &dialogs};

    // The obligation dialog filled in as the user would and accepted.
    void newCredit(const char* name, const char* sumStart, const char* monthSum, const char* months,
                   QDate next) {
        creditDialogs.addCredit = [=, this](AddCreditModel& m) {
            m.name = QString::fromUtf8(name);
            m.sumStartText = QString::fromUtf8(sumStart);
            m.monthSumText = QString::fromUtf8(monthSum);
            m.monthCountText = QString::fromUtf8(months);
            m.nextDate = next;
            return m.choose(ui);
        };
        credits.addCredit();
    }
    // The payment dialog accepted with `sum` (empty: the preset as shown).
    void pay(const char* sum = "", QDate date = {}) {
        creditDialogs.payment = [=, this](CreditPaymentModel& m) {
            if (*sum)
                m.sumText = QString::fromUtf8(sum);
            if (date.isValid())
                m.date = date;
            return m.choose(ui);
        };
        credits.addPayment();
    }
    // The account picker accepted on `account` of `user` (0: the preset
    // user) with the amount it shows or `amount`.
    void pickAccount(int account, const char* amount = "", int user = 0) {
        dialogs.picker = [=, this](AccountPickerModel& m) {
            lastPickerCaption = m.caption();
            lastPickerUser = m.userCode();
            lastPickerAmount = m.amountText;
            if (user)
                m.setUser(user);
            EXPECT_TRUE(m.accounts().locateInt(u"Code", account));
            if (*amount)
                m.amountText = QString::fromUtf8(amount);
            return m.choose(ui);
        };
    }
    Table& credit() { return book.tbCredit; }
    QString lastPickerCaption;
    int lastPickerUser = 0;
    QString lastPickerAmount;
};

} // namespace velmora::test
