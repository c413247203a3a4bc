#pragma once

#include "book/InstalledHandlers.h"
#include "credit/RowLook.h"

#include <QString>

namespace velmora {

class Book;
class EntryDialogs;
class Ui;

// Money that users of the household lent to others (tbIC, "Список
// должников (мне должны)"): lending takes it from an account, a return puts
// it back into one, wholly or in part. The rows are typed into the grid.
class Loans {
public:
    // `entryDialogs` (the account picker) may be null when the journals are
    // not installed: nothing can be lent or returned then.
    Loans(Book& book, Ui& ui, EntryDialogs* entryDialogs);
    Loans(const Loans&) = delete;
    Loans& operator=(const Loans&) = delete;

    int chosenUser = 1; // the new loan's user until the account picker names one

    void lend();     // "<дать в долг>"
    void returned(); // "<вернули долг>"
    void refresh();  // "<->"
    // A click on a title of grdDolg (column 0..5).
    void order(int column);

    // How a row of grdDolg is drawn (a physical row of tbIC).
    RowLook rowLook(size_t row, bool selected) const;

    static const QString returnQuestion;

private:
    int firstUserCode();

    Book& book_;
    Ui& ui_;
    EntryDialogs* entryDialogs_;
    InstalledHandlers handlers_;
};

} // namespace velmora
