/*
 * Runs the start-up notices. Due reminders of tbShow are shown and stamped with the month. Then
 * tbCredit and tbIC are scanned for a passed date, and each gives one message, with the credit
 * page brought up at most once. The filters are changed for the scans, and the views are restored
 * afterwards.
 */
#include "credit/ShowInfo.h"

#include "book/Book.h"
#include "book/Ui.h"
#include "credit/MonthRule.h"

#include <optional>
#include <vector>

namespace velmora {

namespace {

const QString caption = QStringLiteral("Напоминание");

void showDueReminders(Book& book, Ui& ui, const QDate& today) {
    Table& t = book.tbShow;
    const Table::ViewState view = t.saveView();
    t.setFilter(QStringLiteral("Active=true"));
    t.setFiltered(true);
    // The due ones are collected first: marking one must not disturb the walk.
    std::vector<size_t> due;
    const int dayField = t.fieldIndex(u"DayOfMonth");
    const int lastField = t.fieldIndex(u"LastMonth");
    for (int pos = 0; pos < t.recordCount(); ++pos) {
        const size_t row = t.rowAtPos(pos);
        // Only the month number is stored: LastMonth 3 with today in March counts as shown.
        const bool shownThisMonth = !t.isNullAt(row, lastField) && t.intAt(row, lastField) == today.month();
        // DayOfMonth 10, today 12 March and LastMonth 2 make the reminder due; it is then stamped
        // 3.
        if (today.day() >= t.intAt(row, dayField) && !shownThisMonth)
            due.push_back(row);
    }
    for (size_t row : due) {
        // A row that can no longer be reached is skipped.
        if (!t.moveToRow(row))
            continue;
        t.edit();
        t.field(u"LastMonth").setInt(today.month());
        t.post();
        // The month is posted before the message is shown.
        RunMsg(ui, t.field(u"Message").asText(), caption);
    }
    t.restoreView(view);
}

// The first active obligation whose next payment or return date has passed.
std::optional<int> overdueCredit(Book& book, const QDate& today) {
    Table& t = book.tbCredit;
    // Controls stay off while the filter and cursor move, and come back only after the view is
    // restored.
    t.disableControls();
    const Table::ViewState view = t.saveView();
    t.setFilter(QStringLiteral("disabled=false"));
    t.setFiltered(true);
    std::optional<int> code;
    const int dateField = t.fieldIndex(u"DateStart");
    const int codeField = t.fieldIndex(u"Code");
    for (int pos = 0; pos < t.recordCount(); ++pos) {
        const size_t row = t.rowAtPos(pos);
        if (isOverdue(t.dateAt(row, dateField), today)) {
            code = t.intAt(row, codeField);
            break;
        }
    }
    t.restoreView(view);
    t.enableControls();
    // Afterwards the payments are filtered again, and tbCredit ends on its last record.
    book.tbCrList.setFiltered(true);
    t.first();
    t.last();
    return code;
}

bool overdueLoan(Book& book, const QDate& today) {
    Table& t = book.tbIC;
    // tbIC is read in whatever view it has; no filter is set here.
    const int dateField = t.fieldIndex(u"Date2");
    for (int pos = 0; pos < t.recordCount(); ++pos)
        if (isOverdue(t.dateAt(t.rowAtPos(pos), dateField), today))
            return true;
    return false;
}

} // namespace

void ShowInfoRun(Book& book, Ui& ui, bool allowed, const std::function<void()>& showCreditPage) {
    if (!allowed)
        return;
    const QDate today = book.today();
    showDueReminders(book, ui, today);

    bool pageShown = false;
    const auto showPage = [&] {
        // The page's own actions move the lists to their last records: once is enough.
        if (!pageShown && showCreditPage)
            showCreditPage();
        pageShown = true;
    };
    if (const std::optional<int> code = overdueCredit(book, today)) {
        RunMsg(ui, QStringLiteral("Вы просрочили выплату по кредиту/долгу!"), caption);
        showPage();
        // The overdue obligation becomes current only after the page is shown.
        book.tbCredit.locateInt(u"Code", *code);
    }
    if (overdueLoan(book, today)) {
        RunMsg(ui, QStringLiteral("Вам не вернули долг!"), caption);
        showPage();
    }
    book.tbIC.last();
}

} // namespace velmora
