#pragma once

#include "book/InstalledHandlers.h"

#include <QString>
#include <functional>
#include <optional>

namespace velmora {

class Book;
class Table;
class Ui;

// The flat list of income items (tbInData). Deleting an item deletes its
// income records through the journal's own delete handling, which takes
// their amounts back off their accounts.
class IncomeItems {
public:
    IncomeItems(Book& book, Ui& ui);
    ~IncomeItems();
    IncomeItems(const IncomeItems&) = delete;
    IncomeItems& operator=(const IncomeItems&) = delete;

    void chooseColor();
    void search();
    void refresh();
    void order(const QString& field); // "Code" or "Name"

    int swatchColor() const { return swatch_; }
    std::function<void(int color)> swatchChanged;
    std::optional<int> rowColor(size_t row) const;
    // The swatch follows the current item (every scroll, and a load).
    void followItem();

    static const QString deleteQuestion;

private:
    void newItem(Table& t);
    void beforeDelete(Table& t);
    void setSwatch(int color);

    Book& book_;
    Ui& ui_;
    int swatch_ = 0xFFFFFF;
    int listener_ = 0;
    InstalledHandlers handlers_;
};

} // namespace velmora
