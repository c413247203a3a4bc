#pragma once

#include "book/InstalledHandlers.h"

#include <QString>

namespace velmora {

class Book;
class Ui;

// The monthly reminders (tbShow) of the options page: new ones are active
// and due from the first day, "Активно" reads and takes "Да"/"Нет", and
// "Показать в этом месяце" lets one be shown again.
class Reminders {
public:
    Reminders(Book& book, Ui& ui);
    Reminders(const Reminders&) = delete;
    Reminders& operator=(const Reminders&) = delete;

    void add();           // navigator insert
    void deleteCurrent(); // navigator delete: "Удалить запись?"
    void showThisMonth(); // "Показать в этом месяце"
    void refresh();       // "<->"
    void search();        // "Поиск"
    // A click on a title of grdShow: "Активно", "Сообщение", "День месяца".
    void order(int column);

private:
    Book& book_;
    Ui& ui_;
    InstalledHandlers handlers_;
};

} // namespace velmora
