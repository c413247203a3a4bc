/*
 * Builds a small book in memory and checks two widgets drawn over it, the reference page with its
 * category, subcategory and income-item grids and the accounts panel, against the captions, hints,
 * colours and menus they show. The widgets read the book's tables directly, so moving a table's
 * cursor changes what they display, and clicks, key presses and accessibility actions on them
 * change table rows. FakeUi stands in for questions and messages: its yesNo and colors lists
 * script the answers, and its asked list records each prompt in order, which the tests read back.
 */
#include "book/Book.h"
#include "books/Accounts.h"
#include "books/Categories.h"
#include "books/IncomeItems.h"
#include "books/ListImport.h"
#include "books/ui/AccountsPanel.h"
#include "books/ui/BookGrid.h"
#include "books/ui/ReferencePage.h"
#include "store/ui/DbNavigator.h"
#include "support/FakeUi.h"
#include "support/TestSupport.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

// Group box titles in the order findChildren returns them, compared as one list by the page test.
QStringList titles(const QWidget& page) {
    QStringList out;
    for (const QGroupBox* g : page.findChildren<QGroupBox*>())
        out << g->title();
    return out;
}

// The horizontal header text of a grid column as its model reports it.
QString header(const TableGrid* grid, int column) {
    return grid->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

// A small book: two categories (one coloured), subcategories, income items,
// a user with three accounts (one default, one inactive).
class BooksPagesTest : public ::testing::Test {
protected:
    // The first category takes its colour from ui.colors, the first account is made the default
    // and the last one inactive, and the cursors end on the first rows.
    BooksPagesTest() {
        useRussianLocale();
        for (const char* name : {"Продукты", "Дом", "Транспорт"}) {
            book.tbCat.insert();
            book.tbCat.edit();
            book.tbCat.field(u"Name").setText(QString::fromUtf8(name));
            book.tbCat.post();
        }
        book.tbCat.first();
        ui.colors = {0x0080FF}; // orange: red 0xFF, green 0x80, blue 0
        categories.chooseColor();
        for (const char* name : {"Хлеб", "Молоко"}) {
            book.tbUnCat.insert();
            book.tbUnCat.edit();
            book.tbUnCat.field(u"Name").setText(QString::fromUtf8(name));
            book.tbUnCat.post();
        }
        for (const char* name : {"Зарплата", "Подарки"}) {
            book.tbInData.insert();
            book.tbInData.edit();
            book.tbInData.field(u"Name").setText(QString::fromUtf8(name));
            book.tbInData.post();
        }
        book.tbUsers.setFiltered(false);
        book.tbUsers.insert();
        book.tbUsers.edit();
        book.tbUsers.field(u"Name").setText(QStringLiteral("Иван"));
        book.tbUsers.post();
        book.tbCounts.setFilter(QStringLiteral("user=1"));
        struct A {
            const char* name;
            const char* unit;
            const char* sum;
        };
        for (const A& a : {A{"Кошелек", "руб", "1500,5"}, A{"Карта", "руб", "23000"},
                           A{"Доллары", "USD", "120"}}) {
            book.tbCounts.insert();
            book.tbCounts.edit();
            book.tbCounts.field(u"Name").setText(QString::fromUtf8(a.name));
            book.tbCounts.field(u"Long").setText(QString::fromUtf8(a.unit));
            book.tbCounts.field(u"Sum").setMoney(*Money::parse(QString::fromUtf8(a.sum)));
            book.tbCounts.post();
        }
        book.tbCounts.first();
        accounts.setDefault(true);
        book.tbCounts.last();
        accounts.setInactive(true);
        book.tbCounts.first();
        // Clearing asked lets each test read only the prompts its own steps raise.
        ui.asked.clear();
    }

    ProgramFolder folder;
    Book book{folder.path()};
    FakeUi ui;
    Categories categories{book, ui};
    IncomeItems items{book, ui};
    Accounts accounts{book, ui};
    ListImport import{book, ui, categories};
};

TEST_F(BooksPagesTest, ReferencePageReadsAsTheBookDescribesIt) {
    ReferencePage page(book, ui, categories, items, import);
    page.resize(900, 600);
    EXPECT_EQ(titles(page), (QStringList{QStringLiteral("Категории расходов: "),
                                         QStringLiteral("Подкатегории расходов: "),
                                         QStringLiteral("Источники доходов: ")}));
    EXPECT_EQ(header(page.categoryGrid(), 0), QStringLiteral("№"));
    EXPECT_EQ(header(page.categoryGrid(), 1), QStringLiteral("Наименование"));
    EXPECT_EQ(page.subcategoryGrid()->model()->columnCount(), 1);
    EXPECT_EQ(header(page.itemGrid(), 1), QStringLiteral("Наименование"));
    EXPECT_EQ(page.categoryGrid()->objectName(), QStringLiteral("grdCat"));

    // Every navigator carries the eight hints; every button has a name.
    const auto navs = page.findChildren<DbNavigator*>();
    // One navigator per grid, each carrying the Post hint.
    ASSERT_EQ(navs.size(), 3);
    for (const DbNavigator* nav : navs)
        EXPECT_EQ(nav->button(DbNavigator::Post)->toolTip(),
                  QStringLiteral("Закончить редактировать"));
    QStringList hints;
    for (const QToolButton* b : page.findChildren<QToolButton*>()) {
        EXPECT_FALSE(b->accessibleName().isEmpty()) << b->text().toStdString();
        hints << b->toolTip();
    }
    // Three of each hint: one per navigator.
    EXPECT_EQ(hints.count(QStringLiteral("Обновить")), 3);
    EXPECT_EQ(hints.count(QStringLiteral("Поиск")), 3);
    EXPECT_EQ(hints.count(QStringLiteral("Справка по данному разделу")), 3);

    // The swatch: its hint in two parts, its colour the current category's.
    QPushButton* swatch = page.categorySwatch();
    EXPECT_EQ(swatch->text(), QStringLiteral("Цвет"));
    EXPECT_EQ(swatch->toolTip(), QStringLiteral("Цвет категории"));
    EXPECT_EQ(swatch->statusTip(),
              QStringLiteral("Цвет, который будет отображаться в списке расходов"));
    EXPECT_EQ(page.itemSwatch()->toolTip(), QStringLiteral("Цвет данного элемента"));
    book.tbCat.first();
    // storedColor follows the category under the cursor: the coloured first one, then the
    // uncoloured last one, which reads as 0xFFFFFF.
    EXPECT_EQ(swatch->property("storedColor").toInt(), 0x0080FF);
    book.tbCat.last();
    EXPECT_EQ(swatch->property("storedColor").toInt(), 0xFFFFFF);

    // A coloured category row: its colour behind black text; others plain.
    const QAbstractItemModel* m = page.categoryGrid()->model();
    // The stored value 0x0080FF holds red in its low byte, so the row paints as QColor(0xFF, 0x80,
    // 0x00).
    EXPECT_EQ(m->data(m->index(0, 1), Qt::BackgroundRole).value<QColor>(),
              QColor(0xFF, 0x80, 0x00));
    EXPECT_EQ(m->data(m->index(0, 1), Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    EXPECT_FALSE(m->data(m->index(1, 1), Qt::BackgroundRole).isValid());

    // The import is reachable from the categories grid's menu.
    const auto actions = page.importMenu()->actions();
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Импорт всего"));
    // The scripted No answers the import's question; only its caption is checked.
    ui.yesNo = {false};
    actions[0]->trigger();
    EXPECT_EQ(ui.asked.back().caption, QStringLiteral("Импорт справочников"));

    page.show();
    page.grab().save(QStringLiteral("/tmp/velmora-reference-page.png"));
}

// The "<не указано>" subcategory refuses both editing and deletion with a message and leaves the
// table browsing, while an ordinary subcategory edits through the grid's line editor into tbUnCat.
TEST_F(BooksPagesTest, UnspecifiedSubcategoryOpensNoEditor) {
    ReferencePage page(book, ui, categories, items, import);
    page.show();
    book.tbCat.first();
    BookGrid* grid = page.subcategoryGrid();
    // Three rows for the first category: "<не указано>" and the two added in the fixture.
    ASSERT_EQ(grid->model()->rowCount(), 3);
    // The list is ordered by code: "<не указано>" first.
    const QModelIndex unspecified = grid->model()->index(0, 0);
    ASSERT_EQ(unspecified.data().toString(), QStringLiteral("<не указано>"));
    grid->setCurrentIndex(unspecified);
    grid->edit(unspecified);
    EXPECT_EQ(grid->findChild<QLineEdit*>(), nullptr) << "no editor opened";
    EXPECT_EQ(ui.messages(),
              QStringList{QStringLiteral("Данную подкатегорию нельзя редактировать!")});
    EXPECT_EQ(book.tbUnCat.state(), Table::State::Browse);

    // Row 1 is the first added subcategory; after Return its new name is found on the record with
    // code 4.
    const QModelIndex bread = grid->model()->index(1, 0);
    grid->setCurrentIndex(bread);
    grid->edit(bread);
    QLineEdit* editor = grid->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(ui.messages().size(), 1);
    editor->setText(QStringLiteral("Хлеб белый"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the view commits the editor from a queued call
    ASSERT_TRUE(book.tbUnCat.locateInt(u"Code", 4));
    EXPECT_EQ(book.tbUnCat.field(u"Name").asText(), QStringLiteral("Хлеб белый"));

    // The navigator's delete asks "Удалить запись?" first; the protection then refuses.
    auto* nav = page.findChild<DbNavigator*>(QStringLiteral("dbnUnCat"));
    ASSERT_NE(nav, nullptr);
    grid->setCurrentIndex(unspecified);
    // Yes to the delete question, so the refusal comes from the protection, not from the answer.
    ui.yesNo = {true};
    nav->button(DbNavigator::Delete)->click();
    // The confirmation is the second-to-last prompt and the refusal the last.
    EXPECT_EQ(ui.asked.at(ui.asked.size() - 2).text, QStringLiteral("Удалить запись?"));
    EXPECT_EQ(ui.messages().back(), QStringLiteral("Данную подкатегорию нельзя удалить!"));
    EXPECT_EQ(grid->model()->rowCount(), 3);
}

// The panel's captions, row styles, check boxes, rate edit, sort menu and user total, each read
// from or written to the current tbCounts row.
TEST_F(BooksPagesTest, AccountsPanelReadsAsTheBookDescribesIt) {
    AccountsPanel panel(book, ui, accounts);
    panel.resize(520, 420);
    EXPECT_EQ(panel.title(), QStringLiteral("Счета пользователя: "));
    const TableGrid* grid = panel.grid();
    EXPECT_EQ(grid->objectName(), QStringLiteral("grdCounts"));
    EXPECT_EQ(header(grid, 0), QStringLiteral("Название"));
    EXPECT_EQ(header(grid, 1), QStringLiteral("Ед.изм."));
    EXPECT_EQ(header(grid, 2), QStringLiteral("Остаток"));
    const QAbstractItemModel* m = grid->model();
    // Default account bold, inactive account silver, the others plain.
    EXPECT_TRUE(m->data(m->index(0, 0), Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(m->data(m->index(1, 0), Qt::FontRole).isValid());
    EXPECT_EQ(m->data(m->index(2, 0), Qt::ForegroundRole).value<QColor>(), QColor(192, 192, 192));
    // Balances are right-aligned.
    EXPECT_TRUE(m->data(m->index(0, 2), Qt::TextAlignmentRole).toInt() & Qt::AlignRight);

    EXPECT_EQ(panel.inactiveBox()->text(), QStringLiteral("Не активен"));
    EXPECT_EQ(panel.inactiveBox()->toolTip(),
              QStringLiteral("Не показывать при добавлении доходов/расходов"));
    EXPECT_EQ(panel.rateEdit()->toolTip(),
              QStringLiteral("Сколько единиц базовой валюты стоит данная валюта"));
    EXPECT_TRUE(
        panel.rateEdit()->statusTip().endsWith(QStringLiteral("Для собственной валюты курс = 1")));

    // The check boxes follow the current account and change it.
    book.tbCounts.first();
    EXPECT_TRUE(panel.defaultBox()->isChecked());
    // setRecNo(2) moves to Карта; clicking its default box sets Main on it and clears it on
    // Кошелек.
    book.tbCounts.setRecNo(2);
    EXPECT_FALSE(panel.defaultBox()->isChecked());
    panel.defaultBox()->click();
    EXPECT_TRUE(book.tbCounts.field(u"Main").asBool());
    EXPECT_EQ(book.tbCounts.field(u"Name").asText(), QStringLiteral("Карта"));
    book.tbCounts.first();
    EXPECT_FALSE(panel.defaultBox()->isChecked()) << "one default per user";
    book.tbCounts.last();
    EXPECT_TRUE(panel.inactiveBox()->isChecked());
    // Unchecking inactive on the last account writes 0 into _a.
    panel.inactiveBox()->click();
    EXPECT_EQ(book.tbCounts.field(u"_a").asInt(), 0);

    // The rate edit writes Kurs.
    panel.rateEdit()->setText(QStringLiteral("28,5"));
    emit panel.rateEdit()->editingFinished();
    EXPECT_EQ(book.tbCounts.field(u"Kurs").asMoney(), *Money::parse(u"28.5"));

    // The sort menu.
    const auto menus = panel.contextMenu()->actions();
    ASSERT_EQ(menus.size(), 1);
    EXPECT_EQ(menus[0]->text(), QStringLiteral("Сортировка"));
    QStringList items;
    for (const QAction* a : menus[0]->menu()->actions())
        items << a->text();
    EXPECT_EQ(items,
              (QStringList{QStringLiteral("Название"), QStringLiteral("Ед.изм."),
                           QStringLiteral("Остаток (возр.)"), QStringLiteral("Остаток (по убыв.)"),
                           QStringLiteral("По порядку")}));
    // The fourth action sorts by balance descending, putting Карта with 23000 first.
    menus[0]->menu()->actions()[3]->trigger();
    EXPECT_EQ(m->data(m->index(0, 0)).toString(), QStringLiteral("Карта"));

    // The sum over the user's accounts, on request: 1500.5 + 23000 + 120 * 28.5.
    panel.showUserTotal();
    // 120 * 28.5 = 3420, so the total 1500.5 + 23000 + 3420 = 27920.5 is shown with two decimals
    // and a comma.
    EXPECT_EQ(panel.totalEdit()->text(), QStringLiteral("27920,50"));
    panel.clearUserTotal();
    EXPECT_TRUE(panel.totalEdit()->text().isEmpty());

    panel.show();
    panel.grab().save(QStringLiteral("/tmp/velmora-accounts-panel.png"));
}

// A screen reader's "Toggle" changes the account as a click does; moving
// through the accounts only shows their state.
TEST_F(BooksPagesTest, AccountBoxesToggledThroughAccessibilityChangeTheAccount) {
    AccountsPanel panel(book, ui, accounts);
    auto toggle = [](QWidget* w) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        // The check box must expose an action interface, or the toggle could not reach it.
        ASSERT_TRUE(a && a->actionInterface());
        a->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    };
    // Locating by code moves the cursor, so each call also changes the current account.
    auto mainOf = [this](int code) {
        EXPECT_TRUE(book.tbCounts.locateInt(u"Code", code));
        return book.tbCounts.field(u"Main").asBool();
    };
    // From Карта, toggling the default box takes the default away from code 1.
    book.tbCounts.setRecNo(2);
    toggle(panel.defaultBox());
    EXPECT_TRUE(book.tbCounts.field(u"Main").asBool());
    EXPECT_EQ(book.tbCounts.field(u"Name").asText(), QStringLiteral("Карта"));
    EXPECT_FALSE(mainOf(1)) << "one default per user";
    book.tbCounts.last();
    EXPECT_TRUE(panel.inactiveBox()->isChecked());
    toggle(panel.inactiveBox());
    EXPECT_EQ(book.tbCounts.field(u"_a").asInt(), 0);
    // A second toggle sets _a back to 1: each toggle flips the stored value.
    toggle(panel.inactiveBox());
    EXPECT_EQ(book.tbCounts.field(u"_a").asInt(), 1);
    // Walking the accounts sets the boxes without touching any account.
    for (book.tbCounts.first(); !book.tbCounts.eof(); book.tbCounts.next()) {
    }
    // After the walk only code 2 holds the default set by the toggle: showing each account's state
    // wrote nothing back.
    EXPECT_FALSE(mainOf(1));
    EXPECT_TRUE(mainOf(2));
    EXPECT_FALSE(mainOf(3));
}

} // namespace
} // namespace velmora::test
