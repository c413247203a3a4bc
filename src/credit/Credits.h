#pragma once

#include "book/InstalledHandlers.h"
#include "credit/CreditValues.h"
#include "credit/RowLook.h"

#include <QString>
#include <functional>

namespace velmora {

class Book;
class CreditDialogs;
class EntryDialogs;
class ExpenseJournal;
class Table;
class Ui;

// Credits and debts that the household owes (tbCredit) with their payments
// (tbCrList): the page state of "Кредит/Долги", the tables' handlers, and
// the commands of the page's two lists. Debt money goes through the account
// picker; a credit's payment can be booked as an expense through the
// expense journal, which moves the balance itself.
class Credits {
public:
    // `entryDialogs` (the account picker) and `expenses` may be null when the
    // journals are not installed: debts then cannot move money and credit
    // payments are not offered to the expense journal.
    Credits(Book& book, Ui& ui, CreditDialogs& dialogs, EntryDialogs* entryDialogs,
            ExpenseJournal* expenses);
    ~Credits();
    Credits(const Credits&) = delete;
    Credits& operator=(const Credits&) = delete;

    // --- The filter boxes and the shared user choice ---
    bool allCredit = true; // "По всем пользователям"
    bool noCredit = false; // "Скрыть погашенные"
    int chosenUser = 1;
    QString filterText() const;
    void applyFilter();
    void setAllCredit(bool on);
    void setNoCredit(bool on);
    // The chosen user changed: the list is filtered anew and the payments
    // list goes to its last record.
    void setChosenUser(int code);

    // --- The lines under the lists ---
    const QString& infoLine() const { return pcr_; }          // pcr
    const QString& totalLine() const { return pCrListSum_; } // pCrListSum
    // Runs after every move in the list: the information line, the payments
    // of the current obligation and their total.
    void followSelection();
    // "<Расчет>": the total of the current obligation's payments.
    void calculateTotal();
    // The page listens for new texts of the two lines.
    std::function<void()> linesChanged;

    // --- Obligations ---
    void addCredit();    // navigator insert
    void editCredit();   // navigator edit
    void deleteCredit(); // navigator delete: asks, then the payments go too
    void refresh();      // "<->"
    void search();       // "Поиск"
    // A click on a title of grdCredit (column 0..4) or of the payments (0..1).
    void orderCredits(int column);
    void orderPayments(int column);

    // --- Payments ---
    void addPayment();    // navigator insert
    void deletePayment(); // navigator delete

    // How a row of grdCredit is drawn (a physical row of tbCredit).
    RowLook rowLook(size_t row, bool selected) const;

    static const QString expenseQuestion;

private:
    void afterInsertCredit(Table& t);
    void beforeEditCredit(Table& t);
    void beforeInsertPayment(Table& t);
    void afterInsertPayment(Table& t);
    CreditValues currentValues();
    void writeValues(Table& t, const CreditValues& v, bool isNew);
    void restoreFilter(const QString& filter, bool filtered);
    void bookAsExpense(int credit, Money sum, const QDate& date, int user);
    // Edits the obligation `code` by the program (no dialog), any filter aside.
    void changeCredit(int code, const std::function<void(Table&)>& change);
    int firstUserCode();
    int paymentCount(int credit) const;
    void setLines(const QString& info, const QString& total);

    Book& book_;
    Ui& ui_;
    CreditDialogs& dialogs_;
    EntryDialogs* entryDialogs_;
    ExpenseJournal* expenses_;
    bool programEdit_ = false; // the program itself edits: no dialog
    QString pcr_;
    QString pCrListSum_ = QStringLiteral("  Итого: ");
    InstalledHandlers handlers_;
};

} // namespace velmora
