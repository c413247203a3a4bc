// The journals written to CSV, checked against the golden files in
// data/export/<case>/expected.csv (kept in UTF-8 with LF line ends; the
// program writes CR LF in the system's encoding).
#include "JournalFixture.h"

#include "journal/ExpenseJournal.h"
#include "journal/IncomeJournal.h"
#include "book/TextFile.h"
#include "support/Golden.h"

namespace velmora::test {
namespace {

// Each test here starts with the fixture's household plus three expense rows and two income rows.
// The expense and income pages share one book, one fake UI and one set of scripted dialogs, so a
// test can check the table state and the UI record side by side.
class JournalExport : public JournalFixture {
protected:
    ExpenseJournal expenses{book, ui, dialogs};
    IncomeJournal incomes{book, ui, dialogs};

    void SetUp() override {
        JournalFixture::SetUp();
        // The first row's note contains a semicolon. The third row is dated December 2011 and has
        // an amount with four decimals.
        addRow(book.tbRash, {{"Code", 1},
                             {"CatPont", 1},
                             {"UnCatPoint", 2},
                             {"Info", "молоко; кефир"},
                             {"Date", QDate(2012, 3, 1)},
                             {"Month", 3},
                             {"Year", 2012},
                             {"UserPoint", 1},
                             {"CountPoint", 1},
                             {"Summ", "10.5"}});
        // This row sets no UnCatPoint and no Info, so the export of an entry with those fields
        // left unset is covered.
        addRow(book.tbRash, {{"Code", 2},
                             {"CatPont", 2},
                             {"Date", QDate(2012, 3, 2)},
                             {"Month", 3},
                             {"Year", 2012},
                             {"UserPoint", 2},
                             {"CountPoint", 4},
                             {"Summ", "1500"}});
        addRow(book.tbRash, {{"Code", 3},
                             {"CatPont", 2},
                             {"UnCatPoint", 3},
                             {"Info", "проезд"},
                             {"Date", QDate(2011, 12, 31)},
                             {"Month", 12},
                             {"Year", 2011},
                             {"UserPoint", 2},
                             {"CountPoint", 3},
                             {"Summ", "0.0125"}});
        addRow(book.tbInList, {{"Code", 1},
                               {"DohodPont", 1},
                               {"Info", "аванс"},
                               {"Date", QDate(2012, 3, 5)},
                               {"Month", 3},
                               {"Year", 2012},
                               {"UserPoint", 1},
                               {"CountPoint", 1},
                               {"Summ", "25000.75"}});
        addRow(book.tbInList, {{"Code", 2},
                               {"DohodPont", 2},
                               {"Date", QDate(2012, 3, 8)},
                               {"Month", 3},
                               {"Year", 2012},
                               {"UserPoint", 2},
                               {"CountPoint", 4},
                               {"Summ", "300"}});
    }

    // The file the program wrote, against the case's expected text.
    void expectWritten(const char* file, const char* expectedCase) {
        // The file is decoded, and re-encoding it must give back the same bytes. This shows the
        // file is in the encoding textfile uses.
        const QByteArray bytes = readAll(folder.file(QString::fromUtf8(file)));
        QString text = textfile::decode(bytes);
        EXPECT_EQ(textfile::encode(text), bytes) << "not in the system's encoding";
        // If the number of CR LF pairs equals the number of LF characters, no line ends in a bare
        // LF.
        EXPECT_EQ(text.count(QStringLiteral("\r\n")), text.count(QLatin1Char('\n')))
            << "every line ends in CR LF";
        // The golden files keep LF line ends, so CR LF is turned into LF only after the check
        // above has passed.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        golden::expectText(golden::folderBeside(__FILE__, QStringLiteral("data/export")) +
                               QString::fromUtf8(expectedCase) + QStringLiteral("/expected.csv"),
                           text);
    }
};

TEST_F(JournalExport, ExpensesAsShown) {
    ASSERT_TRUE(expenses.exportToFile());
    expectWritten("rash_export.csv", "rash_all");
    // A successful export records exactly one opened file, at folder.file's path. Nothing is
    // written directly under folder.base().
    EXPECT_EQ(ui.opened, (std::vector<QString>{folder.file("rash_export.csv")}));
    EXPECT_FALSE(QFile::exists(folder.base() + "rash_export.csv"));
    EXPECT_EQ(book.tbRash.recNo(), 3); // left on the last record

    // Filtered by user 2 and ordered by amount; a second export overwrites the first.
    expenses.chosenUser = 2;
    // With chosenUser set to 2, turning off all users filters to that user. The "Сумма" title
    // orders by Summ. The second export goes to the same file name but is compared with a
    // different golden case, so its content must replace the first.
    expenses.setAllUsers(false);
    expenses.orderByTitle(QStringLiteral("Сумма"));
    ASSERT_TRUE(expenses.exportToFile());
    expectWritten("rash_export.csv", "rash_user2_by_sum");
}

TEST_F(JournalExport, EmptyOrFilteredOutJournalGivesTheHeaderOnly) {
    // The fields are set directly and then applyFilter is called. The fixture has no July rows, so
    // the filter leaves nothing to write.
    expenses.byMonth = true;
    expenses.month = 7;
    expenses.applyFilter();
    ASSERT_TRUE(expenses.exportToFile());
    expectWritten("rash_export.csv", "rash_header");
    // Both an emptied table and a filter that hides every row must export the same header-only
    // text.
    book.tbRash.emptyTable();
    expenses.setByMonth(false);
    ASSERT_TRUE(expenses.exportToFile());
    expectWritten("rash_export.csv", "rash_header");
}

TEST_F(JournalExport, Income) {
    ASSERT_TRUE(incomes.exportToFile());
    expectWritten("dohod_export.csv", "dohod_all");
    EXPECT_EQ(ui.opened, (std::vector<QString>{folder.file("dohod_export.csv")}));
}

TEST_F(JournalExport, UnwritableFileIsReported) {
    // A directory with the file's name makes writing fail. The export returns false, shows exactly
    // one message with the error caption, and opens nothing.
    QDir(folder.path()).mkdir(QStringLiteral("dohod_export.csv")); // a folder in the file's place
    EXPECT_FALSE(incomes.exportToFile());
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0].caption, QStringLiteral("Ошибка"));
    EXPECT_TRUE(ui.opened.empty());
}

TEST(TextFileEncoding, SystemCodePageRoundTrip) {
    const QString text = QStringLiteral("Продукты; 10,5\r\n");
    // Text round-trips through the system encoding, and no byte-order mark is written.
    EXPECT_EQ(textfile::decode(textfile::encode(text)), text);
    EXPECT_FALSE(textfile::encode(text).startsWith("\xEF\xBB\xBF")); // no byte-order mark
}

} // namespace
} // namespace velmora::test
