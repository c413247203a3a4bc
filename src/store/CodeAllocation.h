#pragma once

#include <functional>

namespace velmora {

class Table;

// New records get the largest Code of the whole table (any filter ignored)
// plus one, 1 in an empty table, and are posted at once.
struct CodeRule {
    // Put the table's filter and order back afterwards (the expense journal
    // and the credits do; the other tables stay unfiltered, ordered by Code).
    bool restoreView = false;
    // The owner's own defaults, written into the new record before it is posted.
    std::function<void(Table&)> defaults;
};

// The AfterInsert step. Does nothing and returns 0 while `insFlag` is set
// (that is the nested insert of the rule itself); otherwise returns the code given.
int allocateCode(Table& table, bool& insFlag, const CodeRule& rule = {});

// Installs allocateCode as the table's AfterInsert handler.
void installCodeAllocation(Table& table, bool& insFlag, CodeRule rule = {});

} // namespace velmora
