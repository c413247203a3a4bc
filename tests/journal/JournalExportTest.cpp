// The journals written to CSV, checked against the expected files in
// data/export (kept with LF line ends; the program writes CR LF).
#include "JournalFixture.h"

#include "journal/ExpenseJournal.h"
#include "journal/IncomeJournal.h"
#include "book/TextFile.h"

namespace velmora::test {
namespace {

class JournalExport : public JournalFixture {
protected:
    ExpenseJournal expenses{book, ui, dialogs};
    IncomeJournal incomes{book, ui, dialogs};

    void SetUp() override {
        JournalFixture::SetUp();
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

    // The expected file, as the program writes it: CR LF, the system's encoding.
    static QByteArray expected(const char* name) {
        const QByteArray lf =
            readAll(dataDir() + QStringLiteral("export/") + QString::fromUtf8(name));
        EXPECT_FALSE(lf.isEmpty()) << name;
        QString text = QString::fromUtf8(lf);
        text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        return textfile::encode(text);
    }
    QByteArray written(const char* file) { return readAll(folder.file(QString::fromUtf8(file))); }
};

TEST_F(JournalExport, ExpensesAsShown) {
    ASSERT_TRUE(expenses.exportToFile());
    EXPECT_EQ(written("rash_export.csv"), expected("rash_all.csv"));
    EXPECT_EQ(ui.opened, (std::vector<QString>{folder.file("rash_export.csv")}));
    EXPECT_FALSE(QFile::exists(folder.base() + "rash_export.csv"));
    EXPECT_EQ(book.tbRash.recNo(), 3); // left on the last record

    // Filtered by user 2 and ordered by amount; a second export overwrites the first.
    expenses.chosenUser = 2;
    expenses.setAllUsers(false);
    expenses.orderByTitle(QStringLiteral("Сумма"));
    ASSERT_TRUE(expenses.exportToFile());
    EXPECT_EQ(written("rash_export.csv"), expected("rash_user2_by_sum.csv"));
}

TEST_F(JournalExport, EmptyOrFilteredOutJournalGivesTheHeaderOnly) {
    expenses.byMonth = true;
    expenses.month = 7;
    expenses.applyFilter();
    ASSERT_TRUE(expenses.exportToFile());
    EXPECT_EQ(written("rash_export.csv"), expected("rash_header.csv"));
    book.tbRash.emptyTable();
    expenses.setByMonth(false);
    ASSERT_TRUE(expenses.exportToFile());
    EXPECT_EQ(written("rash_export.csv"), expected("rash_header.csv"));
}

TEST_F(JournalExport, Income) {
    ASSERT_TRUE(incomes.exportToFile());
    EXPECT_EQ(written("dohod_export.csv"), expected("dohod_all.csv"));
    EXPECT_EQ(ui.opened, (std::vector<QString>{folder.file("dohod_export.csv")}));
}

TEST_F(JournalExport, UnwritableFileIsReported) {
    QDir(folder.path()).mkdir(QStringLiteral("dohod_export.csv")); // a folder in the file's place
    EXPECT_FALSE(incomes.exportToFile());
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0].caption, QStringLiteral("Ошибка"));
    EXPECT_TRUE(ui.opened.empty());
}

TEST(TextFileEncoding, SystemCodePageRoundTrip) {
    const QString text = QStringLiteral("Продукты; 10,5\r\n");
    EXPECT_EQ(textfile::decode(textfile::encode(text)), text);
    EXPECT_FALSE(textfile::encode(text).startsWith("\xEF\xBB\xBF")); // no byte-order mark
}

} // namespace
} // namespace velmora::test
