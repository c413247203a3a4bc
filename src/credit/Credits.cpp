/*
 * Runs the credits page: the obligations table tbCredit, filtered by user and repaid state, and
 * the payments table tbCrList, filtered to the current obligation. Table events drive the work.
 * Inserting an obligation or a payment opens its dialog through CreditDialogs, and a cancel
 * removes the freshly allocated row. Scrolling re-filters the payments and rebuilds the two info
 * lines. A debt moves money into or out of an account picked through the entry dialogs, and a
 * credit payment may be booked as an expense through ExpenseJournal. programEdit_ marks the
 * class's own edits so that beforeEditCredit does not reopen the dialog.
 */
#include "credit/Credits.h"

#include "book/Book.h"
#include "book/FlagGuard.h"
#include "book/Ui.h"
#include "books/Balance.h"
#include "books/ListCommands.h"
#include "credit/AddCreditModel.h"
#include "credit/CreditDialogs.h"
#include "credit/CreditPaymentModel.h"
#include "credit/MonthRule.h"
#include "journal/EntryExchange.h"
#include "journal/EntryRunner.h"
#include "journal/ExpenseJournal.h"
#include "store/CodeAllocation.h"
#include "store/TableFile.h"

namespace velmora {

// Asked after each credit payment; debt payments never ask it.
const QString Credits::expenseQuestion = QStringLiteral(
    "Сумма погашения кридита/долга должна быть добавлена в список расходов!\r\n"
    "Это необходимо для правильного постороения отчетов.\r\n"
    "Если в списке расходов нет подходящей категории, то добавьте ее\r\n"
    "в разделе \"справочники\", а затем в списке расходов внесите новую запись.\r\n"
    "Добавить в список расходов?");

namespace {

// Reads users.adb into a separate Tables rather than the book's tbUsers; a load error gives an
// empty list.
std::vector<AddCreditModel::UserItem> readUsers(Book& book) {
    // The dialog lists the users as they are in users.adb.
    std::vector<AddCreditModel::UserItem> users;
    Tables files;
    try {
        tablefile::load(files.tbUsers, book.dataPath(QStringLiteral("users.adb")));
    } catch (const TableError&) {
        return users;
    }
    for (size_t row : files.tbUsers.liveRows())
        users.push_back({files.tbUsers.intAt(row, files.tbUsers.fieldIndex(u"Code")),
                         files.tbUsers.textAt(row, files.tbUsers.fieldIndex(u"Name"))});
    return users;
}

} // namespace

// entryDialogs and expenses may be null: a debt then cannot be added or paid because no account
// can be picked, and no expense is booked.
Credits::Credits(Book& book, Ui& ui, CreditDialogs& dialogs, EntryDialogs* entryDialogs,
                 ExpenseJournal* expenses)
    : book_(book), ui_(ui), dialogs_(dialogs), entryDialogs_(entryDialogs), expenses_(expenses) {
    handlers_.install(book_.tbCredit.afterInsert, [this](Table& t) { afterInsertCredit(t); });
    handlers_.install(book_.tbCredit.beforeEdit, [this](Table& t) { beforeEditCredit(t); });
    // A report walks the list and filters the payments itself.
    handlers_.install(book_.tbCredit.afterScroll, [this](Table&) {
        if (!book_.reportRunning)
            followSelection();
    });
    handlers_.install(book_.tbCrList.beforeInsert, [this](Table& t) { beforeInsertPayment(t); });
    handlers_.install(book_.tbCrList.afterInsert, [this](Table& t) { afterInsertPayment(t); });
}

Credits::~Credits() = default;

// ----- filter

QString Credits::filterText() const {
    // For example, user 3 with noCredit on and allCredit off gives "UserPoint=3and
    // disabled=false". allCredit with noCredit off gives an empty text.
    const QString user = QStringLiteral("UserPoint=") + QString::number(chosenUser);
    if (allCredit)
        return noCredit ? QStringLiteral("disabled=false") : QString();
    // The old filter text has no blank before "and"; the filter reads it all the same.
    return noCredit ? user + QStringLiteral("and disabled=false") : user;
}

void Credits::applyFilter() {
    Table& t = book_.tbCredit;
    const QString text = filterText();
    // An empty text switches filtering off instead of setting an empty filter.
    if (text.isEmpty()) {
        t.setFiltered(false);
    } else {
        t.setFilter(text);
        t.setFiltered(true);
    }
    // The filter may change the current obligation, so the payments and lines are rebuilt.
    followSelection();
}

void Credits::setAllCredit(bool on) {
    allCredit = on;
    applyFilter();
}

void Credits::setNoCredit(bool on) {
    noCredit = on;
    applyFilter();
}

void Credits::setChosenUser(int code) {
    chosenUser = code;
    applyFilter();
    // After the refilter the payments list ends on its last row.
    book_.tbCrList.last();
}

// ----- lines

void Credits::setLines(const QString& info, const QString& total) {
    pcr_ = info;
    pCrListSum_ = total;
    if (linesChanged)
        linesChanged();
}

// Builds the info line from the current obligation and narrows tbCrList to that obligation's
// payments.
void Credits::followSelection() {
    Table& t = book_.tbCredit;
    QString info = pcr_;
    const QString total = QStringLiteral("  Итого:");
    if (!hasCurrent(t)) {
        // Nothing is listed: no payments, and no line about a record out of sight.
        book_.tbCrList.setFilter(QStringLiteral("CreditPoint=-1"));
        setLines(QString(), total);
        return;
    }
    const bool repaid = t.field(u"Disabled").asBool();
    if (t.field(u"IsCredit").asBool()) {
        info = repaid ? QStringLiteral(" Этот кредит уже погашен.")
                      : QStringLiteral(" Это кредит. Ежемесячная сумма: ") +
                            t.field(u"MonthSum").asMoney().toString() +
                            QStringLiteral(". Осталось выплачивать: ") +
                            QString::number(t.field(u"MonthCount").asInt()) + QStringLiteral(" мес.");
    } else {
        info = repaid ? QStringLiteral(" Этот долг уже погашен.")
                      : QStringLiteral(" Это долг (я должен). Сумма долга: ") +
                            t.field(u"DolgSum").asMoney().toString();
    }
    pcr_ = info;
    // The total is reset to the bare label so that calculateTotal, which keeps the old line when
    // no payments exist, cannot show the previous obligation's sum.
    pCrListSum_ = total;
    book_.tbCrList.setFilter(QStringLiteral("CreditPoint=") +
                             QString::number(t.field(u"Code").asInt()));
    calculateTotal();
    book_.tbCrList.last();
}

// Counts the rows returned by liveRows whose CreditPoint equals the code; rows with a null
// CreditPoint are skipped.
int Credits::paymentCount(int credit) const {
    const Table& p = book_.tbCrList;
    const int f = p.fieldIndex(u"CreditPoint");
    int n = 0;
    for (size_t row : p.liveRows())
        if (!p.isNullAt(row, f) && p.intAt(row, f) == credit)
            ++n;
    return n;
}

// Sums Sum over the payments pointing at the current obligation. For example, payments of 100 and
// 250.50 give "  Итого: " followed by 350.50 as Money::toString formats it.
void Credits::calculateTotal() {
    Table& t = book_.tbCredit;
    if (!hasCurrent(t)) {
        setLines(pcr_, pCrListSum_);
        return;
    }
    const int credit = t.field(u"Code").asInt();
    const Table& p = book_.tbCrList;
    const int pointField = p.fieldIndex(u"CreditPoint");
    const int sumField = p.fieldIndex(u"Sum");
    Money sum;
    int n = 0;
    for (size_t row : p.liveRows()) {
        if (p.isNullAt(row, pointField) || p.intAt(row, pointField) != credit)
            continue;
        ++n;
        sum += p.moneyAt(row, sumField);
    }
    // Without payments the line stays as it was.
    setLines(pcr_, n > 0 ? QStringLiteral("  Итого: ") + sum.toString() : pCrListSum_);
}

// ----- obligations

CreditValues Credits::currentValues() {
    Table& t = book_.tbCredit;
    CreditValues v;
    v.isCredit = t.field(u"IsCredit").asBool();
    v.name = t.field(u"Name").asText();
    v.sumStart = t.field(u"SumStart").asMoney();
    v.monthSum = t.field(u"MonthSum").asMoney();
    v.dolgSum = t.field(u"DolgSum").asMoney();
    // The dialog's month count is the term MonthOut, not the months still left in MonthCount.
    v.monthCount = t.field(u"MonthOut").asInt();
    v.date = t.field(u"Date").asDate();
    v.dateStart = t.field(u"DateStart").asDate();
    v.disabled = t.field(u"Disabled").asBool();
    v.dateDolg = t.field(u"DateDolg").asDate();
    v.user = t.field(u"UserPoint").asInt();
    return v;
}

// Every field the dialog edits is written back, with MonthOut always taking the term.
void Credits::writeValues(Table& t, const CreditValues& v, bool isNew) {
    t.field(u"IsCredit").setBool(v.isCredit);
    t.field(u"Name").setText(v.name);
    t.field(u"SumStart").setMoney(v.sumStart);
    t.field(u"MonthSum").setMoney(v.monthSum);
    t.field(u"DolgSum").setMoney(v.dolgSum);
    t.field(u"MonthOut").setInt(v.monthCount);
    t.field(u"DateStart").setDate(v.dateStart);
    t.field(u"Date").setDate(v.date);
    t.field(u"Disabled").setBool(v.disabled);
    t.field(u"DateDolg").setDate(v.dateDolg);
    // The months left start at the term; later edits change the term only.
    if (isNew) {
        t.field(u"MonthCount").setInt(v.monthCount);
        t.field(u"UserPoint").setInt(v.user);
    }
}

void Credits::restoreFilter(const QString& filter, bool filtered) {
    Table& t = book_.tbCredit;
    t.setFilter(filter);
    t.setFiltered(filtered);
}

// Code of the first row in tbUsers' current order, or 0 when there are no users.
int Credits::firstUserCode() {
    Table& users = book_.tbUsers;
    if (users.isEmpty())
        return 0;
    return users.intAt(users.rowAtPos(0), users.fieldIndex(u"Code"));
}

// Only inserts; the dialog runs in afterInsertCredit.
void Credits::addCredit() {
    book_.tbCredit.insert();
}

// Runs while InsFlag is clear, so the insert done by allocateCode does not come back here. The new
// row already exists, not repaid and owned by the chosen user, before the dialog opens. The filter
// is saved so it can be put back after the row is changed or removed.
void Credits::afterInsertCredit(Table& t) {
    if (book_.InsFlag)
        return;
    const QString filter = t.filter();
    const bool filtered = t.filtered();
    const int user = chosenUser;
    const int code = allocateCode(t, book_.InsFlag, {false, [user](Table& r) {
                                                        r.field(u"Disabled").setBool(false);
                                                        r.field(u"UserPoint").setInt(user);
                                                    }});
    // Held until return, so the edit, post and remove below do not open the edit dialog.
    FlagGuard guard(programEdit_);
    // Removes the allocated row if it can still be found, then restores the saved filter.
    const auto dropNew = [&] {
        if (t.locateInt(u"Code", code))
            t.remove();
        restoreFilter(filter, filtered);
    };

    AddCreditModel model(AddCreditModel::Mode::Add, readUsers(book_), user,
                         t.field(u"_User").asText(), book_.today());
    if (!dialogs_.runAddCredit(model) || !model.accepted()) {
        dropNew();
        t.last();
        return;
    }
    const CreditValues v = model.result();
    // Borrowing puts the debt amount into the chosen account; if the account cannot take it,
    // nothing is written and the new row is dropped. A zero debt moves no money.
    if (!v.isCredit) {
        // Borrowed money goes into an account of the user's choice.
        EntryExchange x;
        x.user = v.user;
        x.amount = v.dolgSum;
        if (!entryDialogs_ || !runAccountPicker(book_, *entryDialogs_, x, true)) {
            dropNew();
            return;
        }
        if (!balanceCanTake(book_, x.account, x.amount)) {
            ui_.message(balanceOverflowMessage(), QStringLiteral("Ошибка"));
            dropNew();
            return;
        }
        if (x.amount > Money())
            moveBalance(book_, x.account, x.amount);
    }
    // The row is located again because the dialogs may have moved the cursor; writing with isNew
    // also sets MonthCount and UserPoint.
    t.locateInt(u"Code", code);
    t.edit();
    writeValues(t, v, true);
    t.post();
    restoreFilter(filter, filtered);
    t.last();
}

// edit() fires beforeEditCredit, which shows the dialog; the record is posted when edit() reports
// success.
void Credits::editCredit() {
    Table& t = book_.tbCredit;
    if (!hasCurrent(t))
        return;
    if (t.edit())
        t.post();
}

void Credits::beforeEditCredit(Table& t) {
    // Skipped for the class's own edits, during an insert and while a report walks the list.
    if (programEdit_ || book_.InsFlag || book_.reportRunning)
        return;
    // The code is kept because the dialog may leave the cursor on another row.
    const int code = t.field(u"Code").asInt();
    AddCreditModel model(AddCreditModel::Mode::Edit, readUsers(book_), t.field(u"UserPoint").asInt(),
                         t.field(u"_User").asText(), book_.today(), currentValues());
    if (!dialogs_.runAddCredit(model) || !model.accepted())
        return;
    FlagGuard guard(programEdit_);
    if (t.field(u"Code").asInt() != code)
        t.locateInt(u"Code", code);
    t.edit();
    writeValues(t, model.result(), false);
    t.post();
}

// The obligation's payments are removed first, through a temporary filter on tbCrList whose view
// is saved and restored. The obligation is removed only if it is still the current record
// afterwards.
void Credits::deleteCredit() {
    Table& t = book_.tbCredit;
    if (!hasCurrent(t))
        return;
    if (!ui_.askYesNo(QStringLiteral("Удалить запись?"), QStringLiteral("Удаление")))
        return;
    const int code = t.field(u"Code").asInt();
    Table& p = book_.tbCrList;
    const Table::ViewState view = p.saveView();
    p.setFilter(QStringLiteral("CreditPoint=") + QString::number(code));
    p.setFiltered(true);
    // Removes the first row of the filtered view until none are left.
    while (!p.isEmpty()) {
        p.first();
        p.remove();
    }
    p.restoreView(view);
    if (t.field(u"Code").asInt() == code)
        t.remove();
    followSelection();
}

void Credits::refresh() {
    refreshList(book_, book_.tbCredit);
}

void Credits::search() {
    const std::optional<QString> text = ui_.input(QStringLiteral("Поиск"), QStringLiteral("Наименование:"));
    // A cancelled or empty search does nothing.
    if (text && !text->isEmpty())
        book_.tbCredit.locate(u"Name", *text);
}

void Credits::orderCredits(int column) {
    static const char* const fields[] = {"Name", "UserPoint", "Date", "DateStart"};
    // Columns 0 to 3 map to the fields above; any other column is ignored.
    if (column < 0 || column > 3)
        return; // "Осталось мес." has no order
    orderList(ui_, book_.tbCredit, QString::fromLatin1(fields[column]));
}

void Credits::orderPayments(int column) {
    // Column 0 sorts by date and column 1 by sum; other columns are ignored.
    if (column == 0 || column == 1)
        orderList(ui_, book_.tbCrList, column == 0 ? QStringLiteral("Data") : QStringLiteral("Sum"));
}

// ----- payments

void Credits::beforeInsertPayment(Table&) {
    if (book_.InsFlag)
        return;
    Table& c = book_.tbCredit;
    if (!hasCurrent(c))
        throw Abort{};
    if (c.field(u"Disabled").asBool()) {
        ui_.message(QStringLiteral("Этот кредит/долг уже погашен!"), QStringLiteral("Предупреждение"));
        throw Abort{};
    }
}

void Credits::addPayment() {
    book_.tbCrList.insert();
}

void Credits::afterInsertPayment(Table& p) {
    if (book_.InsFlag)
        return;
    Table& c = book_.tbCredit;
    const int credit = c.field(u"Code").asInt();
    // The new payment is tied to the current obligation. The view is then narrowed to that
    // obligation and moved to the payment.
    const int payment = allocateCode(p, book_.InsFlag, {false, [credit](Table& r) {
                                                            r.field(u"CreditPoint").setInt(credit);
                                                        }});
    p.setFilter(QStringLiteral("CreditPoint=") + QString::number(credit));
    p.setFiltered(true);
    p.last();
    const int n = paymentCount(credit);

    const bool isCredit = c.field(u"IsCredit").asBool();
    const Money sumStart = c.field(u"SumStart").asMoney();
    // n already includes the new row, so n < 2 means this is the first payment. For example,
    // SumStart 5000 with no earlier payments gives n = 1, a preset of 5000 and the first-payment
    // note; the next payment gives n = 2 and the MonthSum preset.
    const bool first = isCredit && n < 2 && sumStart > Money();
    CreditPaymentModel::Input in;
    in.name = c.field(u"Name").asText();
    in.isCredit = isCredit;
    in.presetSum = first ? sumStart : c.field(u"MonthSum").asMoney();
    in.remaining = c.field(u"DolgSum").asMoney();
    in.today = book_.today();
    in.firstPayment = first;
    CreditPaymentModel model(in);

    const auto dropPayment = [&] {
        if (p.locateInt(u"Code", payment))
            p.remove();
    };
    if (!dialogs_.runCreditPayment(model) || !model.accepted()) {
        dropPayment();
        return;
    }
    const Money sum = model.sum();
    const QDate date = model.date;

    if (!isCredit) {
        // The money leaves an account first: when no account is chosen the
        // payment goes and the debt stays exactly as it was.
        EntryExchange x;
        // The account picker is offered the first user in tbUsers, not the obligation's own user.
        x.user = firstUserCode();
        x.amount = sum;
        if (!entryDialogs_ || !runAccountPicker(book_, *entryDialogs_, x, false)) {
            dropPayment();
            calculateTotal();
            return;
        }
        // The amount is negative because the money leaves the account; after dropping the payment,
        // calculateTotal restores the total line.
        if (!balanceCanTake(book_, x.account, -x.amount)) {
            ui_.message(balanceOverflowMessage(), QStringLiteral("Ошибка"));
            dropPayment();
            calculateTotal();
            return;
        }
        moveBalance(book_, x.account, -x.amount);
    }

    // Date and sum are written only if the payment row can still be found.
    if (p.locateInt(u"Code", payment)) {
        p.edit();
        p.field(u"Data").setDate(date);
        p.field(u"Sum").setMoney(sum);
        p.post();
    }

    // Read before changeCredit, which may leave the list on another row.
    const int user = c.field(u"UserPoint").asInt();
    // For a credit, a first payment neither counts a month nor moves the date. For example,
    // MonthCount 3 becomes 2 and DateStart moves on a month; MonthCount 1 becomes 0 and marks the
    // credit repaid. For a debt, DolgSum 1000 less 400 leaves 600, while a payment of 1000 or more
    // leaves zero or less and marks it repaid.
    changeCredit(credit, [&](Table& r) {
        if (isCredit) {
            int months = r.field(u"MonthCount").asInt();
            if (!first)
                r.field(u"MonthCount").setInt(--months);
            if (months < 1)
                r.field(u"Disabled").setBool(true);
            else if (!first)
                r.field(u"DateStart").setDate(oneMonthLater(r.field(u"DateStart").asDate()));
        } else {
            const Money left = r.field(u"DolgSum").asMoney() - sum;
            r.field(u"DolgSum").setMoney(left);
            if (left <= Money())
                r.field(u"Disabled").setBool(true);
        }
    });

    if (isCredit && ui_.askYesNo(expenseQuestion, QStringLiteral("Информация")))
        bookAsExpense(credit, sum, date, user);

    followSelection();
    p.last();
}

// Presets the expense dialog with this payment, using -1 in both fields as "nothing chosen". If
// the entry sets a category, the obligation records it in C and its subcategory in U.
void Credits::bookAsExpense(int credit, Money sum, const QDate& date, int user) {
    if (!expenses_)
        return;
    EntryExchange& x = expenses_->entryExchange();
    x.credit = EntryExchange::CreditPreset{sum.toString(), user, date, {}};
    x.creditCategory = -1;
    x.creditSubcategory = -1;
    try {
        expenses_->addEntry();
    } catch (...) {
        x.credit.reset();
        throw;
    }
    // The preset belongs to this one entry, not to the user's next ones.
    x.credit.reset();
    if (x.creditCategory == -1)
        return;
    const int cat = x.creditCategory;
    const int sub = x.creditSubcategory;
    changeCredit(credit, [cat, sub](Table& r) {
        r.field(u"C").setInt(cat);
        r.field(u"U").setInt(sub);
    });
}

void Credits::changeCredit(int code, const std::function<void(Table&)>& change) {
    // The record may be hidden by the list's filter (a repaid one with
    // "Скрыть погашенные"): it is found among all records, and the list
    // stays on it when it can still show it.
    Table& c = book_.tbCredit;
    FlagGuard guard(programEdit_);
    const bool filtered = c.filtered();
    c.setFiltered(false);
    if (c.locateInt(u"Code", code)) {
        c.edit();
        change(c);
        c.post();
    }
    // The row is taken while unfiltered; when the restored filter hides it, moveToRow fails and
    // the list goes to its last row.
    const auto row = c.currentRow();
    c.setFiltered(filtered);
    if (!row || !c.moveToRow(*row))
        c.last();
}

void Credits::deletePayment() {
    Table& p = book_.tbCrList;
    // Nothing happens when the list is empty or the current row has no code.
    if (p.isEmpty() || p.field(u"Code").isNull())
        return;
    if (!ui_.askYesNo(QStringLiteral("Удалить запись?"), QStringLiteral("Удаление")))
        return;
    p.remove();
}

// ----- drawing

RowLook Credits::rowLook(size_t row, bool selected) const {
    const Table& t = book_.tbCredit;
    RowLook look;
    look.bold = !t.boolAt(row, t.fieldIndex(u"IsCredit"));
    if (selected) {
        look.background = RowLook::White;
        look.foreground = RowLook::Black;
    }
    if (t.boolAt(row, t.fieldIndex(u"Disabled"))) {
        look.background = RowLook::White;
        look.foreground = RowLook::Grey;
    } else if (isOverdue(t.dateAt(row, t.fieldIndex(u"DateStart")), book_.today())) {
        look.background = RowLook::Red;
    }
    return look;
}

} // namespace velmora
