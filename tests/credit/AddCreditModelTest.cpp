// The obligation dialog's fields, defaults and checks.
#include "credit/AddCreditModel.h"
#include "support/FakeUi.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

// Models are built against a fixed date so every default date is predictable; ui collects any
// messages a choose call shows.
class AddCreditModelTest : public ::testing::Test {
protected:
    // The Russian locale makes the comma the decimal separator, which the amount texts and the key
    // filter below depend on.
    AddCreditModelTest() { useRussianLocale(); }
    AddCreditModel add() {
        // Add mode with two users, user 2 preselected by code and name.
        return AddCreditModel(AddCreditModel::Mode::Add, {{1, "Иван"}, {2, "Мария"}}, 2,
                              QStringLiteral("Мария"), today);
    }
    const QDate today{2012, 1, 31};
    FakeUi ui;
};

TEST_F(AddCreditModelTest, AddModeDefaults) {
    AddCreditModel m = add();
    EXPECT_EQ(m.caption(), QStringLiteral("Кредит/долг (добавление)"));
    EXPECT_TRUE(m.userChoiceVisible());
    EXPECT_TRUE(m.typeEnabled());
    EXPECT_TRUE(m.isCredit());
    EXPECT_EQ(m.tab(), 0);
    EXPECT_EQ(m.user, 2);
    EXPECT_EQ(m.sumStartText, QStringLiteral("0"));
    EXPECT_EQ(m.monthSumText, QStringLiteral("0"));
    EXPECT_EQ(m.monthCountText, QStringLiteral("0"));
    EXPECT_TRUE(m.dolgSumText.isEmpty());
    EXPECT_EQ(m.creditDate, today);
    EXPECT_EQ(m.debtDate, today);
    // Both follow-up dates start from today, 31 January 2012, and land on 28 February, not on the
    // 29th that 2012 also has.
    EXPECT_EQ(m.nextDate, QDate(2012, 2, 28));
    EXPECT_EQ(m.returnDate, QDate(2012, 2, 28));
    // Switching to a debt moves the dialog to its second tab.
    m.setCredit(false);
    EXPECT_EQ(m.tab(), 1);
}

TEST_F(AddCreditModelTest, MissingValuesAreRefusedWithTheirMessages) {
    struct Case {
        bool credit;
        const char* monthSum;
        const char* months;
        const char* dolgSum;
        const char* message; // empty: accepted
    } cases[] = {
        {true, "", "3", "", "Сумма кредита не задана!"},
        {true, "0", "3", "", "Сумма кредита не задана!"},
        {true, "5000", "", "", "Количество месяцев выплат не задано!"},
        {true, "5000", "0", "", "Количество месяцев выплат не задано!"},
        {true, "5000", "3", "", ""},
        {false, "0", "0", "", "Сумма долга не задана!"},
        {false, "0", "0", "0", "Сумма долга не задана!"},
        {false, "", "0", "3000", ""},
        {true, "5,5,5", "3", "", "'5,5,5' не является правильным числом"},
    };
    // Each kind checks only its own fields: a credit ignores the debt sum, and the debt case is
    // accepted with an empty monthly sum and zero months.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // A fresh FakeUi per case keeps each case's message count to its own choose call.
        FakeUi answers;
        AddCreditModel m = add();
        m.setCredit(c.credit);
        m.monthSumText = QString::fromUtf8(c.monthSum);
        m.monthCountText = QString::fromUtf8(c.months);
        m.dolgSumText = QString::fromUtf8(c.dolgSum);
        const bool expectAccepted = !*c.message;
        EXPECT_EQ(m.choose(answers), expectAccepted);
        EXPECT_EQ(m.accepted(), expectAccepted);
        if (expectAccepted) {
            EXPECT_TRUE(answers.asked.empty());
        } else {
            ASSERT_EQ(answers.asked.size(), 1u);
            EXPECT_EQ(answers.asked[0].text, QString::fromUtf8(c.message));
            EXPECT_EQ(answers.asked[0].caption, QStringLiteral("Ошибка"));
        }
    }
}

TEST_F(AddCreditModelTest, ResultRoundsAmountsFillsBlanksAndCopiesDebtDates) {
    AddCreditModel credit = add();
    credit.name = QStringLiteral("Телевизор");
    credit.sumStartText = QString();
    // The amount 1234,565 is rounded to two decimals, 1234.57, and the blank starting sum becomes
    // a zero Money.
    credit.monthSumText = QStringLiteral("1234,565");
    credit.monthCountText = QStringLiteral("12");
    credit.user = 1;
    ASSERT_TRUE(credit.choose(ui));
    const CreditValues& c = credit.result();
    EXPECT_TRUE(c.isCredit);
    EXPECT_EQ(c.sumStart, Money());
    EXPECT_EQ(c.monthSum, *Money::parse(u"1234.57", QLocale::c()));
    EXPECT_EQ(c.dolgSum, Money());
    EXPECT_EQ(c.monthCount, 12);
    EXPECT_EQ(c.user, 1);
    EXPECT_EQ(c.date, today);
    // dateStart comes from nextDate, still at its default of 28 February.
    EXPECT_EQ(c.dateStart, QDate(2012, 2, 28));

    AddCreditModel debt = add();
    debt.setCredit(false);
    debt.dolgSumText = QStringLiteral("3000");
    debt.monthCountText = QString();
    // For a debt, date comes from debtDate, and both dateStart and dateDolg come from returnDate.
    debt.debtDate = QDate(2012, 1, 10);
    debt.returnDate = QDate(2012, 5, 1);
    ASSERT_TRUE(debt.choose(ui));
    const CreditValues& d = debt.result();
    EXPECT_FALSE(d.isCredit);
    EXPECT_EQ(d.monthCount, 1); // an empty count reads as one month
    EXPECT_EQ(d.date, QDate(2012, 1, 10));
    EXPECT_EQ(d.dateStart, QDate(2012, 5, 1));
    EXPECT_EQ(d.dateDolg, QDate(2012, 5, 1));
}

TEST_F(AddCreditModelTest, EditModeShowsTheRecord) {
    CreditValues r;
    r.isCredit = false;
    r.name = QStringLiteral("Сосед");
    r.sumStart = Money::fromUnits(0);
    r.monthSum = Money::fromUnits(0);
    r.dolgSum = *Money::parse(u"2500.5", QLocale::c());
    r.monthCount = 4;
    r.date = QDate(2011, 12, 1);
    r.dateStart = QDate(2012, 4, 1);
    r.dateDolg = QDate(2012, 4, 2);
    r.disabled = true;
    r.user = 1;
    // Edit mode takes the stored record and needs no user list: the user is shown as a text line
    // instead of a choice.
    AddCreditModel m(AddCreditModel::Mode::Edit, {}, 1, QStringLiteral("Иван"), today, r);
    EXPECT_EQ(m.caption(), QStringLiteral("Кредит/долг (редактирование)"));
    EXPECT_FALSE(m.userChoiceVisible());
    EXPECT_FALSE(m.typeEnabled());
    EXPECT_EQ(m.userLine(), QStringLiteral("Пользователь: Иван"));
    EXPECT_EQ(m.tab(), 1);
    EXPECT_EQ(m.name, QStringLiteral("Сосед"));
    // The stored 2500.5 is shown with the locale's comma.
    EXPECT_EQ(m.dolgSumText, QStringLiteral("2500,5"));
    EXPECT_EQ(m.monthCountText, QStringLiteral("4"));
    EXPECT_EQ(m.creditDate, QDate(2011, 12, 1));
    // The single stored date fills both the credit and the debt date boxes.
    EXPECT_EQ(m.debtDate, QDate(2011, 12, 1));
    EXPECT_EQ(m.nextDate, QDate(2012, 4, 1));
    EXPECT_EQ(m.returnDate, QDate(2012, 4, 2));
    EXPECT_TRUE(m.disabled);
}

TEST_F(AddCreditModelTest, KeyFilters) {
    AddCreditModel m = add();
    // Amounts accept digits and the comma but not the dot under this locale; the month count takes
    // digits only and is checked statically, without a model.
    EXPECT_TRUE(m.acceptsAmountChar(QLatin1Char('7')));
    EXPECT_TRUE(m.acceptsAmountChar(QLatin1Char(',')));
    EXPECT_FALSE(m.acceptsAmountChar(QLatin1Char('.')));
    EXPECT_FALSE(m.acceptsAmountChar(QLatin1Char('a')));
    EXPECT_TRUE(AddCreditModel::acceptsCountChar(QLatin1Char('3')));
    EXPECT_FALSE(AddCreditModel::acceptsCountChar(QLatin1Char(',')));
}

} // namespace
} // namespace velmora::test
