// Booking a transfer: the two balances, the rounding of the converted
// amount, the log countout.txt, and the command around the dialog.
#include "TransferFixture.h"

#include "book/TextFile.h"
#include "transfer/TransferBooking.h"
#include "transfer/Transfers.h"

namespace velmora::test {
namespace {

class TransferBookingTest : public TransferTest {
protected:
    // Builds the order the dialog would produce: amount and rate go through the same
    // transfernumbers readers, with the rate kept both as its text and parsed. The readers'
    // results are dereferenced as they come, so each test passes only texts those readers accept.
    TransferOrder order(int source, int target, const char* amount, const char* rate) {
        TransferOrder o;
        o.source = source;
        o.target = target;
        o.amount = *transfernumbers::readAmount(QString::fromUtf8(amount));
        o.rateText = QString::fromUtf8(rate);
        o.rate = *transfernumbers::readRate(o.rateText);
        return o;
    }
};

// Each case books one transfer and checks both balances. The source loses the amount, and the
// target gains amount divided by rate, rounded to two decimals with half away from zero: 100 at 30
// gives 3.333…, so 10 becomes 13.33, and 0,05 at 10 gives 0.005, which becomes 0.01.
TEST_F(TransferBookingTest, MovesTheAmountAndTheConvertedAmount) {
    struct Case {
        const char* source;
        const char* target; // nullptr: an empty balance
        const char* amount;
        const char* rate;
        const char* sourceAfter;
        const char* targetAfter;
    };
    // The rate is how many source units one target unit costs, so 100 at 92,5058 arrives as
    // 1.081…, kept as 1.08, and 1 at 0,000001 arrives as exactly 1000000. A zero source may go
    // below zero, as -0.01 and -1 show.
    const Case cases[] = {
        {"1000", "10", "100", "30", "900", "13.33"},       // 3.333… rounds down
        {"1000", "10", "100", "1", "900", "110"},          // rate 1: the same figure
        {"50", nullptr, "12,34", "0,5", "37.66", "24.68"}, // empty balance counts as 0
        {"0", "0", "0,01", "3", "-0.01", "0"},             // less than half a kopeck arrives as 0
        {"0", "0", "0,05", "10", "-0.05", "0.01"},         // exactly half rounds away from zero
        {"100", "0", "100", "92,5058", "0", "1.08"},       // a bank rate with four decimals
        {"100", "0", "10", "0,3333", "90", "30"},          // 30.003 rounds to 30.00
        {"0", "0", "1", "0,000001", "-1", "1000000"},      // a tiny rate, exactly
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.amount) + " at " + c.rate);
        // Emptying the accounts table each round leaves the two accounts of the current case the
        // only ones, so nothing from an earlier case is moved or read.
        book.tbCounts.emptyTable();
        const int a = addAccount(1, QStringLiteral("Кошелек"), QStringLiteral("руб"), c.source);
        const int b = addAccount(2, QStringLiteral("Доллары"), QStringLiteral("$"), c.target);
        EXPECT_EQ(TransferBooking(book).book(order(a, b, c.amount, c.rate)),
                  TransferBooking::Result::Booked);
        // sumOf reads the balance with the table unfiltered, so the check does not depend on where
        // the booking left the cursor or filter.
        EXPECT_EQ(sumOf(a), money(c.sourceAfter));
        EXPECT_EQ(sumOf(b), money(c.targetAfter));
    }
}

// Source and target being one account, both steps apply to it in turn: 1000 - 100 + 100 / 2 = 950.
TEST_F(TransferBookingTest, SameAccountChangesByConvertedMinusAmount) {
    const int a = addAccount(1, QStringLiteral("Кошелек"), QStringLiteral("руб"), "1000");
    TransferBooking(book).book(order(a, a, "100", "2"));
    EXPECT_EQ(sumOf(a), money("950"));
}

// Two bookings through one TransferBooking create countout.txt and append one five-line block
// each: an empty line, the booking time, source and target with their balances after the booking,
// and the amount with a comma decimal.
TEST_F(TransferBookingTest, TwoTransfersAppendTwoBlocksInOrderToANewLog) {
    addUser(QStringLiteral("Иван"));
    addUser(QStringLiteral("Мария"));
    const int rub = addAccount(1, QStringLiteral("Кошелек"), QStringLiteral("руб"), "1000");
    const int usd = addAccount(2, QStringLiteral("Доллары"), QStringLiteral("$"), "10.5");
    ASSERT_FALSE(QFileInfo::exists(logPath()));

    TransferBooking booking(book);
    ASSERT_EQ(booking.book(order(rub, usd, "100", "30")), TransferBooking::Result::Booked);
    // Moving the book's clock between the bookings shows that each block takes the time at which
    // it was booked.
    book.setNow(QDateTime(QDate(2026, 12, 13), QTime(9, 5, 0)));
    ASSERT_EQ(booking.book(order(usd, rub, "2,5", "0,0333")), TransferBooking::Result::Booked);

    // The balances are those after each booking: 10.5 + 100 / 30 = 13.83; then 13.83 - 2.5 = 11.33
    // and 900 + 2.5 / 0.0333 = 900 + 75.075… = 975.08.
    const QStringList expected = {
        QString(),
        QStringLiteral("Дата/время перевода: 12.12.2026 10:30:05"),
        QStringLiteral("Счет источник: Кошелек (900) [user: 1]"),
        QStringLiteral("Счет приемник: Доллары (13,83) [user: 2]"),
        QStringLiteral("Сумма: 100"),
        QString(),
        QStringLiteral("Дата/время перевода: 13.12.2026 09:05:00"),
        QStringLiteral("Счет источник: Доллары (11,33) [user: 2]"),
        QStringLiteral("Счет приемник: Кошелек (975,08) [user: 1]"),
        QStringLiteral("Сумма: 2,5"),
    };
    EXPECT_EQ(textfile::readLines(logPath()), expected);
    // The system's code page, every line ended by CR LF.
    EXPECT_EQ(readAll(logPath()),
              textfile::encode(expected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}

// An existing log is kept byte for byte and the new block follows it. Both with and without a
// final CR LF the result has seven lines with an empty third line, so a missing line end is
// supplied before the block's empty line rather than the block joining the old text.
TEST_F(TransferBookingTest, AppendKeepsWhatTheLogHeld) {
    const int a = addAccount(1, QStringLiteral("Кошелек"), QStringLiteral("руб"), "10");
    const int b = addAccount(1, QStringLiteral("Карта"), QStringLiteral("руб"), "0");
    // The second log was edited by hand and lost its last line end.
    for (const QString& before :
         {QStringLiteral("\r\nстарая запись\r\n"), QStringLiteral("\r\nстарая запись")}) {
        const QByteArray old = textfile::encode(before);
        QFile f(logPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(old);
        f.close();
        TransferBooking(book).book(order(a, b, "1", "1"));
        const QByteArray now = readAll(logPath());
        EXPECT_TRUE(now.startsWith(old));
        const QStringList lines = *textfile::readLines(logPath());
        // Seven lines: the old empty line and old entry, then the five lines of the new block.
        ASSERT_EQ(lines.size(), 7);
        EXPECT_EQ(lines[1], QStringLiteral("старая запись"));
        EXPECT_EQ(lines[2], QString());
        EXPECT_EQ(lines[6], QStringLiteral("Сумма: 1"));
        // The block itself ends with CR LF whatever the old text ended with.
        EXPECT_TRUE(now.endsWith("\r\n"));
    }
}

// A balance that cannot hold what arrives (or what leaves) stops the whole
// transfer before either balance moves.
TEST_F(TransferBookingTest, ABalanceThatCannotHoldTheTransferMovesNothing) {
    struct Case {
        const char* source;
        const char* target;
    };
    // 922337203000000 + 999999999 on the target side and -922337203000000 - 999999999 on the
    // source side are balances the booking refuses with TooLarge.
    for (const Case& c : {Case{"0", "922337203000000"}, Case{"-922337203000000", "0"}}) {
        SCOPED_TRACE(std::string(c.source) + " -> " + c.target);
        book.tbCounts.emptyTable();
        const int a = addAccount(1, QStringLiteral("Кошелек"), QStringLiteral("руб"), c.source);
        const int b = addAccount(1, QStringLiteral("Карта"), QStringLiteral("руб"), c.target);
        EXPECT_EQ(TransferBooking(book).book(order(a, b, "999999999", "1")),
                  TransferBooking::Result::TooLarge);
        EXPECT_EQ(sumOf(a), money(c.source));
        EXPECT_EQ(sumOf(b), money(c.target));
        // A refused booking also leaves no log file behind.
        EXPECT_FALSE(QFileInfo::exists(logPath()));
    }
}

// NotBooked, unlike TooLarge, covers an account code that does not exist, 99 here, on either side,
// and an order whose converted amount is out of range: 1000 at a rate of 0,000000000000000001
// would come to 1e21.
TEST_F(TransferBookingTest, AMissingAccountOrAnAmountOutOfRangeMovesNothing) {
    const int a = addAccount(1, QStringLiteral("Кошелек"), QStringLiteral("руб"), "1000");
    for (const auto& [source, target] : {std::pair{a, 99}, std::pair{99, a}}) {
        EXPECT_EQ(TransferBooking(book).book(order(source, target, "100", "1")),
                  TransferBooking::Result::NotBooked);
        EXPECT_EQ(sumOf(a), money("1000"));
    }
    const int b = addAccount(1, QStringLiteral("Карта"), QStringLiteral("руб"), "0");
    EXPECT_EQ(TransferBooking(book).book(order(a, b, "1000", "0,000000000000000001")),
              TransferBooking::Result::NotBooked);
    EXPECT_EQ(sumOf(a), money("1000"));
    EXPECT_EQ(sumOf(b), money("0"));
    EXPECT_FALSE(QFileInfo::exists(logPath()));
}

// The booking reaches account b of the second user although the table is filtered to user 1, and
// afterwards the filter text, its switched-on state and the visible records are as before.
TEST_F(TransferBookingTest, TheAccountsListIsFilteredAsBeforeAfterwards) {
    const int a = addAccount(1, QStringLiteral("Кошелек"), QStringLiteral("руб"), "100");
    const int b = addAccount(2, QStringLiteral("Счет Марии"), QStringLiteral("руб"), "0");
    book.tbCounts.setFilter(QStringLiteral("user=1"));
    book.tbCounts.setFiltered(true);
    TransferBooking(book).book(order(a, b, "40", "1"));
    EXPECT_TRUE(book.tbCounts.filtered());
    EXPECT_EQ(book.tbCounts.filter(), QStringLiteral("user=1"));
    // One record: only account a passes the user=1 filter again.
    EXPECT_EQ(book.tbCounts.recordCount(), 1);
    EXPECT_EQ(sumOf(b), money("40"));
}

// The command: the dialog reads the accounts from the files it saves first.
class TransfersCommandTest : public TransferTest {
protected:
    // The command gets the scripted dialogs, so each test drives the user through onTransfer and
    // reads what showHistory received.
    ScriptedTransferDialogs dialogs;
    Transfers transfers{book, ui, dialogs};
};

TEST_F(TransfersCommandTest, SavesTheAccountsRunsTheDialogAndBooks) {
    addUser(QStringLiteral("Иван"));
    const int maria = addUser(QStringLiteral("Мария"));
    const int rub = addAccount(1, QStringLiteral("Кошелек"), QStringLiteral("руб"), "1000");
    saveAccounts();
    // Added after the last save: the dialog sees it only when the command saves first.
    const int usd = addAccount(maria, QStringLiteral("Доллары"), QStringLiteral("$"), "0");
    // The scripted user sees the source open on the first account, picks the second user as target
    // and finds the account added after the last save, which the dialog can see only in the files
    // the command saved; choose must then accept 100 at 30.
    dialogs.onTransfer = [&](TransferModel& m) {
        EXPECT_EQ(m.accountCode(TransferModel::Side::Source), rub);
        m.setUser(TransferModel::Side::Target, maria);
        EXPECT_EQ(m.accountCode(TransferModel::Side::Target), usd);
        m.amountText = QStringLiteral("100");
        m.rateText = QStringLiteral("30");
        EXPECT_TRUE(m.choose(ui));
    };
    transfers.transfer();
    EXPECT_EQ(dialogs.transferRuns, 1);
    EXPECT_EQ(sumOf(rub), money("900"));
    EXPECT_EQ(sumOf(usd), money("3.33"));
    // No prompt was recorded: choose raised no error and the booking went through.
    EXPECT_TRUE(ui.asked.empty());

    // The history reads countout.txt back: one five-line block, its target line showing 3,33, the
    // balance after the booking.
    transfers.history();
    ASSERT_EQ(dialogs.histories.size(), 1u);
    const QStringList& rows = dialogs.histories.front();
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0], QString());
    EXPECT_EQ(rows[3], QStringLiteral("Счет приемник: Доллары (3,33) [user: 2]"));
}

// A cancelled dialog books nothing, though the command still saved counts.adb. Then, with
// loadFailed set and a record edited, transfer opens no dialog and leaves the saved file as it
// was.
TEST_F(TransfersCommandTest, CancelOrAFailedLoadChangesNothing) {
    const int a = addAccount(1, QStringLiteral("Кошелек"), QStringLiteral("руб"), "1000");
    addAccount(1, QStringLiteral("Карта"), QStringLiteral("руб"), "0");
    dialogs.onTransfer = [](TransferModel& m) {
        m.amountText = QStringLiteral("100");
        m.cancel();
    };
    transfers.transfer();
    EXPECT_EQ(dialogs.transferRuns, 1);

    // The command saved the accounts for the dialog; after a failed load it writes nothing.
    const QString counts = folder.base() + QStringLiteral("counts.adb");
    // The bytes of the saved accounts file, kept to show that the failed-load run writes nothing
    // over them.
    const QByteArray saved = readAll(counts);
    ASSERT_FALSE(saved.isEmpty());
    book.loadFailed = true;
    // The renamed account makes any later save visible: had the command saved again, counts.adb
    // would differ from the kept bytes.
    ASSERT_TRUE(book.tbCounts.locateInt(u"Code", a));
    book.tbCounts.edit();
    book.tbCounts.field(u"Name").setText(QStringLiteral("Новое имя"));
    book.tbCounts.post();
    dialogs.onTransfer = [this](TransferModel& m) {
        m.amountText = QStringLiteral("100");
        m.choose(ui);
    };
    transfers.transfer();
    // Still the count from the first call, so this time no dialog opened.
    EXPECT_EQ(dialogs.transferRuns, 1); // no dialog at all
    EXPECT_EQ(readAll(counts), saved);
    EXPECT_EQ(sumOf(a), money("1000"));
    EXPECT_FALSE(QFileInfo::exists(logPath()));
}

// With no countout.txt the history still opens once, with no lines.
TEST_F(TransfersCommandTest, HistoryOfNoLogIsEmpty) {
    transfers.history();
    ASSERT_EQ(dialogs.histories.size(), 1u);
    EXPECT_TRUE(dialogs.histories.front().isEmpty());
}

} // namespace
} // namespace velmora::test
