// The remembered lists (memout.lst, mem.lst) may come from another system
// in its 8-bit code page: they are read as an imported list is read, so
// that the names survive the next write.

#include "journal/MemoryList.h"

#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>
#include <map>

using namespace velmora;

namespace {

struct ListBytes {
    const char* name;
    QByteArray bytes;
};

class MemoryListEncoding : public ::testing::TestWithParam<ListBytes> {};

TEST_P(MemoryListEncoding, NamesSurviveReadingAndWritingBack) {
    test::ProgramFolder folder;
    const QString path = folder.base() + QStringLiteral("memout.lst");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(GetParam().bytes);
    }
    MemoryList list;
    list.load(path);
    EXPECT_EQ(list.lines(), (QStringList{"Продукты", "3", "Связь", "7"}));
    EXPECT_EQ(list.accountFor(QStringLiteral("Продукты")), 3);

    // The first accepted entry rewrites the file: every name is kept.
    list.remember(QStringLiteral("Транспорт"), QStringLiteral("5"));
    ASSERT_TRUE(list.save());
    MemoryList again;
    again.load(path);
    EXPECT_EQ(again.lines(), (QStringList{"Продукты", "3", "Связь", "7", "Транспорт", "5"}));
    EXPECT_FALSE(test::readAll(path).contains("\xEF\xBF\xBD")); // no U+FFFD anywhere
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MemoryListEncoding,
    ::testing::Values(
        // "Продукты" and "Связь" in Windows-1251, CR LF line ends.
        ListBytes{"Windows1251", QByteArray("\xCF\xF0\xEE\xE4\xF3\xEA\xF2\xFB\r\n3\r\n"
                                            "\xD1\xE2\xFF\xE7\xFC\r\n7\r\n")},
        ListBytes{"Utf8", QByteArray("Продукты\r\n3\r\nСвязь\r\n7\r\n")},
        ListBytes{"Utf8WithMark", QByteArray("\xEF\xBB\xBFПродукты\n3\nСвязь\n7\n")}),
    [](const auto& info) { return std::string(info.param.name); });

// Lists edited by hand or cut short: a pair remembered afterwards is the
// one found for its name, also once the list is written and read again,
// and the other names keep their accounts.
struct DamagedList {
    const char* name;
    QByteArray bytes;
    std::map<QString, int> kept;
};

class MemoryListRemember : public ::testing::TestWithParam<DamagedList> {};

TEST_P(MemoryListRemember, TheNewPairIsFoundAndTheOthersKept) {
    test::ProgramFolder folder;
    const QString path = folder.base() + QStringLiteral("memout.lst");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(GetParam().bytes);
    }
    MemoryList list;
    list.load(path);
    list.remember(QStringLiteral("Связь"), QStringLiteral("7"));
    ASSERT_TRUE(list.save());
    MemoryList again;
    again.load(path);
    for (const MemoryList* l : {&list, &again}) {
        EXPECT_EQ(l->accountFor(QStringLiteral("Связь")), 7);
        for (const auto& [name, code] : GetParam().kept)
            EXPECT_EQ(l->accountFor(name), code) << name.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MemoryListRemember,
    ::testing::Values(
        // The last name lost its account line.
        DamagedList{"EndsInAName", QByteArray("Продукты\r\n4\r\nКафе\r\n"), {{"Продукты", 4}}},
        // The name twice: the older pair must not hide the new one.
        DamagedList{"NameTwice",
                    QByteArray("Связь\r\n1\r\nПродукты\r\n4\r\nСвязь\r\n2\r\n"),
                    {{"Продукты", 4}}},
        // Both at once, the name last without its account.
        DamagedList{
            "NameTwiceAndCut", QByteArray("Связь\r\n1\r\nКафе\r\n3\r\nСвязь\r\n"), {{"Кафе", 3}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
