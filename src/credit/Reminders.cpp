/*
 * Sets up tbShow for the options page. An afterInsert handler gives a typed-in reminder its code
 * and defaults, and text handlers show and read the Active flag as words. The commands below act
 * on the current record of tbShow.
 */
#include "credit/Reminders.h"

#include "book/Book.h"
#include "book/Ui.h"
#include "books/ListCommands.h"
#include "store/CodeAllocation.h"

namespace velmora {

Reminders::Reminders(Book& book, Ui& ui) : book_(book), ui_(ui) {
    Table& t = book_.tbShow;
    handlers_.install(t.afterInsert, [this](Table& table) {
        if (book_.InsFlag)
            return;
        allocateCode(table, book_.InsFlag, {false, [](Table& r) {
                                                r.field(u"Active").setBool(true);
                                                r.field(u"Seen").setBool(false);
                                                // -1 matches no month, so the reminder counts as not
                                                // yet shown this month and is due once its day
                                                // comes.
                                                r.field(u"LastMonth").setInt(-1);
                                                r.field(u"DayOfMonth").setInt(1);
                                            }});
        table.last();
    });
    // An empty flag reads as not active.
    t.setOnGetText(u"Active", [](Table& table, std::optional<size_t> row) {
        const int f = table.fieldIndex(u"Active");
        // With a row, the grid's physical row is read; without one, the current record is read.
        const bool on = row ? table.boolAt(*row, f) : table.field(f).asBool();
        return on ? QStringLiteral("Да") : QStringLiteral("Нет");
    });
    // "Да" and "Нет" are the only words the column takes; anything else
    // leaves the value as it was.
    t.setOnSetText(u"Active", [](Field f, const QString& text) {
        // The word is trimmed and compared without case, so " да " turns the flag on.
        const QString word = text.trimmed();
        if (word.compare(QStringLiteral("Да"), Qt::CaseInsensitive) == 0)
            f.setBool(true);
        else if (word.compare(QStringLiteral("Нет"), Qt::CaseInsensitive) == 0)
            f.setBool(false);
    });
}

void Reminders::add() {
    book_.tbShow.insert();
}

void Reminders::deleteCurrent() {
    Table& t = book_.tbShow;
    if (!hasCurrent(t))
        return;
    if (ui_.askYesNo(QStringLiteral("Удалить запись?"), QStringLiteral("Удаление")))
        t.remove();
}

void Reminders::showThisMonth() {
    Table& t = book_.tbShow;
    if (!hasCurrent(t))
        return;
    t.edit();
    // Clearing LastMonth and setting Active makes the start-up check show the reminder again once
    // its DayOfMonth is reached.
    t.field(u"LastMonth").setInt(-1);
    t.field(u"Active").setBool(true);
    t.post();
}

void Reminders::refresh() {
    refreshList(book_, book_.tbShow);
}

void Reminders::search() {
    const std::optional<QString> text =
        ui_.input(QStringLiteral("Поиск"), QStringLiteral("Поиск сообщения:"));
    // A cancelled or empty search moves nothing.
    if (text && !text->isEmpty())
        book_.tbShow.locate(u"Message", *text);
}

void Reminders::order(int column) {
    static const char* const fields[] = {"Active", "Message", "DayOfMonth"};
    if (column >= 0 && column < 3)
        orderList(ui_, book_.tbShow, QString::fromLatin1(fields[column]));
}

} // namespace velmora
