/*
 * Binds the expense journal tbRash to the shared JournalPage code. The constructor passes the
 * table and the expense rules, and the columns map headers to fields. readEntry and writeEntry
 * copy a record to and from the exchange that runDialog hands to the expense dialog. Add and edit
 * rebuild the inactive-account flag lines first.
 */
#include "journal/ExpenseJournal.h"

#include "book/Book.h"
#include "journal/EntryDialogs.h"
#include "journal/EntryRunner.h"
#include "book/AccountFlags.h"

namespace velmora {

ExpenseJournal::ExpenseJournal(Book& book, Ui& ui, EntryDialogs& dialogs)
    : JournalPage(book, ui, dialogs, book.tbRash,
                  Rules{.balanceSign = -1, .editFollowsProgramGuard = true,
                        .deleteFollowsUserDelete = true}) {
    installHandlers();
}

ExpenseJournal::~ExpenseJournal() = default;

const std::vector<JournalPage::Column>& ExpenseJournal::columns() const {
    // Each column pairs a header with two field names and a flag that only the sum column sets;
    // here "Ед." takes CountPoint as its field.
    static const std::vector<Column> cols = {
        {QStringLiteral("Категория расхода"), QStringLiteral("_cat"), QStringLiteral("CatPont"),
         false},
        {QStringLiteral("Подкатегория"), QStringLiteral("_uncat"), QStringLiteral("UnCatPoint"),
         false},
        {QStringLiteral("Пользователь"), QStringLiteral("_user"), QStringLiteral("UserPoint"),
         false},
        {QStringLiteral("Списать со счета"), QStringLiteral("_count"), QStringLiteral("CountPoint"),
         false},
        {QStringLiteral("Дата"), QStringLiteral("Date"), QStringLiteral("Date"), false},
        {QStringLiteral("Примечание"), QStringLiteral("Info"), QStringLiteral("Info"), false},
        {QStringLiteral("Ед."), QStringLiteral("_ed"), QStringLiteral("CountPoint"), false},
        {QStringLiteral("Сумма"), QStringLiteral("Summ"), QStringLiteral("Summ"), true},
    };
    return cols;
}

void ExpenseJournal::addEntry() {
    // The flag lines are rebuilt from tbCounts just before the dialog can open, so accounts marked
    // inactive since the last rebuild are already hidden.
    book_.accountFlagLines = prepareNACount(book_.tbCounts);
    journal_.insert();
}

void ExpenseJournal::editEntry() {
    if (journal_.isEmpty())
        return;
    book_.accountFlagLines = prepareNACount(book_.tbCounts);
    // Only a record that has entered edit state is posted.
    if (journal_.edit())
        journal_.post();
}

bool ExpenseJournal::runDialog() {
    return runExpenseEntry(book_, dialogs_, entry_);
}

void ExpenseJournal::readEntry(Table& t) {
    entry_.amount = t.field(u"Summ").asMoney();
    entry_.account = t.field(u"CountPoint").asInt();
    entry_.category = t.field(u"CatPont").asInt();
    entry_.subcategory = t.field(u"UnCatPoint").asInt();
    entry_.user = t.field(u"UserPoint").asInt();
    entry_.date = t.field(u"Date").asDate();
    entry_.note = t.field(u"Info").asText();
}

void ExpenseJournal::writeEntry(Table& t) {
    t.field(u"Summ").setMoney(entry_.amount);
    t.field(u"CatPont").setInt(entry_.category);
    t.field(u"UnCatPoint").setInt(entry_.subcategory);
    t.field(u"CountPoint").setInt(entry_.account);
    t.field(u"Info").setText(entry_.note);
    t.field(u"Date").setDate(entry_.date);
    // Year and Month are stored beside Date from the same value; a date in March gives Month 3.
    t.field(u"Year").setInt(entry_.date.year());
    t.field(u"Month").setInt(entry_.date.month());
}

} // namespace velmora
