/*
 * Records money lent out in tbIC and moves it through the accounts. The afterInsert handler
 * installed here gives every new row its code and its defaults. lend() inserts a row through that
 * handler, runs the account picker and takes the sum from the chosen account. returned() runs the
 * picker again and either drops the loan or lowers its Sum, putting the money back. After the
 * picker, both find the row again by its Code before they touch it.
 */
#include "credit/Loans.h"

#include "book/Book.h"
#include "book/Ui.h"
#include "books/Balance.h"
#include "books/ListCommands.h"
#include "credit/MonthRule.h"
#include "journal/EntryExchange.h"
#include "journal/EntryRunner.h"
#include "store/CodeAllocation.h"

namespace velmora {

const QString Loans::returnQuestion = QStringLiteral("Вам вернули сумму долга полностью?");

namespace {

// Scans every live row of tbCounts; rows with an empty Code never match.
bool accountExists(Book& book, int code) {
    const Table& t = book.tbCounts;
    const int f = t.fieldIndex(u"Code");
    for (size_t row : t.liveRows())
        if (!t.isNullAt(row, f) && t.intAt(row, f) == code)
            return true;
    return false;
}

} // namespace

Loans::Loans(Book& book, Ui& ui, EntryDialogs* entryDialogs)
    : book_(book), ui_(ui), entryDialogs_(entryDialogs) {
    handlers_.install(book_.tbIC.afterInsert, [this](Table& t) {
        // Nothing is filled while InsFlag is set; allocateCode is handed the same flag.
        if (book_.InsFlag)
            return;
        const QDate today = book_.today();
        const int user = chosenUser;
        // The due date is one month on: a loan inserted on 31 January gets Date2 28 February. The
        // user is taken at insert time.
        allocateCode(t, book_.InsFlag, {false, [today, user](Table& r) {
                                            r.field(u"Date").setDate(today);
                                            r.field(u"Date2").setDate(oneMonthLater(today));
                                            r.field(u"UserPoint").setInt(user);
                                        }});
        t.last();
    });
}

// Code of the user at position 0 in the current order of tbUsers, or 0 when there are no users.
int Loans::firstUserCode() {
    Table& users = book_.tbUsers;
    if (users.isEmpty())
        return 0;
    return users.intAt(users.rowAtPos(0), users.fieldIndex(u"Code"));
}

void Loans::lend() {
    if (!entryDialogs_)
        return;
    Table& t = book_.tbIC;
    t.insert();
    if (!hasCurrent(t))
        return;
    const int code = t.field(u"Code").asInt();
    EntryExchange x;
    x.user = firstUserCode();
    x.amount = Money();
    // A cancelled picker removes the loan just inserted, if it can still be found.
    if (!runAccountPicker(book_, *entryDialogs_, x, false)) {
        if (t.locateInt(u"Code", code))
            t.remove();
        return;
    }
    if (!t.locateInt(u"Code", code))
        return;
    // The amount leaves the account, hence the negative sum; a refused move removes the new loan
    // as well.
    if (!balanceCanTake(book_, x.account, -x.amount)) {
        ui_.message(balanceOverflowMessage(), QStringLiteral("Ошибка"));
        t.remove();
        return;
    }
    // A zero amount leaves Sum as the insert left it; money moves below only when Sum holds a
    // value.
    if (x.amount > Money()) {
        t.edit();
        t.field(u"Sum").setMoney(x.amount);
        t.field(u"UserPoint").setInt(x.user);
        t.post();
    }
    if (!t.field(u"Sum").isNull())
        moveBalance(book_, x.account, -t.field(u"Sum").asMoney());
}

void Loans::returned() {
    Table& t = book_.tbIC;
    if (!hasCurrent(t) || !entryDialogs_)
        return;
    // Yes means the whole debt came back, No means a part of it; Cancel stops before the picker.
    const Ui::Answer answer = ui_.askYesNoCancel(returnQuestion, QStringLiteral("Сумма долга"));
    if (answer == Ui::Answer::Cancel)
        return;
    const int code = t.field(u"Code").asInt();
    EntryExchange x;
    x.user = t.field(u"UserPoint").asInt();
    x.amount = t.field(u"Sum").asMoney();
    if (!runAccountPicker(book_, *entryDialogs_, x, true))
        return;
    // The loan is located again only when the cursor left it during the picker.
    if (t.field(u"Code").asInt() != code && !t.locateInt(u"Code", code))
        return;
    if (!balanceCanTake(book_, x.account, x.amount)) {
        ui_.message(balanceOverflowMessage(), QStringLiteral("Ошибка"));
        return;
    }
    if (answer == Ui::Answer::Yes) {
        if (x.amount <= Money())
            return;
        // Returned in full: the loan goes whether or not the account is still there.
        t.remove();
        moveBalance(book_, x.account, x.amount);
        return;
    }
    // A partial return: Sum 1000 with 300 given back leaves Sum 700 and adds 300 to the account. A
    // negative amount or a vanished account changes nothing.
    if (x.amount < Money() || !accountExists(book_, x.account))
        return;
    moveBalance(book_, x.account, x.amount);
    t.edit();
    t.field(u"Sum").setMoney(t.field(u"Sum").asMoney() - x.amount);
    t.post();
}

void Loans::refresh() {
    refreshList(book_, book_.tbIC);
}

void Loans::order(int column) {
    static const char* const fields[] = {"UserPoint", "Name", "Date", "Date2", "Info", "Sum"};
    if (column >= 0 && column < 6)
        orderList(ui_, book_.tbIC, QString::fromLatin1(fields[column]));
}

RowLook Loans::rowLook(size_t row, bool selected) const {
    const Table& t = book_.tbIC;
    RowLook look;
    if (selected) {
        look.background = RowLook::White;
        look.foreground = RowLook::Blue;
    }
    // An overdue Date2 paints the row red even when it is selected; the blue text of the selection
    // stays.
    if (isOverdue(t.dateAt(row, t.fieldIndex(u"Date2")), book_.today()))
        look.background = RowLook::Red;
    return look;
}

} // namespace velmora
