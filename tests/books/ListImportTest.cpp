/*
 * Tests the command that replaces both category lists from a user's text file: it asks for
 * confirmation, empties categories and subcategories, opens a file dialog and loads the file. The
 * fixture's dump renders the resulting lists as text, so each golden case in data/import is
 * compared whole. Other tests cover a declined question, a cancelled dialog, a missing file and
 * how the file's bytes are decoded.
 */
#include "BooksFixture.h"

#include "books/ListImport.h"
#include "support/Golden.h"

#include <QDir>
#include <QFileInfo>

namespace velmora::test {
namespace {

QString importData() {
    // The folder is found from this source file's own path via __FILE__.
    return golden::folderBeside(__FILE__, QStringLiteral("data/import"));
}

class ListImportTest : public BooksTest {
protected:
    // Both lists as text: each category by code, its subcategories indented.
    QString dump() {
        QString out;
        Table& cat = book.tbCat;
        Table& sub = book.tbUnCat;
        std::map<int, QString> cats;
        // Column 0 holds the code; the std::map keys keep the output sorted by code whatever the
        // table's row order.
        for (size_t row : cat.liveRows())
            cats[cat.intAt(row, 0)] = cat.textAt(row, cat.fieldIndex(u"Name"));
        std::map<int, std::pair<int, QString>> subs;
        for (size_t row : sub.liveRows())
            subs[sub.intAt(row, 0)] = {sub.intAt(row, sub.fieldIndex(u"Cat")),
                                       sub.textAt(row, sub.fieldIndex(u"Name"))};
        for (const auto& [code, name] : cats) {
            out += QStringLiteral("%1 %2\n").arg(code).arg(name);
            for (const auto& [subCode, s] : subs)
                if (s.first == code)
                    out += QStringLiteral("    %1 %2\n").arg(subCode).arg(s.second);
        }
        // Subcategories whose category code matches no category are listed last, so a broken link
        // shows in the golden text instead of vanishing.
        for (const auto& [subCode, s] : subs)
            if (!cats.count(s.first))
                out +=
                    QStringLiteral("orphan %1 of %2: %3\n").arg(subCode).arg(s.first).arg(s.second);
        return out;
    }

    ListImport import{book, ui, categories};
};

TEST_F(ListImportTest, GoldenFiles) {
    const QString dir = importData();
    // A folder per case: input.txt as the user's file, expected.txt the lists after the import.
    for (const QString& name : golden::cases(dir)) {
        SCOPED_TRACE(name.toStdString());
        // Whatever was there before goes.
        addCategory(QStringLiteral("Старая"));
        addSubcategory(book.tbCat.field(u"Code").asInt(), QStringLiteral("Старая подкатегория"));
        const QString input = dir + name + QStringLiteral("/input.txt");
        ui.yesNo = {true};
        ui.files = {input};
        import.importAll();
        golden::expectText(dir + name + QStringLiteral("/expected.txt"), dump());
        // After every import isAuto is off and the subcategory table is filtered.
        EXPECT_FALSE(categories.isAuto);
        EXPECT_TRUE(book.tbUnCat.filtered());
    }
    // The question the command asks.
    EXPECT_EQ(ui.asked.at(0).text,
              QStringLiteral("Все текущие категории и подкатегории будут удалены!\r\nПродолжить?"));
    // The first case's question and the open-file dialog after it are recorded in ui.asked in that
    // order.
    EXPECT_EQ(ui.asked.at(0).caption, QStringLiteral("Импорт справочников"));
    EXPECT_EQ(ui.asked.at(1).kind, QStringLiteral("open"));
}

TEST_F(ListImportTest, DeletesAskNothingAndLeaveTheJournalAlone) {
    const int ivan = addUser(QStringLiteral("Иван"));
    const int wallet = addAccount(ivan, QStringLiteral("Кошелек"), "100");
    addCategory(QStringLiteral("Еда"));
    const int home = addCategory(QStringLiteral("Дом"));
    const int expense = addExpense(home, 2, wallet, "10");
    installJournals();
    ui.yesNo = {true};
    ui.files = {importData() + QStringLiteral("blocks/input.txt")};
    import.importAll();
    ASSERT_EQ(ui.asked.size(), 2u) << "only the question and the file dialog";
    // The record keeps its codes, which now name the second imported category.
    ASSERT_TRUE(book.tbRash.locateInt(u"Code", expense));
    // The expense entered under category 2 and subcategory 2 is neither rewritten nor removed; its
    // pointers keep their numbers after the lists are rebuilt.
    EXPECT_EQ(book.tbRash.field(u"CatPont").asInt(), 2);
    EXPECT_EQ(book.tbRash.field(u"UnCatPoint").asInt(), 2)
        << "subcategory deletes detach nothing here";
    EXPECT_EQ(book.tbRash.field(u"_cat").asText(), QStringLiteral("Дом"));
    // Neither the import nor its deletes touch the wallet's 100.
    EXPECT_EQ(balance(wallet), money("100"));
    EXPECT_TRUE(QFile::exists(book.dataPath(QStringLiteral("cat.adb"))));
    // Every imported category has its "<не указано>": the start-up repair finds nothing to do.
    EXPECT_FALSE(categories.repair());
}

TEST_F(ListImportTest, CancelledFileDialogLeavesBothListsEmpty) {
    addCategory(QStringLiteral("Еда"));
    addCategory(QStringLiteral("Дом"));
    ui.yesNo = {true};
    ui.files = {std::nullopt};
    import.importAll();
    // The lists are emptied before the file dialog opens, so cancelling it leaves them empty, not
    // restored.
    EXPECT_EQ(book.tbCat.totalRecordCount(), 0);
    EXPECT_EQ(book.tbUnCat.totalRecordCount(), 0);
    EXPECT_FALSE(categories.isAuto);
}

TEST_F(ListImportTest, NoKeepsEverything) {
    addCategory(QStringLiteral("Еда"));
    ui.yesNo = {false};
    import.importAll();
    // Declining keeps Еда with the subcategory that addCategory created under it, and no file
    // dialog is shown.
    EXPECT_EQ(dump(), QStringLiteral("1 Еда\n    1 <не указано>\n"));
    EXPECT_EQ(ui.asked.size(), 1u);
}

TEST_F(ListImportTest, EmptyOrUnreadableFileName) {
    import.ImportSP(QString());
    // An empty name returns before anything is shown; a missing file produces one error message
    // and imports nothing.
    EXPECT_TRUE(ui.asked.empty());
    import.ImportSP(folder.file(QStringLiteral("нет такого.txt")));
    EXPECT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked.at(0).caption, QStringLiteral("Ошибка"));
    EXPECT_EQ(book.tbCat.totalRecordCount(), 0);
}

TEST(ImportText, Decoding) {
    struct Case {
        QByteArray bytes;
        QString text;
    };
    const Case cases[] = {
        {QByteArray("\xef\xbb\xbf\xd0\x94\xd0\xbe\xd0\xbc"), QStringLiteral("Дом")},
        {QByteArray("\xd0\x94\xd0\xbe\xd0\xbc"), QStringLiteral("Дом")},            // valid UTF-8
        {QByteArray("\xc4\xee\xec"), QStringLiteral("Дом")},                        // Windows-1251
        {QByteArray("\xff\xfe\x14\x04\x3e\x04\x3c\x04", 8), QStringLiteral("Дом")}, // UTF-16LE
        {QByteArray("\xfe\xff\x04\x14\x04\x3e\x04\x3c", 8), QStringLiteral("Дом")}, // UTF-16BE
        {QByteArray("plain"), QStringLiteral("plain")},
    };
    // Each case feeds raw bytes to decodeImportText; on failure the bytes are printed in hex.
    for (const Case& c : cases)
        EXPECT_EQ(decodeImportText(c.bytes), c.text) << c.bytes.toHex().toStdString();
}

} // namespace
} // namespace velmora::test
