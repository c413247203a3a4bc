/*
 * Ties tbCounts' insert, delete and Main change events to the account rules and runs the commands
 * of the accounts grid. The constructor installs the handlers and the Main on-change; the
 * destructor restores the handlers and clears the on-change. A new row takes the current tbUsers
 * row as owner; marking one account Main unmarks that user's other accounts; a delete asks first,
 * then deletes the account's entries in tbInList and tbRash and puts the cursor back on the
 * account before the row goes.
 */
#include "books/Accounts.h"

#include "book/Book.h"
#include "book/Ui.h"
#include "books/ListCommands.h"
#include "books/RecordWalk.h"
#include "book/AccountFlags.h"
#include "store/CodeAllocation.h"

namespace velmora {

const QString Accounts::deleteQuestion =
    QStringLiteral("Удаление данного счета повлечет удаление \r\nвсей информации связанной с этим "
                   "счетом!\r\nПродолжить?");

Accounts::Accounts(Book& book, Ui& ui) : book_(book), ui_(ui) {
    Table& t = book_.tbCounts;
    handlers_.install(t.afterInsert, [this](Table& table) { newAccount(table); });
    handlers_.install(t.beforeDelete, [this](Table& table) { beforeDelete(table); });
    handlers_.install(t.afterDelete, [this](Table&) { afterDelete(); });
    t.setOnChange(u"Main", [this](Field f) { mainChanged(f.asBool()); });
}

Accounts::~Accounts() {
    handlers_.restore();
    book_.tbCounts.setOnChange(u"Main", nullptr);
}

// The owner is the current row of tbUsers, not the shared UserChoice; an empty users table or a
// row without Code gives nothing.
std::optional<int> Accounts::currentUser() const {
    Table& users = book_.tbUsers;
    if (users.isEmpty() || users.field(u"Code").isNull())
        return std::nullopt;
    return users.field(u"Code").asInt();
}

void Accounts::newAccount(Table& t) {
    if (book_.InsFlag)
        return;
    const std::optional<int> user = currentUser();
    if (!user) {
        t.cancel(); // no owner: nothing is added, not even a blank row
        return;
    }
    // The new row gets its code from allocateCode and then the owner, a rate of 1, a zero balance
    // and no default mark.
    allocateCode(t, book_.InsFlag, {false, [u = *user](Table& a) {
                                        a.field(u"User").setInt(u);
                                        a.field(u"Kurs").setMoney(Money::fromUnits(1));
                                        a.field(u"Sum").setMoney(Money());
                                        a.field(u"Main").setBool(false);
                                    }});
    t.last();
    t.setFiltered(true);
    t.last();
}

void Accounts::mainChanged(bool on) {
    // Only switching the mark on starts the walk; mainRuleRunning_ keeps the posts made during the
    // walk from starting it again, and nothing runs while a report is running.
    if (!on || book_.reportRunning || mainRuleRunning_)
        return;
    Table& t = book_.tbCounts;
    // Read before first() moves the cursor away from the account being marked.
    const int code = t.field(u"Code").asInt();
    const int user = t.field(u"User").asInt();
    FlagGuard running(mainRuleRunning_);
    // The walk posts the account being changed first. Only the same user's
    // accounts lose the mark, even when the list is not filtered by user.
    t.first();
    while (!t.eof() && !t.isEmpty()) {
        if (t.field(u"Code").asInt() != code && t.field(u"User").asInt() == user &&
            t.field(u"Main").asBool()) {
            t.edit();
            t.field(u"Main").setBool(false);
            t.post();
        }
        t.next();
    }
    // The cursor goes back to the account whose mark was set.
    t.locateInt(u"Code", code);
}

void Accounts::beforeDelete(Table& t) {
    // While UserDelFlag is set, neither the question nor the cascade runs, and afterDelete leaves
    // the filter as it is.
    if (book_.UserDelFlag)
        return;
    // Answering no throws Abort out of the handler instead of returning normally.
    if (!ui_.askYesNo(deleteQuestion, QStringLiteral("Предупреждение")))
        throw Abort();
    const int code = t.field(u"Code").asInt();
    // The journals' own delete handling gives each amount back to this
    // account; no other account is touched.
    deleteWhere(book_.tbInList, QStringLiteral("CountPoint=%1").arg(code));
    deleteWhere(book_.tbRash, QStringLiteral("CountPoint=%1").arg(code));
    // Balance moves may have switched the list's filter off and moved the
    // cursor: the row deleted next must be this account.
    if (t.isEmpty() || t.field(u"Code").asInt() != code) {
        if (!t.locateInt(u"Code", code)) {
            t.setFiltered(false);
            if (!t.locateInt(u"Code", code))
                throw Abort();
        }
    }
}

void Accounts::afterDelete() {
    if (book_.UserDelFlag)
        return;
    filterForCurrentUser();
}

// For user 5 the filter is "user=5"; with no current user the filter stays as it was.
void Accounts::filterForCurrentUser() {
    const std::optional<int> user = currentUser();
    if (!user)
        return;
    Table& t = book_.tbCounts;
    t.setFilter(QStringLiteral("user=%1").arg(*user));
    t.setFiltered(true);
}

void Accounts::order(Order order) {
    Table& t = book_.tbCounts;
    switch (order) {
    case Order::Name:
        orderList(ui_, t, QStringLiteral("Name"));
        break;
    case Order::Unit:
        orderList(ui_, t, QStringLiteral("Long"));
        break;
    case Order::SumAscending:
        orderList(ui_, t, QStringLiteral("Sum"));
        break;
    case Order::SumDescending:
        orderListByIndex(ui_, t, QStringLiteral("Sum_DESC"));
        break;
    case Order::Code:
        orderList(ui_, t, QStringLiteral("Code"));
        break;
    }
}

void Accounts::titleClicked(int column) {
    // Columns 0 to 2 map to name, unit and balance, the balance sorted largest first; any other
    // column does nothing.
    static constexpr Order byColumn[] = {Order::Name, Order::Unit, Order::SumDescending};
    if (column >= 0 && column < 3)
        order(byColumn[column]);
}

void Accounts::search() {
    searchByName(ui_, book_.tbCounts, QStringLiteral("Поиск наименования счета:"));
}

void Accounts::refresh() {
    refreshList(book_, book_.tbCounts);
}

bool Accounts::isDefault() const {
    Table& t = book_.tbCounts;
    return !t.isEmpty() && t.field(u"Main").asBool();
}

void Accounts::setDefault(bool on) {
    Table& t = book_.tbCounts;
    // Nothing is posted when the list is empty, the mark already matches or the edit fails;
    // posting true fires mainChanged through the Main on-change.
    if (t.isEmpty() || isDefault() == on || !t.edit())
        return;
    t.field(u"Main").setBool(on);
    t.post();
}

bool Accounts::isInactive() const {
    Table& t = book_.tbCounts;
    // Only a value of 1 in _a means inactive; any other value reads as active.
    return !t.isEmpty() && t.field(u"_a").asInt() == 1;
}

void Accounts::setInactive(bool on) {
    Table& t = book_.tbCounts;
    if (t.isEmpty() || !t.edit())
        return;
    t.field(u"_a").setInt(on ? 1 : 0);
    t.post();
}

// Empty or blank text clears Kurs; text that does not parse, such as "abc", returns false before
// the row is edited, so it stays untouched.
bool Accounts::setRateText(const QString& text) {
    Table& t = book_.tbCounts;
    if (t.isEmpty())
        return false;
    const QString trimmed = text.trimmed();
    std::optional<Money> rate;
    if (!trimmed.isEmpty()) {
        rate = Money::parse(trimmed);
        if (!rate)
            return false;
    }
    if (!t.edit())
        return false;
    if (rate)
        t.field(u"Kurs").setMoney(*rate);
    else
        t.field(u"Kurs").clear();
    t.post();
    return true;
}

void Accounts::SetNACount() {
    setNACount(book_.tbCounts, book_.accountFlagLines);
}

void Accounts::PrepareNACount() {
    book_.accountFlagLines = prepareNACount(book_.tbCounts);
}

// Walks every live row of tbCounts whatever the grid's filter; for example 100 at rate 2 plus 50
// at rate 0 gives 250, since a zero rate leaves the balance as it is.
std::optional<Money> Accounts::userTotal() const {
    const std::optional<int> user = currentUser();
    if (!user)
        return std::nullopt;
    Table& t = book_.tbCounts;
    const int fUser = t.fieldIndex(u"User");
    const int fSum = t.fieldIndex(u"Sum");
    const int fKurs = t.fieldIndex(u"Kurs");
    Money total;
    for (size_t row : t.liveRows()) {
        if (t.intAt(row, fUser) != *user)
            continue;
        const Money sum = t.moneyAt(row, fSum);
        const Money kurs = t.moneyAt(row, fKurs);
        // A sum past what money holds shows nothing rather than a wrapped figure.
        const std::optional<Money> base = kurs.isZero() ? sum : sum.checkedTimes(kurs);
        // An overflow in either the product or the running sum makes the whole total nothing
        // rather than a partial figure.
        const std::optional<Money> next = base ? total.checkedAdd(*base) : std::nullopt;
        if (!next)
            return std::nullopt;
        total = *next;
    }
    return total;
}

Accounts::RowLook Accounts::rowLook(size_t row) const {
    RowLook look;
    Table& t = book_.tbCounts;
    // While a report runs, or on a row without Code, the row is drawn plain.
    if (book_.reportRunning || t.isNullAt(row, t.fieldIndex(u"Code")))
        return look;
    look.bold = t.boolAt(row, t.fieldIndex(u"Main"));
    look.silver = t.intAt(row, t.fieldIndex(u"_a")) == 1;
    return look;
}

} // namespace velmora
