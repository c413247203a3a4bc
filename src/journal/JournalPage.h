#pragma once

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

    JournalPage(Book& book, Ui& ui, EntryDialogs& dialogs, Table& journal);
    virtual ~JournalPage() = default;
    JournalPage(const JournalPage&) = delete;
    JournalPage& operator=(const JournalPage&) = delete;

    Table& journal() { return journal_; }
    Book& book() { return book_; }
    EntryExchange& entryExchange() { return x_; }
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
    // The journal's own table handlers; the ones they replace (the book's
    // plain code rule) come back when the journal goes.
    void installHandlers(Table::Handler afterInsert, Table::Handler beforeEdit,
                         Table::Handler beforeDelete);
    void restoreHandlers();
    QString userName(int code);
    // The add step shared by both journals: a placeholder record with the
    // next code, the dialog, then `fill` on confirmation or the placeholder
    // deleted on cancel.
    void addWithPlaceholder(const std::function<bool()>& runDialog,
                            const std::function<void()>& applyBalance,
                            const std::function<void(Table&)>& fill);

    Book& book_;
    Ui& ui_;
    EntryDialogs& dialogs_;
    Table& journal_;
    EntryExchange x_;
    QString totalCaption_;
    QString totalValue_;
    Table::Handler savedAfterInsert_, savedBeforeEdit_, savedBeforeDelete_;
};

} // namespace velmora
