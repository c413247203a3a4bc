/*
 * Turns the records of tbMail into journal entries through the expense and income dialogs.
 * RunAddMailProcess announces the count, then joins each body's lines and hands the body with its
 * date to SetMailData. SetMailData parses it with the current decimal separator and calls
 * AddMailRecToTable for each entry. That method gives the journal's EntryExchange a mail preset
 * only for the length of addEntry.
 */
#include "mail/MailEntries.h"

#include "book/Book.h"
#include "book/DecimalSeparator.h"
#include "book/Ui.h"
#include "journal/ExpenseJournal.h"
#include "journal/IncomeJournal.h"

#include <QRegularExpression>

namespace velmora {

MailEntries::MailEntries(Book& book, Ui& ui) : book_(book), ui_(ui) {}

void MailEntries::RunAddMailProcess() {
    Table& mail = book_.tbMail;
    RunMsg(ui_,
           QStringLiteral("Обнаружено новых сообщений: ") + QString::number(mail.recordCount()) +
               QStringLiteral("\nСейчас будет произведено добавление записей..."),
           QStringLiteral("Информация"));
    static const QRegularExpression lineBreaks(QStringLiteral("[\r\n]"));
    for (mail.first(); !mail.eof(); mail.next()) {
        try {
            QString text = mail.field(u"Body").asText();
            // Breaks are dropped, not turned into spaces: "расх:еда,\r\n100" becomes
            // "расх:еда,100".
            text.remove(lineBreaks);
            SetMailData(text, mail.field(u"Date").asDate());
        } catch (...) {
            // One broken message must not keep the others out.
        }
    }
}

void MailEntries::SetMailData(const QString& S, const QDate& date) {
    for (const MailEntry& e : parseMailText(S, decimalSeparator()))
        AddMailRecToTable(int(e.kind), e.category, e.amountText, e.subcategory, date);
}

void MailEntries::AddMailRecToTable(int AType, const QString& aCat, const QString& SSum,
                                    const QString& aUnCat, const QDate& date) {
    JournalPage* journal = nullptr;
    if (AType == int(MailEntry::Kind::Expense))
        journal = expenses;
    else if (AType == int(MailEntry::Kind::Income))
        journal = incomes;
    if (!journal)
        return;
    EntryExchange& x = journal->entryExchange();
    // The subcategory is kept for expenses only, and an invalid date becomes today.
    x.mail =
        EntryExchange::MailPreset{aCat, AType == int(MailEntry::Kind::Expense) ? aUnCat : QString(),
                                  SSum, noteText(), date.isValid() ? date : book_.today()};
    try {
        journal->addEntry();
    } catch (...) {
        // Cleared before rethrowing, so a failed add never leaves the preset behind for a later
        // entry.
        x.mail.reset();
        throw;
    }
    x.mail.reset();
}

} // namespace velmora
