#include "journal/JournalPage.h"

#include "book/Book.h"
#include "book/FlagGuard.h"
#include "book/Ui.h"
#include "books/Balance.h"
#include "journal/JournalExport.h"
#include "journal/JournalFilter.h"
#include "journal/MonthTotal.h"

#include <utility>

namespace velmora {

JournalPage::JournalPage(Book& book, Ui& ui, EntryDialogs& dialogs, Table& journal, Rules rules)
    : book_(book), ui_(ui), dialogs_(dialogs), journal_(journal), rules_(rules) {
    const QDate today = book.today();
    month = today.month();
    year = today.year();
}

void JournalPage::installHandlers() {
    handlers_.install(journal_.afterInsert, [this](Table& t) { afterInsert(t); });
    handlers_.install(journal_.beforeEdit, [this](Table& t) { beforeEdit(t); });
    handlers_.install(journal_.beforeDelete, [this](Table& t) { beforeDelete(t); });
}

QString JournalPage::filterText() const {
    return journalFilterText(allUsers, byMonth, chosenUser, month, year);
}

void JournalPage::applyFilter() {
    const QString text = filterText();
    if (text.isEmpty()) {
        journal_.setFiltered(false);
    } else {
        journal_.setFilter(text);
        journal_.setFiltered(true);
    }
    journal_.last();
}

void JournalPage::setMonth(int m) {
    month = m;
    setByMonth(false);
    updateMonthTotal();
}

void JournalPage::setYear(int y) {
    year = y;
    setByMonth(false);
    updateMonthTotal();
}

void JournalPage::setByMonth(bool on) {
    if (byMonth == on)
        return;
    byMonth = on;
    applyFilter();
}

void JournalPage::setAllUsers(bool on) {
    allUsers = on;
    applyFilter();
}

void JournalPage::setChosenUser(int code) {
    chosenUser = code;
    if (!allUsers)
        applyFilter();
}

// The total follows the page's user filter, the chosen user when "По всем"
// is off, so that it always matches what the page can show.
void JournalPage::updateMonthTotal() {
    const std::optional<int> user = allUsers ? std::nullopt : std::optional<int>(chosenUser);
    const int64_t total = monthTotal(journal_, book_.tbCounts, month, year, user);
    totalCaption_ = monthTotalCaption(totalPrefix(), month, year);
    totalValue_ = QString::number(total) + QLatin1Char(' ') + baseCurrency;
}

void JournalPage::search() {
    const auto text = ui_.input(QStringLiteral("Поиск"), QStringLiteral("Примечание:"));
    if (text)
        journal_.locate(u"Info", *text);
}

bool JournalPage::orderByTitle(const QString& title) {
    for (const Column& c : columns()) {
        if (c.title != title || c.orderBy.isEmpty())
            continue;
        ui_.setBusy(true);
        journal_.setIndexFieldNames(c.orderBy);
        ui_.setBusy(false);
        return true;
    }
    return false;
}

bool JournalPage::rowHasItemColor(int viewPos) {
    const int f = journal_.fieldIndex(u"_color");
    return !journal_.isNullAt(journal_.rowAtPos(viewPos), f);
}

std::optional<int> JournalPage::rowBackground(int viewPos) {
    if (book_.reportRunning || viewPos < 0 || viewPos >= journal_.recordCount())
        return std::nullopt;
    if (noTableColors) {
        // Record numbers 1, 3, 5, ... are the even positions.
        if (viewPos % 2 == 0)
            return 0x00E6E6E6;
        return std::nullopt;
    }
    const size_t row = journal_.rowAtPos(viewPos);
    const int f = journal_.fieldIndex(u"_color");
    if (journal_.isNullAt(row, f))
        return std::nullopt;
    return journal_.textAt(row, f).toInt();
}

bool JournalPage::exportToFile() {
    const QString path = book_.programPath(exportFileName());
    if (!exportJournal(journal_, path)) {
        ui_.message(QStringLiteral("Не удалось записать файл ") + path, QStringLiteral("Ошибка"));
        return false;
    }
    ui_.openWithSystem(path);
    return true;
}

void JournalPage::deleteEntry() {
    if (journal_.isEmpty())
        return;
    if (ui_.askYesNo(QStringLiteral("Удалить запись?"), QStringLiteral("Удаление")))
        journal_.remove();
}

QString JournalPage::userName(int code) {
    Table& users = book_.tbUsers;
    if (!users.locateInt(u"Code", code))
        return QString();
    return users.field(u"Name").asText();
}

namespace {

// Puts the shared flag back and re-attaches the grid however the add ends.
struct AddScope {
    Book& book;
    Table& table;
    bool active = true;
    ~AddScope() {
        if (!active)
            return;
        book.InsFlag = false;
        table.enableControls();
    }
};

} // namespace

Money JournalPage::signedByRules(Money amount) const {
    return rules_.balanceSign < 0 ? -amount : amount;
}

void JournalPage::afterInsert(Table&) {
    if (book_.InsFlag)
        return;
    Table& t = journal_;
    t.disableControls();
    AddScope scope{book_, t};
    const Table::ViewState saved = t.saveView();
    t.cancel(); // the blank record of the insert that brought us here
    t.setFiltered(false);
    t.setIndexFieldNames(QStringLiteral("Code"));
    t.last();
    const int code =
        (!t.isEmpty() && !t.field(u"Code").isNull()) ? t.field(u"Code").asInt() + 1 : 1;
    book_.InsFlag = true;
    t.insert();
    t.field(u"Code").setInt(code);
    t.post();

    entry_.confirmed = false;
    entry_.editMode = false;
    book_.entryEditMode = false;
    entry_.user = chosenUser;
    entry_.userName = userName(chosenUser);

    bool confirmed = runDialog() && entry_.confirmed;
    // A booking the balance could not hold is refused before anything is
    // written: the placeholder goes as after "Отказ".
    if (confirmed && !balanceCanTake(book_, entry_.account, signedByRules(entry_.amount))) {
        ui_.message(balanceOverflowMessage(), QStringLiteral("Ошибка"));
        confirmed = false;
    }
    // The placeholder is the last record by Code; a walk from the start
    // would cost a million comparisons on a large book.
    t.last();
    if (t.isEmpty() || t.field(u"Code").asInt() != code)
        t.locateInt(u"Code", code);
    if (confirmed) {
        moveBalance(book_, entry_.account, signedByRules(entry_.amount));
        t.edit();
        writeEntry(t);
        t.field(u"UserPoint").setInt(entry_.user);
        t.post();
        t.restoreView(saved);
        t.enableControls();
        t.last();
    } else {
        // The placeholder has no account: deleting it moves no balance.
        t.remove();
        t.restoreView(saved);
        t.last();
        t.enableControls();
    }
    scope.active = false;
    book_.InsFlag = false;
}

void JournalPage::beforeEdit(Table& t) {
    if ((rules_.editFollowsProgramGuard && book_.journalEditGuard) || book_.entryEditMode ||
        book_.InsFlag)
        return;
    {
        // Both flags go back however the dialog ends.
        FlagGuard editing(book_.entryEditMode);
        FlagGuard editMode(entry_.editMode);
        entry_.confirmed = false;
        readEntry(t);
        const int code = t.field(u"Code").asInt();
        entry_.userName = userName(entry_.user);
        const Money old = entry_.amount;
        const bool confirmed = runDialog() && entry_.confirmed;
        const Money change = signedByRules(entry_.amount - old);
        if (confirmed && entry_.amount != old && !balanceCanTake(book_, entry_.account, change)) {
            // Refused before anything is written: the record keeps its amount.
            ui_.message(balanceOverflowMessage(), QStringLiteral("Ошибка"));
        } else if (confirmed) {
            if (entry_.amount != old)
                moveBalance(book_, entry_.account, change);
            if (t.currentRow() && t.field(u"Code").asInt() != code)
                t.locateInt(u"Code", code);
            t.edit(); // entryEditMode keeps this handler out
            writeEntry(t);
            t.post();
        }
    }
    // The record is already edited and posted (or left alone): the edit
    // that brought us here must not go on and take typed text over it.
    throw Abort{};
}

void JournalPage::beforeDelete(Table& t) {
    if (book_.journalEditGuard || (rules_.deleteFollowsUserDelete && book_.UserDelFlag))
        return;
    const Field account = t.field(u"CountPoint");
    if (account.isNull() || account.asInt() == 0)
        return;
    const Money change = -signedByRules(t.field(u"Summ").asMoney());
    if (!balanceCanTake(book_, account.asInt(), change)) {
        // The record stays: giving its amount back would overflow the balance.
        ui_.message(balanceOverflowMessage(), QStringLiteral("Ошибка"));
        throw Abort{};
    }
    moveBalance(book_, account.asInt(), change);
}

} // namespace velmora
