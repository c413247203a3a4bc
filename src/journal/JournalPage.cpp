#include "journal/JournalPage.h"

#include "book/Book.h"
#include "book/Ui.h"
#include "journal/JournalExport.h"
#include "journal/JournalFilter.h"
#include "journal/MonthTotal.h"

#include <utility>

namespace velmora {

JournalPage::JournalPage(Book& book, Ui& ui, EntryDialogs& dialogs, Table& journal)
    : book_(book), ui_(ui), dialogs_(dialogs), journal_(journal) {
    const QDate today = book.today();
    month = today.month();
    year = today.year();
}

void JournalPage::installHandlers(Table::Handler afterInsert, Table::Handler beforeEdit,
                                  Table::Handler beforeDelete) {
    savedAfterInsert_ = std::exchange(journal_.afterInsert, std::move(afterInsert));
    savedBeforeEdit_ = std::exchange(journal_.beforeEdit, std::move(beforeEdit));
    savedBeforeDelete_ = std::exchange(journal_.beforeDelete, std::move(beforeDelete));
}

void JournalPage::restoreHandlers() {
    journal_.afterInsert = std::move(savedAfterInsert_);
    journal_.beforeEdit = std::move(savedBeforeEdit_);
    journal_.beforeDelete = std::move(savedBeforeDelete_);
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

void JournalPage::addWithPlaceholder(const std::function<bool()>& runDialog,
                                     const std::function<void()>& applyBalance,
                                     const std::function<void(Table&)>& fill) {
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

    x_.confirmed = false;
    x_.editMode = false;
    book_.entryEditMode = false;
    x_.user = chosenUser;
    x_.userName = userName(chosenUser);

    const bool confirmed = runDialog() && x_.confirmed;
    // The placeholder is the last record by Code; a walk from the start
    // would cost a million comparisons on a large book.
    t.last();
    if (t.isEmpty() || t.field(u"Code").asInt() != code)
        t.locateInt(u"Code", code);
    if (confirmed) {
        applyBalance();
        t.edit();
        fill(t);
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

} // namespace velmora
