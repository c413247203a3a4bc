#include "journal/ExpenseJournal.h"

#include "book/Book.h"
#include "books/Balance.h"
#include "journal/EntryDialogs.h"
#include "journal/EntryRunner.h"
#include "book/AccountFlags.h"

namespace velmora {

ExpenseJournal::ExpenseJournal(Book& book, Ui& ui, EntryDialogs& dialogs)
    : JournalPage(book, ui, dialogs, book.tbRash) {
    installHandlers([this](Table& table) { afterInsert(table); },
                    [this](Table& table) { beforeEdit(table); },
                    [this](Table& table) { beforeDelete(table); });
}

ExpenseJournal::~ExpenseJournal() {
    restoreHandlers();
}

const std::vector<JournalPage::Column>& ExpenseJournal::columns() const {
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
    book_.accountFlagLines = prepareNACount(book_.tbCounts);
    journal_.insert();
}

void ExpenseJournal::editEntry() {
    if (journal_.isEmpty())
        return;
    book_.accountFlagLines = prepareNACount(book_.tbCounts);
    if (journal_.edit())
        journal_.post();
}

bool ExpenseJournal::runDialog() {
    return runExpenseEntry(book_, dialogs_, x_);
}

void ExpenseJournal::afterInsert(Table&) {
    if (book_.InsFlag)
        return;
    addWithPlaceholder([this] { return runDialog(); },
                       [this] { moveBalance(book_, x_.account, -x_.amount); },
                       [this](Table& t) {
                           t.field(u"Summ").setMoney(x_.amount);
                           t.field(u"CatPont").setInt(x_.category);
                           t.field(u"UnCatPoint").setInt(x_.subcategory);
                           t.field(u"CountPoint").setInt(x_.account);
                           t.field(u"UserPoint").setInt(x_.user);
                           t.field(u"Info").setText(x_.note);
                           t.field(u"Date").setDate(x_.date);
                           t.field(u"Year").setInt(x_.date.year());
                           t.field(u"Month").setInt(x_.date.month());
                       });
}

void ExpenseJournal::beforeEdit(Table& t) {
    if (book_.journalEditGuard || book_.entryEditMode || book_.InsFlag)
        return;
    x_.confirmed = false;
    x_.editMode = true;
    book_.entryEditMode = true;
    x_.amount = t.field(u"Summ").asMoney();
    x_.account = t.field(u"CountPoint").asInt();
    x_.category = t.field(u"CatPont").asInt();
    x_.subcategory = t.field(u"UnCatPoint").asInt();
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
            moveBalance(book_, x_.account, -(x_.amount - old));
        if (t.currentRow() && t.field(u"Code").asInt() != code)
            t.locateInt(u"Code", code);
        t.edit(); // entryEditMode keeps this handler out
        t.field(u"Summ").setMoney(x_.amount);
        t.field(u"CountPoint").setInt(x_.account);
        t.field(u"Date").setDate(x_.date);
        t.field(u"Info").setText(x_.note);
        t.field(u"CatPont").setInt(x_.category);
        t.field(u"UnCatPoint").setInt(x_.subcategory);
        t.field(u"Year").setInt(x_.date.year());
        t.field(u"Month").setInt(x_.date.month());
        t.post();
    }
    book_.entryEditMode = false;
    x_.editMode = false;
    // The record is already edited and posted (or left alone): the edit
    // that brought us here must not go on and take typed text over it.
    throw Abort{};
}

void ExpenseJournal::beforeDelete(Table& t) {
    if (book_.journalEditGuard || book_.UserDelFlag)
        return;
    const Field account = t.field(u"CountPoint");
    if (account.isNull() || account.asInt() == 0)
        return;
    moveBalance(book_, account.asInt(), t.field(u"Summ").asMoney());
}

} // namespace velmora
