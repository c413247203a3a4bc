#pragma once

#include "journal/JournalPage.h"

namespace velmora {

// The income journal tbInList: page state, commands, and the table handlers
// that open the income dialog and move the balances.
class IncomeJournal : public JournalPage {
public:
    IncomeJournal(Book& book, Ui& ui, EntryDialogs& dialogs);
    ~IncomeJournal() override;

    const std::vector<Column>& columns() const override;
    QString exportFileName() const override { return QStringLiteral("dohod_export.csv"); }

    // The income dialog hides the accounts as they were flagged at the last
    // rebuild of the flag lines: neither command rebuilds them.
    void addEntry() override;
    void editEntry() override;
    // "<->": writes inlist.adb at once, then goes to the first and the last record.
    bool refresh();

private:
    QString totalPrefix() const override { return QStringLiteral("Доход за "); }
    void readEntry(Table& t) override;
    void writeEntry(Table& t) override;
    bool runDialog() override;
};

} // namespace velmora
