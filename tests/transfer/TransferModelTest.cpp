// The transfer dialog's model: both sides read from the files, the users'
// accounts, the line about the rate, the checks of "Выбор", the calculator's
// numbers.
#include "TransferFixture.h"

namespace velmora::test {
namespace {

using Side = TransferModel::Side;

class TransferModelTest : public TransferTest {
protected:
    // Three users, the third without accounts, and three accounts, one inactive. The tables are
    // saved before open() because the model reads users and accounts from the files in the program
    // folder, not from the book's tables.
    void SetUp() override {
        ivan = addUser(QStringLiteral("Иван"));
        maria = addUser(QStringLiteral("Мария"));
        nobody = addUser(QStringLiteral("Петр")); // no accounts
        wallet = addAccount(ivan, QStringLiteral("Кошелек"), QStringLiteral("руб"), "1000");
        old = addAccount(ivan, QStringLiteral("Старый счет"), QStringLiteral("EUR"), "5", true);
        dollars = addAccount(maria, QStringLiteral("Доллары"), QStringLiteral("$"), "10");
        saveAccounts();
        model.open();
    }

    int ivan = 0, maria = 0, nobody = 0, wallet = 0, old = 0, dollars = 0;
    TransferModel model{folder.base()};
};

// Both sides open on the first user and its first account; the rate text starts as 1 and the info
// line names the source account's unit, then the target account's unit.
TEST_F(TransferModelTest, OpensOnTheFirstUserWithInactiveAccountsOffered) {
    for (Side s : {Side::Source, Side::Target}) {
        EXPECT_EQ(model.userCode(s), ivan);
        EXPECT_EQ(model.accounts(s).recordCount(), 2); // the inactive one too
        EXPECT_EQ(model.accountCode(s), wallet);
        EXPECT_EQ(model.users(s).recordCount(), 3);
    }
    EXPECT_EQ(model.accounts(Side::Source).filter(), QStringLiteral("user=1"));
    EXPECT_EQ(model.accounts(Side::Target).filter(), QStringLiteral("User=1"));
    EXPECT_EQ(model.rateText, QStringLiteral("1"));
    EXPECT_EQ(model.infoText(), QStringLiteral("Сколько руб стоит один руб"));
}

// Each side has its own user and account lists, so a change on one side leaves the other side's
// account as it was. The info line follows both current accounts, and a side with no account gives
// code 0 and an empty unit.
TEST_F(TransferModelTest, EachSideFollowsItsOwnUserAndAccount) {
    model.setUser(Side::Target, maria);
    EXPECT_EQ(model.accountCode(Side::Target), dollars);
    EXPECT_EQ(model.accountCode(Side::Source), wallet);
    EXPECT_EQ(model.infoText(), QStringLiteral("Сколько руб стоит один $"));
    model.accounts(Side::Source).last();
    EXPECT_EQ(model.accountCode(Side::Source), old);
    EXPECT_EQ(model.infoText(), QStringLiteral("Сколько EUR стоит один $"));
    model.setUser(Side::Target, nobody);
    EXPECT_EQ(model.accountCode(Side::Target), 0);
    EXPECT_EQ(model.infoText(), QStringLiteral("Сколько EUR стоит один "));
}

// Amounts that are empty, zero or round to zero at two decimals are refused with the caption
// "Ошибка"; an empty or zero rate is replaced by 1 and accepted; unreadable text gets "Ошибка!"
// under "Информация" and the rate text stays as typed. Accepted amounts round half away from zero:
// 10,555 becomes 10.56, 1,23499 becomes 1.23.
TEST_F(TransferModelTest, ChooseChecksTheAmountAndTheRate) {
    struct Case {
        const char* amount;
        const char* rate;
        const char* message; // nullptr: accepted
        const char* caption;
        const char* amountTaken;
        const char* rateAfter;
    };
    const Case cases[] = {
        {"", "30", "Сумма не задана!", "Ошибка", nullptr, "30"},
        {"0", "30", "Сумма не задана!", "Ошибка", nullptr, "30"},
        {"0,00", "30", "Сумма не задана!", "Ошибка", nullptr, "30"},
        {"0,001", "30", "Сумма не задана!", "Ошибка", nullptr, "30"}, // rounds to nothing
        {"100", "", nullptr, nullptr, "100", "1"},
        {"100", "0", nullptr, nullptr, "100", "1"},
        {"100", "0,00", nullptr, nullptr, "100", "1"}, // would divide by zero
        {"10,555", "30", nullptr, nullptr, "10.56", "30"},
        {"1,23499", "30", nullptr, nullptr, "1.23", "30"},
        {"1,2,3", "30", "Ошибка!", "Информация", nullptr, "30"},
        {"100", "3,,0", "Ошибка!", "Информация", nullptr, "3,,0"},
        {"100", "abc", "Ошибка!", "Информация", nullptr, "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.amount) + " at " + c.rate);
        ui.asked.clear();
        // cancel() clears the confirmation left by the previous accepted case, so confirmed()
        // reflects this case alone.
        model.cancel();
        model.amountText = QString::fromUtf8(c.amount);
        model.rateText = QString::fromUtf8(c.rate);
        const bool ok = model.choose(ui);
        EXPECT_EQ(ok, c.message == nullptr);
        EXPECT_EQ(model.confirmed(), ok);
        EXPECT_EQ(model.rateText, QString::fromUtf8(c.rateAfter));
        if (c.message) {
            ASSERT_EQ(ui.asked.size(), 1u);
            EXPECT_EQ(ui.asked[0].text, QString::fromUtf8(c.message));
            EXPECT_EQ(ui.asked[0].caption, QString::fromUtf8(c.caption));
        } else {
            EXPECT_TRUE(ui.asked.empty());
            // Both sides are still on the first user's first account, so the order names that
            // account twice.
            EXPECT_EQ(model.order().amount, money(c.amountTaken));
            EXPECT_EQ(model.order().source, wallet);
            EXPECT_EQ(model.order().target, wallet);
        }
    }
}

// After a fresh open(), each side in turn is moved to the user without accounts; choose refuses
// with a single "Ошибка!" message.
TEST_F(TransferModelTest, ASideWithoutAnAccountCannotBeChosen) {
    for (Side s : {Side::Source, Side::Target}) {
        ui.asked.clear();
        model.open();
        model.setUser(s, nobody);
        model.amountText = QStringLiteral("100");
        EXPECT_FALSE(model.choose(ui));
        EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("Ошибка!")});
    }
}

// With counts.adb removed the account lists are empty while the users, read from their own file,
// still number three; choose then refuses even a readable amount.
TEST_F(TransferModelTest, UnreadableFilesLeaveEmptyLists) {
    QFile::remove(folder.base() + QStringLiteral("counts.adb"));
    TransferModel m(folder.base());
    m.open();
    EXPECT_TRUE(m.accounts(Side::Source).isEmpty());
    EXPECT_EQ(m.users(Side::Target).recordCount(), 3);
    m.amountText = QStringLiteral("5");
    EXPECT_FALSE(m.choose(ui));
}

// Only digits and the comma may be typed. The calculator starts from the field's number, or 0 when
// it cannot be read, and its result comes back with a comma decimal and no exponent: 1e15 as plain
// digits, 3.33333333333333 with its fourteen decimals.
TEST_F(TransferModelTest, FieldCharactersAndCalculatorNumbers) {
    for (QChar c : QStringLiteral("0123456789,"))
        EXPECT_TRUE(model.acceptsChar(c)) << QString(c).toStdString();
    for (QChar c : QStringLiteral(".-+ aя"))
        EXPECT_FALSE(model.acceptsChar(c)) << QString(c).toStdString();

    EXPECT_EQ(model.calculatorStart(QString()), 0);
    EXPECT_EQ(model.calculatorStart(QStringLiteral("12,5")), 12.5);
    EXPECT_EQ(model.calculatorStart(QStringLiteral("1,2,3")), 0);
    const std::pair<double, const char*> texts[] = {{1500.5, "1500,5"},
                                                    {3.33333333333333, "3,33333333333333"},
                                                    {0.00001, "0,00001"},
                                                    {1e15, "1000000000000000"},
                                                    {30, "30"}};
    for (const auto& [value, text] : texts)
        EXPECT_EQ(model.calculatorText(value), QString::fromUtf8(text));
}

} // namespace
} // namespace velmora::test
