#pragma once

#include "book/InstalledHandlers.h"

#include <QString>
#include <functional>

namespace velmora {

class Book;
class Table;
class Ui;

// The household's users (tbUsers): new users, the users list's commands, the
// accounts that follow the current user, and deleting a user with
// everything that belongs to them.
class Users {
public:
    static constexpr int HelpPage = 4;

    Users(Book& book, Ui& ui);

    // Installs the users table's handlers: the code and defaults of a new
    // user, the question and clean-up of a delete, the accounts filter on scroll.
    void install();

    // The field that shows the sum over the current user's accounts is emptied.
    std::function<void()> clearAccountsSum;

    // "<->": writes users.adb at once, then shows the first and the last user.
    void refresh();
    // "Поиск": moves to the first user whose name begins with the answer.
    void search();
    // A click on a column title orders the list by that column's field.
    void orderBy(const QString& field);

    // The accounts list shows the current user's accounts.
    void afterScroll();

private:
    void beforeDelete(Table& users);
    void afterDelete();
    int currentCode() const; // 0 when the current user has no code

    Book& book_;
    Ui& ui_;
    // Handed back when the users go (a test may build them more than once).
    InstalledHandlers handlers_;
};

} // namespace velmora
