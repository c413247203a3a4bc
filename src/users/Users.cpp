/*
 * Implements the users table's behaviour. install hooks code allocation for new rows, plus delete
 * and scroll handlers, onto tbUsers. Scrolling filters tbCounts to the current user's code.
 * Deleting a user asks for confirmation, then removes that user's rows from tbCounts, tbInList and
 * tbRash while flags are set. Afterwards the accounts and users are saved and the accounts filter
 * is put back.
 */
#include "users/Users.h"

#include "book/Book.h"
#include "book/Ui.h"
#include "store/CodeAllocation.h"

namespace velmora {

namespace {

// Sets a flag for the length of a scope, clearing it however the scope ends.
class FlagScope {
public:
    // Sets the flag on construction and clears it on destruction, even when an exception leaves
    // the scope. The flag always ends false, whatever it was before.
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

// Deletes every record `filter` lets through, from the first until none is
// left, and puts the table's filter text and flag back.
void deleteAllWhere(Table& t, const QString& filter) {
    // The view state is saved first so the caller's filter comes back afterwards. Each pass
    // deletes the first record still visible under `filter`.
    const Table::ViewState saved = t.saveView();
    t.setFilter(filter);
    t.setFiltered(true);
    while (!t.isEmpty()) {
        t.first();
        if (!t.remove())
            break; // a handler refused: stop rather than ask again forever
    }
    t.setFilter(saved.filter);
    t.setFiltered(saved.filtered);
}

} // namespace

Users::Users(Book& book, Ui& ui) : book_(book), ui_(ui) {}

int Users::currentCode() const {
    Table& users = book_.tbUsers;
    // A table in Insert state has a current row even when it is empty, so its Code is still read
    // there; an empty table in any other state gives 0.
    if (users.isEmpty() && users.state() != Table::State::Insert)
        return 0;
    const Field code = users.field(u"Code");
    return code.isNull() ? 0 : code.asInt();
}

void Users::install() {
    Table& users = book_.tbUsers;
    // Each new user gets its code from installCodeAllocation, and the lambda sets IsAdmin to
    // false.
    installCodeAllocation(users, book_.InsFlag,
                          {false, [](Table& t) { t.field(u"IsAdmin").setBool(false); }});
    // handlers_ keeps what it installed, so the handlers are handed back when the Users object
    // goes.
    handlers_.install(users.beforeDelete, [this](Table& t) { beforeDelete(t); });
    handlers_.install(users.afterDelete, [this](Table&) { afterDelete(); });
    handlers_.install(users.afterScroll, [this](Table&) { afterScroll(); });
}

void Users::afterScroll() {
    // While a report runs, or when the current code is 0, the accounts filter is left as it was.
    if (book_.reportRunning)
        return;
    const int code = currentCode();
    if (code == 0)
        return;
    book_.tbCounts.setFilter(QStringLiteral("user=") + QString::number(code));
    if (clearAccountsSum)
        clearAccountsSum();
}

void Users::beforeDelete(Table& users) {
    // Throwing Abort on "no" stops the delete before anything is removed.
    if (!ui_.askYesNo(QStringLiteral("Удаление пользователя повлечет удаление \r\nвсей информации "
                                     "связанной с ним!\r\nПродолжить?"),
                      QStringLiteral("Предупреждение")))
        throw Abort();
    const QString code = QString::number(users.field(u"Code").asInt());
    // UserDelFlag stays set for all three deletions and journalEditGuard only for the tbInList
    // one. Both flags are cleared even if a deletion throws.
    FlagScope deleting(book_.UserDelFlag);
    deleteAllWhere(book_.tbCounts, QStringLiteral("User=") + code);
    {
        FlagScope guard(book_.journalEditGuard);
        deleteAllWhere(book_.tbInList, QStringLiteral("UserPoint=") + code);
    }
    deleteAllWhere(book_.tbRash, QStringLiteral("UserPoint=") + code);
}

void Users::afterDelete() {
    // After a failed load nothing is saved.
    if (book_.loadFailed)
        return;
    book_.saveTable(book_.tbCounts);
    book_.saveTable(book_.tbUsers);
    book_.tbCounts.setFiltered(true);
    // Filtering stays on; the filter text changes only when a current user with a code remains.
    if (const int code = currentCode())
        book_.tbCounts.setFilter(QStringLiteral("user=") + QString::number(code));
}

void Users::refresh() {
    Table& users = book_.tbUsers;
    book_.saveTable(users);
    // Moving to the first row and then the last ends on the last user.
    users.first();
    users.last();
}

void Users::search() {
    const auto text = ui_.input(QStringLiteral("Поиск"), QStringLiteral("Поиск пользователя:"));
    if (!text || text->isEmpty())
        return;
    book_.tbUsers.locate(u"Name", *text);
}

void Users::orderBy(const QString& field) {
    ui_.setBusy(true);
    // The busy state is cleared on both paths, and the exception is rethrown to the caller.
    try {
        book_.tbUsers.setIndexFieldNames(field);
    } catch (...) {
        ui_.setBusy(false);
        throw;
    }
    ui_.setBusy(false);
}

} // namespace velmora
