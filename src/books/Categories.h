#pragma once

#include "book/InstalledHandlers.h"

#include <QString>
#include <functional>
#include <optional>

namespace velmora {

class Book;
class Table;
class Ui;

// The two-level expense classification: categories (tbCat) and their
// subcategories (tbUnCat). Installs the tables' handlers and offers the
// commands of the reference-books page. Every category owns one
// subcategory "<не указано>" that the user can neither rename nor delete.
class Categories {
public:
    Categories(Book& book, Ui& ui);
    ~Categories();
    Categories(const Categories&) = delete;
    Categories& operator=(const Categories&) = delete;

    // Set by the list import: deletes of categories and subcategories then
    // ask nothing, protect nothing and cascade nothing.
    bool isAuto = false;

    // The colour command of the swatch "Цвет": the colour dialog for the
    // current category; its subcategories follow the category's colour.
    void chooseColor();
    // "Поиск" on either list.
    void searchCategory();
    void searchSubcategory();
    // "<->": the list's table is written to its file, then first and last row.
    void refreshCategories();
    void refreshSubcategories();
    // Column titles: "Code" or "Name" for categories, "Name" for subcategories.
    void orderCategories(const QString& field);
    void orderSubcategories(const QString& field);

    // The swatch's colour, 0x00BBGGRR; white when the category has none.
    int swatchColor() const { return swatch_; }
    std::function<void(int color)> swatchChanged;

    // The background of a category row (a physical row of tbCat): its
    // Color, or nothing for the default look (also while a report runs).
    std::optional<int> rowColor(size_t row) const;

    // The subcategory list follows the current category and the swatch
    // shows its colour. Runs on every scroll of the category list and when
    // its records are replaced (a load).
    void followCategory();

    // The start-up repair of missing "<не указано>" rows.
    bool repair();

    // The Code of the subcategory made by the last insert, 0 when none.
    int lastInsertedSubcategory() const { return lastSubcategory_; }

    static const QString& unspecifiedName();
    static const QString deleteCategoryQuestion;
    static const QString cannotEditMessage;
    static const QString cannotDeleteMessage;

private:
    void install();
    void newCategory(Table& cat);
    void newSubcategory(Table& sub);
    void beforeEditSubcategory(Table& sub);
    void beforeDeleteSubcategory(Table& sub);
    void beforeDeleteCategory(Table& cat);
    void setSwatch(int color);

    Book& book_;
    Ui& ui_;
    int swatch_ = 0xFFFFFF;
    int lastSubcategory_ = 0;
    int listener_ = 0;
    InstalledHandlers handlers_;
};

} // namespace velmora
