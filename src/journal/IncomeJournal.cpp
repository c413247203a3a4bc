/*
 * Binds the income journal tbInList to JournalPage. The constructor passes the table with the
 * income rules, and the columns map headers to fields. readEntry and writeEntry move the item,
 * account, amount, note and date between a record and the exchange that the income dialog fills.
 * Unlike expenses, add and edit use the flag lines as they stand.
 */
#include "journal/IncomeJournal.h"

#include "book/Book.h"
#include "journal/EntryDialogs.h"
#include "journal/EntryRunner.h"

namespace velmora {

IncomeJournal::IncomeJournal(Book& book, Ui& ui, EntryDialogs& dialogs)
    : JournalPage(book, ui, dialogs, book.tbInList,
                  Rules{.balanceSign = 1, .editFollowsProgramGuard = false,
                        .deleteFollowsUserDelete = false}) {
    installHandlers();
}

IncomeJournal::~IncomeJournal() = default;

const std::vector<JournalPage::Column>& IncomeJournal::columns() const {
    // Here the "Ед." column has no data field of its own.
    static const std::vector<Column> cols = {
        {QStringLiteral("Источник дохода"), QStringLiteral("_dohod"), QStringLiteral("DohodPont"),
         false},
        {QStringLiteral("Пользователь"), QStringLiteral("_user"), QStringLiteral("UserPoint"),
         false},
        {QStringLiteral("На счет"), QStringLiteral("_count"), QStringLiteral("CountPoint"), false},
        {QStringLiteral("Дата"), QStringLiteral("Date"), QStringLiteral("Date"), false},
        {QStringLiteral("Примечание"), QStringLiteral("Info"), QStringLiteral("Info"), false},
        {QStringLiteral("Ед."), QStringLiteral("_ed"), QString(), false},
        {QStringLiteral("Сумма"), QStringLiteral("Summ"), QStringLiteral("Summ"), true},
    };
    return cols;
}

void IncomeJournal::addEntry() {
    journal_.insert();
}

void IncomeJournal::editEntry() {
    // An empty journal, or an edit that cannot start, posts nothing.
    if (!journal_.isEmpty() && journal_.edit())
        journal_.post();
}

bool IncomeJournal::refresh() {
    const bool saved = book_.saveTable(journal_);
    // Positioning runs whether or not the save succeeded, and the result is the save's outcome;
    // going first and then last leaves the journal on its last record.
    journal_.first();
    journal_.last();
    return saved;
}

bool IncomeJournal::runDialog() {
    return runIncomeEntry(book_, dialogs_, entry_);
}

void IncomeJournal::readEntry(Table& t) {
    entry_.amount = t.field(u"Summ").asMoney();
    entry_.account = t.field(u"CountPoint").asInt();
    entry_.item = t.field(u"DohodPont").asInt();
    entry_.user = t.field(u"UserPoint").asInt();
    entry_.date = t.field(u"Date").asDate();
    entry_.note = t.field(u"Info").asText();
}

void IncomeJournal::writeEntry(Table& t) {
    t.field(u"Summ").setMoney(entry_.amount);
    t.field(u"DohodPont").setInt(entry_.item);
    t.field(u"CountPoint").setInt(entry_.account);
    t.field(u"Info").setText(entry_.note);
    t.field(u"Date").setDate(entry_.date);
    // Year and Month follow the date just written; a date in March gives Month 3.
    t.field(u"Year").setInt(entry_.date.year());
    t.field(u"Month").setInt(entry_.date.month());
}

} // namespace velmora
