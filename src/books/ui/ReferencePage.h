#pragma once

#include <QWidget>
#include <functional>

class QGroupBox;
class QMenu;
class QPushButton;

namespace velmora {

class Book;
class BookGrid;
class Categories;
class DbNavigator;
class IncomeItems;
class ListImport;
class TableModel;
class Ui;

// The page "Справочники": expense categories and their subcategories side
// by side, the income items below, each list with its navigator, refresh,
// search, help and (categories, items) colour swatch.
class ReferencePage : public QWidget {
    Q_OBJECT
public:
    ReferencePage(Book& book, Ui& ui, Categories& categories, IncomeItems& items,
                  ListImport& import, QWidget* parent = nullptr);
    ~ReferencePage() override;

    BookGrid* categoryGrid() const { return grdCat_; }
    BookGrid* subcategoryGrid() const { return grdUnCat_; }
    BookGrid* itemGrid() const { return grdInData_; }
    QPushButton* categorySwatch() const { return catSwatch_; }
    QPushButton* itemSwatch() const { return itemSwatch_; }
    // The categories grid's context menu with "Импорт всего".
    QMenu* importMenu() const { return pumImportSp_; }

signals:
    // A help button: page 5 of the help.
    void helpRequested(int page);

private:
    QGroupBox* buildCategories();
    QGroupBox* buildSubcategories();
    QGroupBox* buildItems();
    // Runs a command of the page; table errors are shown, aborts are silent.
    void run(const std::function<void()>& command);

    Book& book_;
    Ui& ui_;
    Categories& categories_;
    IncomeItems& items_;
    ListImport& import_;
    TableModel* catModel_ = nullptr;
    TableModel* subModel_ = nullptr;
    TableModel* itemModel_ = nullptr;
    BookGrid* grdCat_ = nullptr;
    BookGrid* grdUnCat_ = nullptr;
    BookGrid* grdInData_ = nullptr;
    QPushButton* catSwatch_ = nullptr;
    QPushButton* itemSwatch_ = nullptr;
    QMenu* pumImportSp_ = nullptr;
};

} // namespace velmora
