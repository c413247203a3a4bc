// Fetched texts turned into entry dialogs preset from the message.
#include "MailFixture.h"

#include "journal/ExpenseJournal.h"
#include "journal/IncomeJournal.h"

namespace velmora::test {
namespace {

// Fixture whose two journals share the fixture's `dialogs`, so each entry that MailEntries opens
// is written as one line into `opened`. While `accept` stays false, every dialog is cancelled and
// tbRash and tbInList stay empty.
class MailEntryDialogs : public MailFixture {
protected:
    void SetUp() override {
        MailFixture::SetUp();
        // The journals are members declared before `entries`, so the pointers stored here stay
        // valid for the fixture's whole life. AJournalThatIsMissingIsLeftOut sets one of them back
        // to null.
        entries.expenses = &expenses;
        entries.incomes = &incomes;
        // Every dialog is written down as it opens, then cancelled.
        dialogs.expense = [this](ExpenseEntryModel& m) {
            // The line holds category/subcategory, the amount exactly as its text, the date as
            // dd.MM.yyyy and the note. An empty subcategory list leaves nothing after the slash.
            opened << QStringLiteral("расх %1/%2 %3 %4 %5")
                          .arg(m.categories().field(u"Name").asText(),
                               m.subcategories().isEmpty()
                                   ? QString()
                                   : m.subcategories().field(u"Name").asText(),
                               m.amountText, m.date.toString(QStringLiteral("dd.MM.yyyy")), m.note);
            // `choose` runs only when `accept` is set, with the fake UI answering its prompts. The
            // dialog counts as confirmed only if `choose` returns true.
            return accept && m.choose(ui);
        };
        dialogs.income = [this](IncomeEntryModel& m) {
            opened << QStringLiteral("прих %1 %2 %3 %4")
                          .arg(m.items().field(u"Name").asText(), m.amountText,
                               m.date.toString(QStringLiteral("dd.MM.yyyy")), m.note);
            return accept && m.choose(ui);
        };
    }

    // Adds one tbMail record of the kind a poll leaves behind. The default date, 10 March 2026, is
    // the one that every expected line in the first test shows.
    void fetchedText(const QString& body, QDate date = QDate(2026, 3, 10)) {
        book.tbMail.insert();
        book.tbMail.field(u"Date").setDate(date);
        book.tbMail.field(u"Body").setText(body);
        book.tbMail.post();
    }

    ExpenseJournal expenses{book, ui, dialogs};
    IncomeJournal incomes{book, ui, dialogs};
    MailEntries entries{book, ui};
    QStringList opened;
    // Off by default, so a dialog is cancelled unless the test turns this on.
    bool accept = false;
};

// One text and the dialog lines it should open, in order. An empty list means the text opens no
// dialog.
struct MessageCase {
    const char* body;
    QStringList dialogs;
};

// The note that every entry made from mail is expected to carry.
const QString Note = QStringLiteral("Добавлено через почту");

// Each case runs on a table that holds only its own text, so the expected lines come from that
// text alone and follow the order of its entries.
TEST_F(MailEntryDialogs, EveryEntryOpensItsDialogPresetFromTheMessage) {
    const MessageCase cases[] = {
        {"Расх: Продукты, Хлеб, 45,50",
         {QStringLiteral("расх Продукты/Хлеб 45,50 10.03.2026 ") + Note}},
        {"прих:зарплата,30000;расх:транспорт,,120",
         {QStringLiteral("прих Зарплата 30000 10.03.2026 ") + Note,
          QStringLiteral("расх Транспорт/Автобус 120 10.03.2026 ") + Note}},
        // The trailing ";" gives one more expense, with nothing found and amount 1.
        {"расх:транспорт,,100;",
         {QStringLiteral("расх Транспорт/Автобус 100 10.03.2026 ") + Note,
          QStringLiteral("расх Продукты/Молоко 1 10.03.2026 ") + Note}},
        // Looked up without the space, so not found: the list stays at its start.
        {"расх:бытовая химия,,300",
         {QStringLiteral("расх Продукты/Молоко 300 10.03.2026 ") + Note}},
        // Lines of a text are joined without anything between them.
        {"расх:продук\r\nты,хле\nб,7.5",
         {QStringLiteral("расх Продукты/Хлеб 7,5 10.03.2026 ") + Note}},
        {"Привет, как дела?", {}},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.body);
        // Emptied first so the texts of earlier cases are not processed again.
        book.tbMail.emptyTable();
        fetchedText(QString::fromUtf8(c.body));
        opened.clear();
        // Cleared before every run, so the check below sees only this run's start notice, even for
        // the text that holds no entry.
        ui.asked.clear();
        entries.RunAddMailProcess();
        EXPECT_EQ(opened, c.dialogs);
        EXPECT_EQ(ui.messages(),
                  QStringList{QStringLiteral("Обнаружено новых сообщений: 1\nСейчас "
                                             "будет произведено добавление записей...")});
        // Every dialog is cancelled here, so neither table may gain a record.
        EXPECT_EQ(book.tbRash.totalRecordCount() + book.tbInList.totalRecordCount(), 0);
    }
}

// The two texts have different dates and `accept` is true, so both entries are booked. Each record
// must carry its own message's date, not today, which is 15 March.
TEST_F(MailEntryDialogs, ConfirmedEntriesAreBookedWithTheMessageDate) {
    fetchedText(QStringLiteral("расх:продукты,хлеб,45.50"), QDate(2026, 3, 1));
    fetchedText(QStringLiteral("прих:подарок,500"), QDate(2026, 3, 2));
    accept = true;
    entries.RunAddMailProcess();
    EXPECT_EQ(ui.messages().value(0),
              QStringLiteral(
                  "Обнаружено новых сообщений: 2\nСейчас будет произведено добавление записей..."));
    ASSERT_EQ(book.tbRash.totalRecordCount(), 1);
    book.tbRash.last();
    EXPECT_EQ(book.tbRash.field(u"Summ").asMoney(), Money::fromDouble(45.5));
    // Codes 1 and 2 are Продукты and its subcategory Хлеб in the fixture's rows.
    EXPECT_EQ(book.tbRash.field(u"CatPont").asInt(), 1);
    EXPECT_EQ(book.tbRash.field(u"UnCatPoint").asInt(), 2);
    EXPECT_EQ(book.tbRash.field(u"Date").asDate(), QDate(2026, 3, 1));
    EXPECT_EQ(book.tbRash.field(u"Info").asText(), Note);
    ASSERT_EQ(book.tbInList.totalRecordCount(), 1);
    book.tbInList.last();
    EXPECT_EQ(book.tbInList.field(u"Summ").asMoney(), Money::fromUnits(500));
    EXPECT_EQ(book.tbInList.field(u"Date").asDate(), QDate(2026, 3, 2));
    book.tbCounts.locateInt(u"Code", 1);
    // The account starts at 1000 in the fixture. The expense lowers it and the income raises it:
    // 1000 - 45.5 + 500 = 1454.5.
    EXPECT_EQ(book.tbCounts.field(u"Sum").asMoney(), Money::fromDouble(1000 - 45.5 + 500));
}

// Dots in an amount become commas, as 7.5 became 7,5 above, so "1.000,50" reaches the dialog as
// 1,000,50, which it cannot read.
TEST_F(MailEntryDialogs, AnUnreadableAmountReachesTheDialogAsItIs) {
    fetchedText(QStringLiteral("расх:продукты,,1.000,50"));
    accept = true;
    ui.asked.clear();
    entries.RunAddMailProcess();
    // "Выбор" refuses the amount with the dialog's own message; nothing is booked.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].contains(QStringLiteral(" 1,000,50 "))) << opened[0].toStdString();
    // The start notice plus at least one prompt from the dialog.
    EXPECT_GE(ui.asked.size(), 2u);
    EXPECT_EQ(book.tbRash.totalRecordCount(), 0);
}

// With incomes null, the income entry opens nothing, while the expense after it in the same text
// still opens its dialog.
TEST_F(MailEntryDialogs, AJournalThatIsMissingIsLeftOut) {
    entries.incomes = nullptr;
    fetchedText(QStringLiteral("прих:подарок,5;расх:продукты,,6"));
    entries.RunAddMailProcess();
    // The subcategory part is empty, so the dialog shows the first subcategory, Молоко, as in the
    // cases above.
    EXPECT_EQ(opened, QStringList{QStringLiteral("расх Продукты/Молоко 6 10.03.2026 ") + Note});
}

} // namespace
} // namespace velmora::test
