#pragma once

#include "mail/MailSyntax.h"

#include <QDate>
#include <QString>

namespace velmora {

class Book;
class Ui;
class ExpenseJournal;
class IncomeJournal;

// Turns the fetched texts of tbMail into journal entries: every entry of a
// message opens the expense or income dialog preset from the message, and
// the user confirms or cancels it there. Nothing is booked without a dialog.
class MailEntries {
public:
    MailEntries(Book& book, Ui& ui);

    // The journals whose entry dialogs are opened; an entry of a kind
    // without its journal is left out.
    ExpenseJournal* expenses = nullptr;
    IncomeJournal* incomes = nullptr;

    // Tells how many texts came and opens the dialogs for each record of
    // tbMail from the first; an error in one message leaves the others.
    void RunAddMailProcess();
    // Reads one message text (its lines joined) and opens a dialog per entry.
    void SetMailData(const QString& S, const QDate& date);
    // AType 1 = expense, 2 = income: the journal's add with the mail preset.
    void AddMailRecToTable(int AType, const QString& aCat, const QString& SSum,
                           const QString& aUnCat, const QDate& date);

    static QString noteText() { return QStringLiteral("Добавлено через почту"); }

private:
    Book& book_;
    Ui& ui_;
};

} // namespace velmora
