// The pocket calculator: key sequences and what the display and the
// returned value become. Keys: digits, ',' separator, / * - + =,
// 'B' Backspace, 'C' CE, 'K' OK, 'X' Отказ.
#include "extras/Calculator.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <Qt>

namespace velmora::test {
namespace {

using B = CalculatorModel::Button;

B button(char k) {
    switch (k) {
    case ',':
        return B::Separator;
    case '/':
        return B::Divide;
    case '*':
        return B::Multiply;
    case '-':
        return B::Subtract;
    case '+':
        return B::Add;
    case '=':
        return B::Equals;
    case 'B':
        return B::Backspace;
    case 'C':
        return B::Clear;
    case 'K':
        return B::Ok;
    case 'X':
        return B::Cancel;
    default:
        return B(int(B::D0) + (k - '0'));
    }
}

struct Case {
    double start;
    const char* keys;
    const char* display;
    double value; // what the field gets back
    bool accepted;
};

class CalculatorKeys : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { useRussianLocale(); }
};

TEST_P(CalculatorKeys, Sequence) {
    const Case& c = GetParam();
    CalculatorModel calc(c.start);
    for (const char* k = c.keys; *k; ++k)
        if (*k != ' ')
            calc.press(button(*k));
    EXPECT_EQ(calc.display(), QString::fromUtf8(c.display)) << c.keys;
    EXPECT_DOUBLE_EQ(calc.value(), c.value) << c.keys;
    EXPECT_EQ(calc.accepted(), c.accepted) << c.keys;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, CalculatorKeys,
    ::testing::Values(
        Case{0, "", "0", 0, true},
        Case{1500.5, "", "1500,5", 1500.5, true},
        Case{0, "5", "5", 0, true},
        Case{0, "0 0 7", "7", 0, true},
        Case{0, "1500,5 K", "1500,5", 1500.5, true},
        Case{0, "3 - 5 =", "-2", 0, true},
        Case{0, "3 - 5 = K", "-2", 2, true},
        Case{0, "8 / 0 =", "0", 0, true},           // division by 0 waits for another operand
        Case{0, "8 / 0 = 2 =", "4", 0, true},
        Case{0, "5 + 0 =", "5", 0, true},           // only a division waits
        Case{0, "5 * 0 =", "0", 0, true},
        Case{0, "2 + 3 + 4 =", "7", 0, true},       // no chaining: 3 + 4
        Case{0, "2 + 3 = =", "5", 0, true},         // "=" again repeats nothing
        Case{0, "2 + 3 = * 4 =", "20", 0, true},    // the result is the next first operand
        Case{0, "2 + 3 = 9", "9", 0, true},         // a digit after "=" starts a new number
        Case{0, "10 / 3 =", "3,33333333333333", 0, true},
        Case{0, "7 + ,", "0,", 0, true},            // "," first after an operation
        Case{0, "7 + , 5 =", "7,5", 0, true},
        Case{0, "1,5 + , 5 =", "2", 0, true},       // even when the first operand had a fraction
        Case{0, "1,5 ,", "1,5", 0, true},           // one separator only
        Case{0, ",", "0,", 0, true},
        Case{0, "1 2 B", "1", 0, true},
        Case{0, "7 B", "0", 0, true},               // one character left: 0
        Case{0, "7 B 5", "5", 0, true},
        Case{0, "3 5 + B 7", "7", 0, true},         // Backspace after an operation, digit still new
        Case{0, "3 5 + B 7 =", "42", 0, true},
        Case{0, "4 2 C", "0", 0, true},
        Case{0, "4 2 C 5", "5", 0, true},
        Case{12, "9 9 X", "1299", 12, false},       // Отказ keeps the starting value
        Case{0, "1 2 , K", "12,", 12, true},
        Case{1500.5, "K", "1500,5", 1500.5, true}));
// clang-format on

TEST(CalculatorKeyMap, KeysAndButtons) {
    struct KeyCase {
        int key;
        bool keypad;
        std::optional<B> button;
    } cases[] = {
        {Qt::Key_Escape, false, B::Cancel},
        {Qt::Key_Backspace, false, B::Backspace},
        {Qt::Key_7, true, B::D7},
        {Qt::Key_0, true, B::D0},
        {Qt::Key_7, false, std::nullopt},
        {Qt::Key_Return, false, std::nullopt},
        {Qt::Key_Enter, true, std::nullopt},
        {Qt::Key_Slash, true, B::Divide},
        {Qt::Key_Asterisk, true, B::Multiply},
        {Qt::Key_Minus, true, B::Subtract},
        {Qt::Key_Plus, true, B::Add},
        {Qt::Key_Comma, true, B::Separator},
        {Qt::Key_Period, true, B::Separator},
        {Qt::Key_Equal, false, B::Equals},
        {Qt::Key_NumLock, false, B::Equals},
        {Qt::Key_Minus, false, std::nullopt},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(CalculatorModel::buttonForKey(c.key, c.keypad), c.button) << c.key;
}

TEST(CalculatorKeyMap, NumLockComputesLikeEquals) {
    useRussianLocale();
    CalculatorModel calc(6);
    calc.press(B::Multiply);
    calc.press(B::D7);
    calc.press(*CalculatorModel::buttonForKey(Qt::Key_NumLock, false));
    EXPECT_EQ(calc.display(), QStringLiteral("42"));
}

TEST(CalculatorLocale, SeparatorFollowsTheLocale) {
    CalculatorModel en(2.5, QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(en.separator(), QLatin1Char('.'));
    EXPECT_EQ(en.display(), QStringLiteral("2.5"));
    CalculatorModel big(1234567, QLocale(QLocale::Russian, QLocale::Russia));
    EXPECT_EQ(big.display(), QStringLiteral("1234567")); // no group separators
}

} // namespace
} // namespace velmora::test
