// Table files written by a save of the book carry its stamp; texts longer
// than their field are cut at load; a write that fails names its file and
// the reason.

#include "store/AtomicFile.h"
#include "store/Schema.h"
#include "store/TableFile.h"

#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

struct LongText {
    const char* name;
    const char* table;
    const char* field;
    QString text;
    QString expected; // what the field holds after the load
};

class TextAtLoad : public ::testing::TestWithParam<LongText> {};

// The values are put into the columns directly, as a file written by
// another program would hold them: an assignment would cut them already.
TEST_P(TextAtLoad, IsCutToTheFieldSize) {
    const LongText c = GetParam();
    test::ProgramFolder folder;
    const QString path = folder.base() + QStringLiteral("t.adb");
    {
        Tables tables;
        Table& t = *tables.byName(QString::fromLatin1(c.table));
        const int field = t.fieldIndex(QString::fromLatin1(c.field));
        int column = 0;
        for (int i = 0; i < field; ++i)
            column += t.fieldDefs()[size_t(i)].kind != FieldKind::Lookup;
        t.loadColumns(1, [&](std::vector<Column>& cols) {
            cols[size_t(column)].setUtf8(0, c.text.toStdString());
        });
        tablefile::save(t, path);
    }
    Tables tables;
    Table& t = *tables.byName(QString::fromLatin1(c.table));
    const tablefile::FileFacts facts = tablefile::load(t, path);
    t.first();
    EXPECT_EQ(t[QString::fromLatin1(c.field)].asText(), c.expected);
    // A table that had to be cut differs from its file: the next save writes it.
    EXPECT_EQ(facts.checksum.isEmpty(), c.expected != c.text);
    if (!facts.checksum.isEmpty()) {
        EXPECT_EQ(facts.checksum, tablefile::contentChecksum(t));
    }
}

const QString Huge = QString(2500000, QChar(0x44F)); // 2.5 million "я"
const QString Emoji = QString::fromUtf8("\xF0\x9F\x98\x80");

INSTANTIATE_TEST_SUITE_P(
    Cases, TextAtLoad,
    ::testing::Values(LongText{"HugeUserName", "tbUsers", "Name", Huge, Huge.left(200)},
                      LongText{"NoteOneTooLong", "tbRash", "Info", QString(256, QLatin1Char('x')),
                               QString(255, QLatin1Char('x'))},
                      LongText{"NoteExactlyFull", "tbRash", "Info", QString(255, QChar(0x44F)),
                               QString(255, QChar(0x44F))},
                      // A character of two UTF-16 units across the limit is not split.
                      LongText{"SurrogateAtTheLimit", "tbUsers", "Name",
                               QString(199, QLatin1Char('a')) + Emoji,
                               QString(199, QLatin1Char('a'))}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TableFileStamp, IsWrittenReadAndLoaded) {
    test::ProgramFolder folder;
    Tables tables;
    tables.tbCat.insert();
    tables.tbCat["Code"].setInt(4);
    tables.tbCat.post();
    const QString stamped = folder.base() + QStringLiteral("cat.adb");
    const QString tmp = stamped + QStringLiteral(".tmp");
    const QString sum = tablefile::writeFile(tables.tbCat, tmp, QStringLiteral("g7-00ff"), stamped);
    EXPECT_EQ(sum, tablefile::contentChecksum(tables.tbCat));
    EXPECT_EQ(tablefile::readStamp(tmp), std::optional<QString>(QStringLiteral("g7-00ff")));
    ASSERT_TRUE(QFile::rename(tmp, stamped));
    Tables again;
    const tablefile::FileFacts facts = tablefile::load(again.tbCat, stamped);
    EXPECT_EQ(facts.stamp, QStringLiteral("g7-00ff"));
    EXPECT_EQ(facts.checksum, sum);

    // A file saved on its own has no stamp; a file that is no table file none at all.
    const QString plain = folder.base() + QStringLiteral("plain.adb");
    tablefile::save(tables.tbCat, plain);
    EXPECT_EQ(tablefile::readStamp(plain), std::optional<QString>(QString()));
    QFile junk(folder.base() + QStringLiteral("junk.adb"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(5000, 'z'));
    junk.close();
    EXPECT_EQ(tablefile::readStamp(junk.fileName()), std::nullopt);
    EXPECT_EQ(tablefile::readStamp(folder.base() + QStringLiteral("missing.adb")), std::nullopt);
}

TEST(TableFileStamp, AFailedWriteNamesTheFileAndTheReason) {
    test::ProgramFolder folder;
    Tables tables;
    const QString path = folder.base() + QStringLiteral("nowhere/cat.adb");
    try {
        tablefile::save(tables.tbCat, path);
        FAIL() << "the save into a missing folder succeeded";
    } catch (const SaveError& e) {
        EXPECT_EQ(e.path(), path);
        EXPECT_EQ(e.reason(), QStringLiteral("папка не найдена"));
        EXPECT_TRUE(e.message().contains(path));
    }
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".tmp")));
}

} // namespace
