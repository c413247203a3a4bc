#pragma once

#include <QString>
#include <functional>
#include <map>

namespace velmora {

class Book;

// The chosen user `tbUs`: the one user that the journals, the credits and
// the reports follow. Every page's user list edits this one record, so
// choosing a user on one page chooses it on all.
class UserChoice {
public:
    explicit UserChoice(Book& book);
    ~UserChoice();
    UserChoice(const UserChoice&) = delete;
    UserChoice& operator=(const UserChoice&) = delete;

    // Gives tbUs its one record with `code` when it has none.
    void ensureRecord(int code = 1);
    // The chosen user's Code; 0 when none is chosen.
    int code() const;
    // The chosen user's name from the users table (empty when no user has the code).
    QString name() const;
    // Chooses the user with `code`; listeners hear of a change only.
    void choose(int code);

    // Called with the new code after every change of the choice.
    int addListener(std::function<void(int code)> listener);
    void removeListener(int id);

private:
    Book& book_;
    std::map<int, std::function<void(int)>> listeners_;
    int nextId_ = 1;
};

} // namespace velmora
