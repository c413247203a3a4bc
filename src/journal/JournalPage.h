#pragma once

#include "book/InstalledHandlers.h"
#include "journal/EntryExchange.h"
#include "store/Table.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace velmora {

class Book;
class Ui;
class EntryDialogs;

// What the expense and income pages share: the filter bar's state, the
// month total, search, ordering by a column title, row colours and export.
// The widgets bind to these members and call the handlers.
class JournalPage {
public:
    struct Column {
        QString title;
        QString field;     // shown field
        QString orderBy;   // stored field a title click orders by; empty = none
        bool rightAligned; // "Сумма"
    };

    // How the two journals differ in the shared entry flow.
    struct Rules {
        // +1 when an entry adds its amount to its account (incomes), -1 when
        // it takes it away (expenses).
        int balanceSign;
        // The program's own changes of the journal (journalEditGuard) open no
        // dialog on edit; only the expense journal follows that flag.
        bool editFollowsProgramGuard;
        // A user's records deleted with the user (UserDelFlag) move no balance.
        bool deleteFollowsUserDelete;
    };

    JournalPage(Book& book, Ui& ui, EntryDialogs& dialogs, Table& journal, Rules rules);
    virtual ~JournalPage() = default;
    JournalPage(const JournalPage&) = delete;
    JournalPage& operator=(const JournalPage&) = delete;

    Table& journal() { return journal_; }
    Book& book() { return book_; }
    EntryExchange& entryExchange() { return entry_; }
    virtual const std::vector<Column>& columns() const = 0;

    // --- The filter bar ---
    bool allUsers = true; // "По всем"
    bool byMonth = false; // "Фильтровать"
    int month = 1;
    int year = 2000;
    int chosenUser = 1;                           // the page's user in the shared user choice
    QString baseCurrency = QStringLiteral("руб"); // the settings' short name of the base currency
    bool noTableColors = false; // "Не показывать цвета в таблицах"

    // The filter of the four controls; the journal then shows its last record.
    void applyFilter();
    QString filterText() const;
    // Changing the month or the year unchecks "Фильтровать" and recomputes the total.
    void setMonth(int m);
    void setYear(int y);
    void setByMonth(bool on);
    void setAllUsers(bool on);
    void setChosenUser(int code);

    // --- The month total ---
    void updateMonthTotal();
    const QString& totalCaption() const { return totalCaption_; } // lMiniRash / lMiniGet
    const QString& totalValue() const { return totalValue_; }     // lRepR / lRepG

    // --- Grid ---
    void search(); // "Поиск"
    bool orderByTitle(const QString& title);
    // Row colour as 0x00BBGGRR: the item's colour, or the grey stripe of
    // odd rows when colours are off; nothing for the default look.
    std::optional<int> rowBackground(int viewPos);
    bool rowHasItemColor(int viewPos);

    // --- Export ---
    bool exportToFile();
    virtual QString exportFileName() const = 0;

    // --- Commands ---
    virtual void addEntry() = 0;  // "Добавить"
    virtual void editEntry() = 0; // "Изменить"
    void deleteEntry();           // "Удалить"

protected:
    virtual QString totalPrefix() const = 0;
    // The journal's record mapping: a record's fields into the exchange
    // with the entry dialog, and back (all but the user, which only an add
    // writes). The entry dialog of the journal.
    virtual void readEntry(Table& t) = 0;
    virtual void writeEntry(Table& t) = 0;
    virtual bool runDialog() = 0;

    // The journal's table handlers, in place of the ones they replace (the
    // book's plain code rule), which come back when the journal goes. A
    // journal installs them from its constructor.
    void installHandlers();
    QString userName(int code);

    Book& book_;
    Ui& ui_;
    EntryDialogs& dialogs_;
    Table& journal_;
    EntryExchange entry_;
    QString totalCaption_;
    QString totalValue_;

private:
    // An add: a placeholder record with the next code, the dialog, then the
    // record filled and the balance moved on confirmation, or the
    // placeholder deleted on cancel.
    void afterInsert(Table& t);
    // An edit: the dialog on the record's values; on confirmation the
    // balance moves by the difference and the record takes the new values.
    void beforeEdit(Table& t);
    // A delete gives the amount back to its account.
    void beforeDelete(Table& t);
    // An entry's amount as it moves its account's balance.
    Money signedByRules(Money amount) const;

    Rules rules_;
    InstalledHandlers handlers_;
};

} // namespace velmora
