/*
 * Builds the page "Справочники": expense categories and subcategories side by side, with income
 * sources below them. Each group has a BookGrid over a TableModel of one book table, plus a
 * navigator, refresh, search and help buttons. The categories and income groups also get a colour
 * swatch. Every button and title click goes through run, so an Abort is dropped and a TableError
 * is shown to the user. The subsystems' swatchChanged callbacks repaint the swatches. The row
 * stylers ask the subsystems for each row's colour, and KeepRowColors keeps that colour visible on
 * the selected row.
 */
#include "books/ui/ReferencePage.h"

#include "book/Book.h"
#include "book/Ui.h"
#include "books/Categories.h"
#include "books/IncomeItems.h"
#include "books/ListImport.h"
#include "books/ui/BookGrid.h"
#include "store/ui/DbNavigator.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

const QString catHint =
    QStringLiteral("Цвет категории|Цвет, который будет отображаться в списке расходов");
const QString itemHint =
    QStringLiteral("Цвет данного элемента|Цвет, который будет отображаться в списке доходов");

// A coloured row: its colour behind black text.
TableModel::Styler colorStyler(std::function<std::optional<int>(size_t)> rowColor) {
    // A row for which rowColor gives nothing returns nullopt and keeps the grid's normal look.
    return [rowColor = std::move(rowColor)](size_t row, int,
                                            int) -> std::optional<TableModel::RowStyle> {
        const std::optional<int> color = rowColor(row);
        if (!color)
            return std::nullopt;
        TableModel::RowStyle style;
        style.background = colorFromBgr(*color);
        style.foreground = QColor(Qt::black);
        return style;
    };
}

QGroupBox* group(const QString& title, QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    // Titles end with ": "; trimming drops the trailing space but keeps the colon.
    box->setAccessibleName(title.trimmed());
    return box;
}

} // namespace

ReferencePage::ReferencePage(Book& book, Ui& ui, Categories& categories, IncomeItems& items,
                             ListImport& import, QWidget* parent)
    : QWidget(parent), book_(book), ui_(ui), categories_(categories), items_(items),
      import_(import) {
    setObjectName(QStringLiteral("tsSprv"));
    setAccessibleName(QStringLiteral("Справочники"));
    auto* top = new QHBoxLayout;
    top->addWidget(buildCategories(), 1);
    top->addWidget(buildSubcategories(), 1);
    auto* layout = new QVBoxLayout(this);
    // The top pair of lists gets three parts of the height and the income list two; the two top
    // lists share the width equally.
    layout->addLayout(top, 3);
    layout->addWidget(buildItems(), 2);
    // These callbacks capture this; the destructor resets them, because the subsystems live in
    // BooksModule and can outlive the page.
    categories_.swatchChanged = [this](int c) { setSwatchColor(catSwatch_, c); };
    items_.swatchChanged = [this](int c) { setSwatchColor(itemSwatch_, c); };
    // Paints the swatches once with the current colours, since the callbacks react only to later
    // changes.
    setSwatchColor(catSwatch_, categories_.swatchColor());
    setSwatchColor(itemSwatch_, items_.swatchColor());
}

ReferencePage::~ReferencePage() {
    categories_.swatchChanged = nullptr;
    items_.swatchChanged = nullptr;
}

// An Abort ends the command without a message; a TableError is reported with the title "Ошибка".
// Any other exception passes on to the caller.
void ReferencePage::run(const std::function<void()>& command) {
    try {
        command();
    } catch (const Abort&) {
    } catch (const TableError& e) {
        RunMsg(ui_, e.message(), QStringLiteral("Ошибка"));
    }
}

QGroupBox* ReferencePage::buildCategories() {
    QGroupBox* box = group(QStringLiteral("Категории расходов: "), this);
    catModel_ = new TableModel(book_.tbCat,
                               {{QStringLiteral("Code"), QStringLiteral("№"), true},
                                {QStringLiteral("Name"), QStringLiteral("Наименование")}},
                               this);
    // The row colours come from Categories, so they follow whatever colour it reports for each
    // row.
    catModel_->setStyler(colorStyler([this](size_t row) { return categories_.rowColor(row); }));
    grdCat_ = new BookGrid(catModel_, BookGrid::Highlight::KeepRowColors, box);
    grdCat_->setObjectName(QStringLiteral("grdCat"));
    grdCat_->setAccessibleName(QStringLiteral("Категории расходов"));
    grdCat_->setColumnWidths({50});
    connect(grdCat_, &TableGrid::titleClicked, this, [this](int column) {
        run([&] {
            // A click on column 0 ("№") orders by Code; a click on any other column orders by
            // Name.
            categories_.orderCategories(column == 0 ? QStringLiteral("Code")
                                                    : QStringLiteral("Name"));
        });
    });

    // The import has no other place in the window: it sits in this grid's menu.
    pumImportSp_ = new QMenu(grdCat_);
    pumImportSp_->setObjectName(QStringLiteral("pumImportSp"));
    QAction* mnImportSp = pumImportSp_->addAction(QStringLiteral("Импорт всего"));
    mnImportSp->setObjectName(QStringLiteral("mnImportSp"));
    connect(mnImportSp, &QAction::triggered, this,
            [this] { run([this] { import_.importAll(); }); });
    grdCat_->setContextMenuPolicy(Qt::CustomContextMenu);
    // This signal reports the position in viewport coordinates, so it is mapped from the viewport
    // and not from the grid.
    connect(grdCat_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        pumImportSp_->popup(grdCat_->viewport()->mapToGlobal(pos));
    });

    auto* nav = new DbNavigator(book_.tbCat, &ui_, box);
    nav->setObjectName(QStringLiteral("dbnCat"));
    nav->setConfirmDelete(false); // the delete asks its own question
    // The navigator keeps its natural width, and the stretch in the tool row takes the rest.
    nav->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto* refresh = makeRefreshButton(box);
    auto* search = makeSearchButton(box);
    auto* help = makeHelpButton(box);
    catSwatch_ = makeSwatch(catHint, box);
    catSwatch_->setObjectName(QStringLiteral("pCatColor"));
    connect(refresh, &QToolButton::clicked, this,
            [this] { run([this] { categories_.refreshCategories(); }); });
    connect(search, &QToolButton::clicked, this,
            [this] { run([this] { categories_.searchCategory(); }); });
    connect(help, &QToolButton::clicked, this, [this] { emit helpRequested(5); });
    connect(catSwatch_, &QPushButton::clicked, this,
            [this] { run([this] { categories_.chooseColor(); }); });

    // The swatch goes at the right end of the tool row.
    layOutList(box, {nav, refresh, search, help}, catSwatch_, grdCat_);
    return box;
}

QGroupBox* ReferencePage::buildSubcategories() {
    QGroupBox* box = group(QStringLiteral("Подкатегории расходов: "), this);
    subModel_ = new TableModel(book_.tbUnCat,
                               {{QStringLiteral("Name"), QStringLiteral("Наименование")}}, this);
    // No styler and Default highlight: subcategories have no colours of their own.
    grdUnCat_ = new BookGrid(subModel_, BookGrid::Highlight::Default, box);
    grdUnCat_->setObjectName(QStringLiteral("grdUnCat"));
    grdUnCat_->setAccessibleName(QStringLiteral("Подкатегории расходов"));
    // With a single column, any header click orders by Name.
    connect(grdUnCat_, &TableGrid::titleClicked, this, [this](int) {
        run([this] { categories_.orderSubcategories(QStringLiteral("Name")); });
    });

    auto* nav = new DbNavigator(book_.tbUnCat, &ui_, box);
    nav->setObjectName(QStringLiteral("dbnUnCat"));
    nav->setConfirmDelete(true); // "Удалить запись?"
    nav->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto* refresh = makeRefreshButton(box);
    auto* search = makeSearchButton(box);
    auto* help = makeHelpButton(box);
    connect(refresh, &QToolButton::clicked, this,
            [this] { run([this] { categories_.refreshSubcategories(); }); });
    connect(search, &QToolButton::clicked, this,
            [this] { run([this] { categories_.searchSubcategory(); }); });
    connect(help, &QToolButton::clicked, this, [this] { emit helpRequested(5); });

    layOutList(box, {nav, refresh, search, help}, nullptr, grdUnCat_);
    return box;
}

QGroupBox* ReferencePage::buildItems() {
    QGroupBox* box = group(QStringLiteral("Источники доходов: "), this);
    itemModel_ = new TableModel(book_.tbInData,
                                {{QStringLiteral("Code"), QStringLiteral("№"), true},
                                 {QStringLiteral("Name"), QStringLiteral("Наименование")}},
                                this);
    itemModel_->setStyler(colorStyler([this](size_t row) { return items_.rowColor(row); }));
    // Set up like the category grid: income sources keep their own row colours when selected.
    grdInData_ = new BookGrid(itemModel_, BookGrid::Highlight::KeepRowColors, box);
    grdInData_->setObjectName(QStringLiteral("grdInData"));
    grdInData_->setAccessibleName(QStringLiteral("Источники доходов"));
    grdInData_->setColumnWidths({50});
    connect(grdInData_, &TableGrid::titleClicked, this, [this](int column) {
        run([&] { items_.order(column == 0 ? QStringLiteral("Code") : QStringLiteral("Name")); });
    });

    auto* nav = new DbNavigator(book_.tbInData, &ui_, box);
    nav->setObjectName(QStringLiteral("dbnInData"));
    nav->setConfirmDelete(false); // the delete asks its own question
    nav->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto* refresh = makeRefreshButton(box);
    auto* search = makeSearchButton(box);
    auto* help = makeHelpButton(box);
    itemSwatch_ = makeSwatch(itemHint, box);
    itemSwatch_->setObjectName(QStringLiteral("pInColor"));
    connect(refresh, &QToolButton::clicked, this, [this] { run([this] { items_.refresh(); }); });
    connect(search, &QToolButton::clicked, this, [this] { run([this] { items_.search(); }); });
    connect(help, &QToolButton::clicked, this, [this] { emit helpRequested(5); });
    connect(itemSwatch_, &QPushButton::clicked, this,
            [this] { run([this] { items_.chooseColor(); }); });

    // Like the categories group, the swatch sits at the right end of the tool row.
    layOutList(box, {nav, refresh, search, help}, itemSwatch_, grdInData_);
    return box;
}

} // namespace velmora
