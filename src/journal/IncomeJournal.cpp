#include "journal/IncomeJournal.h"

#include "book/Book.h"
#include "books/Balance.h"
#include "journal/EntryDialogs.h"
#include "journal/EntryRunner.h"

namespace velmora {

IncomeJournal::IncomeJournal(Book& book, Ui& ui, EntryDialogs& dialogs)
    : JournalPage(book, ui, dialogs, book.tbInList) {
    installHandlers([this](Table& table) { afterInsert(table); },
                    [this](Table& table) { beforeEdit(table); },
                    [this](Table& table) { beforeDelete(table); });
}

IncomeJournal::~IncomeJournal() {
    restoreHandlers();
}

const std::vector<JournalPage::Column>& IncomeJournal::columns() const {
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
    if (!journal_.isEmpty() && journal_.edit())
        journal_.post();
}

bool IncomeJournal::refresh() {
    const bool saved = book_.saveTable(journal_);
    journal_.first();
    journal_.last();
    return saved;
}

bool IncomeJournal::runDialog() {
    return runIncomeEntry(book_, dialogs_, x_);
}

void IncomeJournal::afterInsert(Table&) {
    if (book_.InsFlag)
        return;
    addWithPlaceholder([this] { return runDialog(); },
                       [this] { moveBalance(book_, x_.account, x_.amount); },
                       [this](Table& t) {
                           t.field(u"Summ").setMoney(x_.amount);
                           t.field(u"DohodPont").setInt(x_.item);
                           t.field(u"CountPoint").setInt(x_.account);
                           t.field(u"UserPoint").setInt(x_.user);
                           t.field(u"Info").setText(x_.note);
                           t.field(u"Date").setDate(x_.date);
                           t.field(u"Year").setInt(x_.date.year());
                           t.field(u"Month").setInt(x_.date.month());
                       });
}

void IncomeJournal::beforeEdit(Table& t) {
    if (book_.entryEditMode || book_.InsFlag)
        return;
    x_.confirmed = false;
    x_.editMode = true;
    book_.entryEditMode = true;
    x_.amount = t.field(u"Summ").asMoney();
    x_.account = t.field(u"CountPoint").asInt();
    x_.item = t.field(u"DohodPont").asInt();
    x_.user = t.field(u"UserPoint").asInt();
    x_.date = t.field(u"Date").asDate();
    x_.note = t.field(u"Info").asText();
    const int code = t.field(u"Code").asInt();
    x_.userName = userName(x_.user);
    const Money old = x_.amount;
    bool confirmed = false;
    try {
        confirmed = runDialog() && x_.confirmed;
    } catch (...) {
        book_.entryEditMode = false;
        x_.editMode = false;
        throw;
    }
    if (confirmed) {
        if (x_.amount != old)
            moveBalance(book_, x_.account, x_.amount - old);
        if (t.currentRow() && t.field(u"Code").asInt() != code)
            t.locateInt(u"Code", code);
        t.edit();
        t.field(u"Summ").setMoney(x_.amount);
        t.field(u"DohodPont").setInt(x_.item);
        t.field(u"CountPoint").setInt(x_.account);
        t.field(u"Date").setDate(x_.date);
        t.field(u"Info").setText(x_.note);
        t.field(u"Year").setInt(x_.date.year());
        t.field(u"Month").setInt(x_.date.month());
        t.post();
    }
    book_.entryEditMode = false;
    x_.editMode = false;
    throw Abort{}; // the record is done; the edit that called us stops here
}

void IncomeJournal::beforeDelete(Table& t) {
    if (book_.journalEditGuard)
        return;
    const Field account = t.field(u"CountPoint");
    if (account.isNull() || account.asInt() == 0)
        return;
    moveBalance(book_, account.asInt(), -t.field(u"Summ").asMoney());
}

} // namespace velmora
