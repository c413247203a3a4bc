#pragma once

#include "journal/JournalPage.h"

namespace velmora {

// The expense journal tbRash: its page state and commands, and the table
// handlers that open the entry dialog and move the balances.
class ExpenseJournal : public JournalPage {
public:
    ExpenseJournal(Book& book, Ui& ui, EntryDialogs& dialogs);
    ~ExpenseJournal() override;

    const std::vector<Column>& columns() const override;
    QString exportFileName() const override { return QStringLiteral("rash_export.csv"); }

    void addEntry() override;  // PrepareNACount, then insert
    void editEntry() override; // PrepareNACount, then edit and post

private:
    QString totalPrefix() const override { return QStringLiteral("Расход за "); }
    void readEntry(Table& t) override;
    void writeEntry(Table& t) override;
    bool runDialog() override;
};

} // namespace velmora
