// Reading entries out of mail texts: the syntax, the amounts, the KOI8-R repair.
#include "mail/MailSyntax.h"

#include <gtest/gtest.h>

#include <QStringDecoder>

namespace velmora {

void PrintTo(const MailEntry& e, std::ostream* os) {
    *os << (e.kind == MailEntry::Kind::Expense ? "расх{" : "прих{") << e.category.toStdString()
        << " | " << e.subcategory.toStdString() << " | " << e.amountText.toStdString() << "}";
}

namespace {

MailEntry expense(const char* cat, const char* sub, const char* amount) {
    return {MailEntry::Kind::Expense, QString::fromUtf8(cat), QString::fromUtf8(sub),
            QString::fromUtf8(amount)};
}
MailEntry income(const char* item, const char* amount) {
    return {MailEntry::Kind::Income, QString::fromUtf8(item), QString(), QString::fromUtf8(amount)};
}

struct ParseCase {
    const char* message;
    std::vector<MailEntry> entries; // amounts with "," as the separator
};

class MailParsing : public ::testing::TestWithParam<ParseCase> {};

TEST_P(MailParsing, GivesTheEntriesInOrder) {
    const ParseCase& c = GetParam();
    EXPECT_EQ(parseMailText(QString::fromUtf8(c.message), QLatin1Char(',')), c.entries)
        << c.message;
}

INSTANTIATE_TEST_SUITE_P(
    Messages, MailParsing,
    ::testing::Values(
        ParseCase{"Расх: Продукты, Хлеб, 45,50", {expense("продукты", "хлеб", "45,50")}},
        ParseCase{"прих:зарплата,30000;расх:транспорт,,120",
                  {income("зарплата", "30000"), expense("транспорт", "", "120")}},
        // A trailing ";" is one more (empty) entry of the same kind.
        ParseCase{"расх:еда,,100;", {expense("еда", "", "100"), expense("", "", "1")}},
        // Spaces go before the name is looked up.
        ParseCase{"расх: бытовая химия,,300", {expense("бытоваяхимия", "", "300")}},
        ParseCase{"Привет! Как дела?", {}}, ParseCase{"", {}},
        // Text before the keyword is dropped; both keywords make an income.
        ParseCase{"СМС от 89001234567 расх:кафе,обед,350р", {expense("кафе", "обед", "350")}},
        ParseCase{"расх:x,,1 прих:подарок,500", {income("подарок", "500")}},
        // Entries before the first keyword are skipped; later ones keep the kind.
        ParseCase{"итого;расх:еда,,10;транспорт,автобус,25",
                  {expense("еда", "", "10"), expense("транспорт", "автобус", "25")}},
        // Not quite the syntax: one comma gives the amount, none gives 1.
        ParseCase{"расх:еда,200", {expense("еда", "", "200")}},
        ParseCase{"прих:премия", {income("премия", "1")}},
        ParseCase{"расх:еда,,", {expense("еда", "", "1")}},
        // A fourth field is part of the amount text, read up to what is no number.
        ParseCase{"расх:еда,хлеб,12,5,7", {expense("еда", "хлеб", "12,5,7")}},
        ParseCase{"расх:еда,,1.000,50", {expense("еда", "", "1,000,50")}},
        ParseCase{"Расх:\tЕда,,\u00a07", {expense("еда", "", "7")}}));

struct AmountCase {
    const char* text;
    const char* read;
};

class MailAmount : public ::testing::TestWithParam<AmountCase> {};

TEST_P(MailAmount, KeepsDigitsAndSeparatorsUpToTheFirstOtherCharacter) {
    const AmountCase& c = GetParam();
    EXPECT_EQ(readMailAmount(QString::fromUtf8(c.text), QLatin1Char(',')),
              QString::fromUtf8(c.read))
        << c.text;
}

INSTANTIATE_TEST_SUITE_P(Amounts, MailAmount,
                         ::testing::Values(AmountCase{"150руб", "150"}, AmountCase{"12.5", "12,5"},
                                           AmountCase{"12,5", "12,5"}, AmountCase{",5", "5"},
                                           AmountCase{".5.", "5,"}, AmountCase{"руб150", ""},
                                           AmountCase{"", ""}, AmountCase{"1 000", "1"},
                                           AmountCase{"007", "007"}));

TEST(MailAmountSeparator, IsTheOneGiven) {
    EXPECT_EQ(readMailAmount(QStringLiteral("12,5"), QLatin1Char('.')), QStringLiteral("12.5"));
    const std::vector<MailEntry> e =
        parseMailText(QStringLiteral("расх:еда,,3.25"), QLatin1Char('.'));
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].amountText, QStringLiteral("3.25"));
}

// KOI8-R bytes shown as Windows-1251 text, as a gateway may hand them on.
QString koiAsWin1251(const QString& text) {
    QByteArray koi;
    const QString lower = QStringLiteral("юабцдефгхийклмнопярстужвьызшэщчъ");
    const QString upper = QStringLiteral("ЮАБЦДЕФГХИЙКЛМНОПЯРСТУЖВЬЫЗШЭЩЧЪ");
    for (QChar c : text) {
        if (const qsizetype i = lower.indexOf(c); i >= 0)
            koi += char(0xC0 + i);
        else if (const qsizetype j = upper.indexOf(c); j >= 0)
            koi += char(0xE0 + j);
        else if (c == u'ё')
            koi += char(0xA3);
        else
            koi += char(c.unicode());
    }
    QString shown;
    for (char b : koi) {
        const uchar u = uchar(b);
        if (u >= 0xC0)
            shown += QChar(0x410 + (u - 0xC0));
        else if (u == 0xA3)
            shown += u'Ј';
        else
            shown += QChar(u);
    }
    return shown;
}

TEST(MailCodePage, KoiReadAsWin1251IsUnderstood) {
    const QString garbled = koiAsWin1251(QStringLiteral("Расх: Продукты, Хлеб, 45; прих: ёлка,10"));
    ASSERT_FALSE(garbled.contains(QStringLiteral("расх:")));
    EXPECT_EQ(parseMailText(garbled, QLatin1Char(',')),
              (std::vector<MailEntry>{expense("продукты", "хлеб", "45"), income("ёлка", "10")}));
}

TEST(MailCodePage, ReadableTextIsLeftAsItIs) {
    // Converting a readable text gives no keyword, so the text itself is read.
    EXPECT_EQ(mailTextToParse(QStringLiteral("Расх:Ёлка,,5")), QStringLiteral("расх:ёлка,,5"));
    EXPECT_EQ(koi8FromWin1251(QStringLiteral("тбуи:")), QStringLiteral("расх:"));
    EXPECT_EQ(koi8FromWin1251(QStringLiteral("ё1Ёa")), QStringLiteral("ј1ёa"));
}

} // namespace
} // namespace velmora
