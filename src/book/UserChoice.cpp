/*
 * Keeps the chosen user in the one record of the book's tbUs and tells registered listeners when
 * that choice changes. choose makes sure the record exists, writes the code and then the matching
 * name from tbUsers into it, and calls the listeners only when the code differs from the one read
 * before the write. name looks the stored code up among tbUsers' live rows.
 */
#include "book/UserChoice.h"

#include "book/Book.h"

namespace velmora {

UserChoice::UserChoice(Book& book) : book_(book) {}

UserChoice::~UserChoice() = default;

// Only an empty tbUs gets a record here; an existing record keeps its code, so ensureRecord(3) on
// a table holding code 1 leaves 1, and choose must still overwrite it afterwards.
void UserChoice::ensureRecord(int code) {
    Table& us = book_.tbUs;
    if (!us.isEmpty())
        return;
    us.insert();
    us.field(u"Code").setInt(code);
    us.post();
}

int UserChoice::code() const {
    Table& us = book_.tbUs;
    if (us.isEmpty())
        return 0;
    const Field f = us.field(u"Code");
    return f.isNull() ? 0 : f.asInt();
}

QString UserChoice::name() const {
    Table& users = book_.tbUsers;
    const int c = code();
    const int codeField = users.fieldIndex(u"Code");
    const int nameField = users.fieldIndex(u"Name");
    for (const size_t row : users.liveRows())
        if (!users.isNullAt(row, codeField) && users.intAt(row, codeField) == c)
            return users.textAt(row, nameField);
    return {};
}

void UserChoice::choose(int code) {
    // Read before ensureRecord, so choosing 4 on an empty tbUs compares 4 with 0 and counts as a
    // change that listeners hear.
    const int old = this->code();
    ensureRecord(code);
    Table& us = book_.tbUs;
    us.first();
    // A null Code is written over even when the code passed is the same as what code() reported
    // for it (0).
    if (us.field(u"Code").isNull() || us.field(u"Code").asInt() != code) {
        us.edit();
        us.field(u"Code").setInt(code);
        us.post();
    }
    // The name beside the code follows it, for the pages that show it.
    if (us.field(u"Name").asText() != name()) {
        us.edit();
        us.field(u"Name").setText(name());
        us.post();
    }
    if (old == code)
        return;
    // A copy: a listener may add or remove listeners.
    const auto listeners = listeners_;
    for (const auto& [id, listener] : listeners)
        if (listener)
            listener(code);
}

// Ids start at 1 and only grow, so an id that was removed is never given out again and removing it
// twice does nothing.
int UserChoice::addListener(std::function<void(int)> listener) {
    const int id = nextId_++;
    listeners_[id] = std::move(listener);
    return id;
}

void UserChoice::removeListener(int id) {
    listeners_.erase(id);
}

} // namespace velmora
