/*
 * Checks the category and subcategory handlers: each new category gets an unspecified subcategory
 * with the next free subcategory code, new subcategories take the current category and its colour,
 * the unspecified name is protected from edit and delete, and deletes cascade into the expense
 * journal without moving balances. Further tests cover colour, search, refresh, start-up repair
 * and file loading, all of which must keep the subcategory list in step with the current category.
 * The last test builds the handlers in a scope and checks the tables' behaviour once they are
 * gone. Book flags such as subcategoryGuard and journalEditGuard are checked to be cleared
 * afterwards.
 */
#include "BooksFixture.h"

#include "books/SubcategoryRepair.h"
#include "store/TableFile.h"

namespace velmora::test {
namespace {

const QString unspecified = QStringLiteral("<не указано>");

using CategoriesTest = BooksTest;

TEST_F(CategoriesTest, NewCategoryGetsItsUnspecifiedSubcategory) {
    const int food = addCategory(QStringLiteral("Продукты"));
    EXPECT_EQ(food, 1);
    // The string is code:category:name, so the first category's unspecified row has code 1 and Cat
    // 1.
    EXPECT_EQ(subcategories(), std::vector<QString>{QStringLiteral("1:1:<не указано>")});

    const int home = addCategory(QStringLiteral("Дом"));
    EXPECT_EQ(home, 2);
    EXPECT_EQ(book.tbCat.field(u"Code").asInt(), 2) << "the list stands on the new category";
    EXPECT_EQ(subcategories(), (std::vector<QString>{QStringLiteral("1:1:<не указано>"),
                                                     QStringLiteral("2:2:<не указано>")}));
    // The list shows the current category's subcategories only.
    EXPECT_EQ(book.tbUnCat.recordCount(), 1);
    EXPECT_EQ(book.tbUnCat.field(u"Cat").asInt(), 2);
    EXPECT_TRUE(ui.asked.empty());
}

TEST_F(CategoriesTest, UnspecifiedSubcategoryTakesTheNextFreeCode) {
    // Subcategory codes run over all categories; a gap from deleted
    // categories is not filled, the highest code counts.
    const int food = addCategory(QStringLiteral("Продукты"));
    addSubcategory(food, QStringLiteral("Хлеб"));
    const int extra = addSubcategory(food, QStringLiteral("Молоко"));
    EXPECT_EQ(extra, 3);
    const int home = addCategory(QStringLiteral("Дом"));
    EXPECT_EQ(subcategories().back(), QStringLiteral("4:%1:<не указано>").arg(home));
}

TEST_F(CategoriesTest, NewSubcategoryFollowsTheCurrentCategory) {
    const int food = addCategory(QStringLiteral("Продукты"));
    book.tbCat.edit();
    // The colour is set before any subcategory exists, so the new subcategory must copy it from
    // the category.
    book.tbCat.field(u"Color").setInt(0x0000FF);
    book.tbCat.post();
    addCategory(QStringLiteral("Дом"));

    const int bread = addSubcategory(food, QStringLiteral("Хлеб"));
    ASSERT_TRUE(book.tbUnCat.locateInt(u"Code", bread));
    EXPECT_EQ(book.tbUnCat.field(u"Cat").asInt(), food);
    EXPECT_EQ(book.tbUnCat.field(u"Color").asInt(), 0x0000FF);
    // After the insert the subcategory list is ordered by Code and filtered to the owning
    // category.
    EXPECT_EQ(book.tbUnCat.indexFieldNames(), QStringLiteral("Code"));
    EXPECT_EQ(book.tbUnCat.filter(), QStringLiteral("cat=%1").arg(food));
    EXPECT_TRUE(book.tbUnCat.filtered());
    // A colourless category gives colour 0.
    const int home = 2;
    const int tools = addSubcategory(home, QStringLiteral("Инструмент"));
    ASSERT_TRUE(book.tbUnCat.locateInt(u"Code", tools));
    EXPECT_FALSE(book.tbUnCat.field(u"Color").isNull());
    EXPECT_EQ(book.tbUnCat.field(u"Color").asInt(), 0);
}

TEST_F(CategoriesTest, NoSubcategoryWithoutACurrentCategory) {
    // Without any category, nothing is inserted and the handler reports code 0.
    book.tbUnCat.insert();
    EXPECT_EQ(book.tbUnCat.state(), Table::State::Browse);
    EXPECT_EQ(book.tbUnCat.totalRecordCount(), 0);
    EXPECT_EQ(categories.lastInsertedSubcategory(), 0);
}

TEST_F(CategoriesTest, UnspecifiedCannotBeRenamedOrDeleted) {
    const int food = addCategory(QStringLiteral("Продукты"));
    const int bread = addSubcategory(food, QStringLiteral("Хлеб"));
    // A user's own subcategory that carries the name is protected the same way.
    const int named = addSubcategory(food, QStringLiteral("<не указано>"));
    struct Case {
        int code;
        bool protectedRow;
    };
    // Code 1 is the first category's unspecified row; named carries the same name, and bread is an
    // ordinary row.
    for (const Case& c : {Case{1, true}, Case{named, true}, Case{bread, false}}) {
        SCOPED_TRACE(c.code);
        ui.asked.clear();
        ASSERT_TRUE(book.tbUnCat.locateInt(u"Code", c.code));
        const QString before = book.tbUnCat.field(u"Name").asText();
        // edit returns false on a protected row; cancel runs either way, so the table is back in
        // Browse before remove.
        EXPECT_EQ(book.tbUnCat.edit(), !c.protectedRow);
        book.tbUnCat.cancel();
        EXPECT_EQ(book.tbUnCat.remove(), !c.protectedRow);
        if (c.protectedRow) {
            EXPECT_EQ(ui.messages(),
                      (QStringList{QStringLiteral("Данную подкатегорию нельзя редактировать!"),
                                   QStringLiteral("Данную подкатегорию нельзя удалить!")}));
            EXPECT_EQ(ui.asked[0].caption, QStringLiteral("Информация"));
            ASSERT_TRUE(book.tbUnCat.locateInt(u"Code", c.code));
            EXPECT_EQ(book.tbUnCat.field(u"Name").asText(), before);
        } else {
            EXPECT_TRUE(ui.asked.empty());
            EXPECT_FALSE(book.tbUnCat.locateInt(u"Code", c.code));
        }
    }
    // The program's own changes pass.
    book.subcategoryGuard = true;
    ASSERT_TRUE(book.tbUnCat.locateInt(u"Code", 1));
    EXPECT_TRUE(book.tbUnCat.edit());
    book.tbUnCat.cancel();
    book.subcategoryGuard = false;
}

TEST_F(CategoriesTest, SubcategoryDeleteDetachesItsExpenses) {
    const int user = addUser(QStringLiteral("Иван"));
    const int wallet = addAccount(user, QStringLiteral("Кошелек"), "100");
    const int food = addCategory(QStringLiteral("Продукты"));
    const int bread = addSubcategory(food, QStringLiteral("Хлеб"));
    const int milk = addSubcategory(food, QStringLiteral("Молоко"));
    const int e1 = addExpense(food, bread, wallet, "10.50");
    const int e2 = addExpense(food, milk, wallet, "5");
    const int e3 = addExpense(food, bread, wallet, "2.25");
    book.tbRash.setFilter(QStringLiteral("UserPoint=%1").arg(user));
    book.tbRash.setFiltered(true);
    installJournals();

    // bread is located among the listed subcategories of the current category, which is the one
    // just added.
    ASSERT_TRUE(book.tbUnCat.locateInt(u"Code", bread));
    ASSERT_TRUE(book.tbUnCat.remove());

    // Only bread's expenses lose their subcategory (set to 0); they keep their category and sum,
    // and the wallet balance stays at 100.
    EXPECT_EQ(column(book.tbRash, "UnCatPoint"),
              (std::map<int, int>{{e1, 0}, {e2, milk}, {e3, 0}}));
    EXPECT_EQ(column(book.tbRash, "CatPont"),
              (std::map<int, int>{{e1, food}, {e2, food}, {e3, food}}));
    EXPECT_EQ(book.tbRash.totalRecordCount(), 3);
    ASSERT_TRUE(book.tbRash.locateInt(u"Code", e1));
    EXPECT_EQ(book.tbRash.field(u"Summ").asMoney(), money("10.50"));
    EXPECT_EQ(book.tbRash.field(u"_uncat").asText(), QString());
    EXPECT_EQ(balance(wallet), money("100"));
    EXPECT_EQ(book.tbRash.filter(), QStringLiteral("UserPoint=%1").arg(user));
    EXPECT_TRUE(book.tbRash.filtered());
    EXPECT_FALSE(book.journalEditGuard);
    EXPECT_FALSE(book.tbUnCat.locateInt(u"Code", bread));
}

TEST_F(CategoriesTest, CategoryDeleteAsksAndCascadesWithoutMovingBalances) {
    const int user = addUser(QStringLiteral("Иван"));
    const int wallet = addAccount(user, QStringLiteral("Кошелек"), "100");
    const int card = addAccount(user, QStringLiteral("Карта"), "50");
    const int food = addCategory(QStringLiteral("Продукты"));
    const int bread = addSubcategory(food, QStringLiteral("Хлеб"));
    const int home = addCategory(QStringLiteral("Дом"));
    // Subcategory codes so far: 1 for the first category's unspecified row, 2 for bread, 3 for the
    // second category's unspecified row.
    const int homeSub = 3;
    const int e1 = addExpense(food, bread, wallet, "10.50");
    const int e2 = addExpense(home, homeSub, card, "7");
    const int e3 = addExpense(food, 1, card, "1");
    installJournals();

    // "No" leaves everything.
    ASSERT_TRUE(book.tbCat.locateInt(u"Code", food));
    // Answering no: one question is asked and nothing changes, not even cat.adb on disk.
    ui.yesNo = {false};
    EXPECT_FALSE(book.tbCat.remove());
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0].text, QStringLiteral("Удаление категории повлечет удаление \r\nвсей "
                                               "информации связанной с ней!\r\nПродолжить?"));
    EXPECT_EQ(ui.asked[0].caption, QStringLiteral("Предупреждение"));
    EXPECT_EQ(book.tbRash.totalRecordCount(), 3);
    EXPECT_EQ(book.tbUnCat.totalRecordCount(), 3);
    EXPECT_FALSE(QFile::exists(book.dataPath(QStringLiteral("cat.adb"))));

    ui.yesNo = {true};
    ASSERT_TRUE(book.tbCat.locateInt(u"Code", food));
    // Answering yes removes the category's expenses and subcategories without giving any amount
    // back to the accounts.
    EXPECT_TRUE(book.tbCat.remove());
    EXPECT_EQ(column(book.tbRash, "CatPont"), (std::map<int, int>{{e2, home}}));
    (void)e1;
    (void)e3;
    EXPECT_EQ(balance(wallet), money("100"));
    EXPECT_EQ(balance(card), money("50"));
    EXPECT_EQ(subcategories(), std::vector<QString>{QStringLiteral("3:%1:<не указано>").arg(home)});
    EXPECT_EQ(column(book.tbCat, "Code"), (std::map<int, int>{{home, home}}));
    EXPECT_FALSE(book.journalEditGuard);
    EXPECT_FALSE(book.subcategoryGuard);
    // cat.adb is written at once.
    Table reread(QStringLiteral("tbCat"));
    reread.addField(QStringLiteral("Code"), FieldType::Integer);
    reread.addField(QStringLiteral("Name"), FieldType::Text, 250);
    reread.addField(QStringLiteral("Color"), FieldType::Integer);
    tablefile::load(reread, book.dataPath(QStringLiteral("cat.adb")));
    EXPECT_EQ(reread.totalRecordCount(), 1);
    // The list now follows the remaining category.
    EXPECT_EQ(book.tbUnCat.filter(), QStringLiteral("cat=%1").arg(home));
}

TEST_F(CategoriesTest, CategoryDeleteWritesNothingAfterAFailedLoad) {
    addCategory(QStringLiteral("Продукты"));
    // With loadFailed set the delete still goes through, but cat.adb is not written.
    book.loadFailed = true;
    ui.yesNo = {true};
    EXPECT_TRUE(book.tbCat.remove());
    EXPECT_FALSE(QFile::exists(book.dataPath(QStringLiteral("cat.adb"))));
}

TEST_F(CategoriesTest, ColourCommandKeepsSubcategoriesInStep) {
    const int food = addCategory(QStringLiteral("Продукты"));
    const int bread = addSubcategory(food, QStringLiteral("Хлеб"));
    const int home = addCategory(QStringLiteral("Дом"));
    std::vector<int> swatches;
    categories.swatchChanged = [&](int c) { swatches.push_back(c); };

    // A colourless category, dialog cancelled: nothing changes.
    ASSERT_TRUE(book.tbCat.locateInt(u"Code", food));
    // A null category colour shows as white in the swatch.
    EXPECT_EQ(categories.swatchColor(), 0xFFFFFF);
    // A cancelled dialog on a colourless category: the category stays null and every subcategory
    // shows colour 0, code 3 being the other category's row.
    ui.colors = {std::nullopt};
    categories.chooseColor();
    EXPECT_TRUE(book.tbCat.field(u"Color").isNull());
    EXPECT_EQ(column(book.tbUnCat, "Color"), (std::map<int, int>{{1, 0}, {bread, 0}, {3, 0}}));

    // Confirmed: the category and its subcategories, not the other ones.
    ASSERT_TRUE(book.tbUnCat.locateInt(u"Code", bread));
    ui.colors = {0x00336699};
    categories.chooseColor();
    EXPECT_EQ(book.tbCat.field(u"Color").asInt(), 0x00336699);
    EXPECT_EQ(categories.swatchColor(), 0x00336699);
    EXPECT_EQ(swatches.back(), 0x00336699);
    EXPECT_EQ(column(book.tbUnCat, "Color"),
              (std::map<int, int>{{1, 0x00336699}, {bread, 0x00336699}, {3, 0}}));
    EXPECT_EQ(book.tbUnCat.field(u"Code").asInt(), bread) << "the subcategory stays current";
    EXPECT_FALSE(book.subcategoryGuard);

    // A coloured category, dialog cancelled: subcategories brought in step.
    book.subcategoryGuard = true;
    ASSERT_TRUE(book.tbUnCat.locateInt(u"Code", bread));
    book.tbUnCat.edit();
    book.tbUnCat.field(u"Color").setInt(5);
    book.tbUnCat.post();
    book.subcategoryGuard = false;
    ui.colors = {std::nullopt};
    // Cancelling on a coloured category still rewrites its subcategories to the category's colour.
    categories.chooseColor();
    EXPECT_EQ(column(book.tbUnCat, "Color")[bread], 0x00336699);

    // Moving to a colourless category shows white.
    ASSERT_TRUE(book.tbCat.locateInt(u"Code", home));
    EXPECT_EQ(categories.swatchColor(), 0xFFFFFF);
    // rowColor gives the colour of a coloured row, nullopt for a colourless one, and nullopt for
    // every row while a report is running.
    const size_t foodRow = book.tbCat.rowAtPos(0);
    EXPECT_EQ(categories.rowColor(foodRow), 0x00336699);
    EXPECT_EQ(categories.rowColor(book.tbCat.rowAtPos(1)), std::nullopt);
    book.reportRunning = true;
    EXPECT_EQ(categories.rowColor(foodRow), std::nullopt);
}

TEST_F(CategoriesTest, SearchMovesToTheFirstNameThatBegins) {
    addCategory(QStringLiteral("Продукты"));
    addCategory(QStringLiteral("Дом"));
    addCategory(QStringLiteral("продукты детям"));
    addCategory(QStringLiteral("Транспорт"));
    struct Case {
        std::optional<QString> answer;
        int expected; // the current category's code afterwards
    };
    // Codes follow add order 1 to 4; a miss, empty text or cancel leaves the category from the
    // previous case current.
    const Case cases[] = {
        {QStringLiteral("прод"), 1}, // the first in the current order, case ignored
        {QStringLiteral("ТРАН"), 4},
        {QStringLiteral("Авто"), 4}, // no match: stays
        {QString(), 4},              // empty: stays
        {std::nullopt, 4},           // cancelled: stays
        {QStringLiteral("дом"), 2},
    };
    for (const Case& c : cases) {
        ui.inputs = {c.answer};
        categories.searchCategory();
        EXPECT_EQ(book.tbCat.field(u"Code").asInt(), c.expected)
            << c.answer.value_or("<cancel>").toStdString();
    }
    EXPECT_EQ(ui.asked.back().caption, QStringLiteral("Поиск"));
    EXPECT_EQ(ui.asked.back().text, QStringLiteral("Поиск наименования категории:"));

    // Order by name: "Дом" first; the same answer now finds the lower-case row first.
    categories.orderCategories(QStringLiteral("Name"));
    EXPECT_EQ(ui.busyDepth, 0);
    book.tbCat.first();
    EXPECT_EQ(book.tbCat.field(u"Name").asText(), QStringLiteral("Дом"));
    ui.inputs = {QStringLiteral("Прод")};
    categories.searchCategory();
    EXPECT_EQ(book.tbCat.field(u"Code").asInt(), 1);

    // The subcategory search looks only among the listed subcategories.
    addSubcategory(1, QStringLiteral("Хлеб"));
    addSubcategory(2, QStringLiteral("Хозтовары"));
    ASSERT_TRUE(book.tbCat.locateInt(u"Code", 1));
    ui.inputs = {QStringLiteral("хоз")};
    categories.searchSubcategory();
    EXPECT_EQ(ui.asked.back().text, QStringLiteral("Поиск наименования подкатегории:"));
    EXPECT_EQ(book.tbUnCat.field(u"Cat").asInt(), 1);
    ui.inputs = {QStringLiteral("хл")};
    categories.searchSubcategory();
    EXPECT_EQ(book.tbUnCat.field(u"Name").asText(), QStringLiteral("Хлеб"));
}

TEST_F(CategoriesTest, RefreshWritesTheListAndEndsOnTheLastRow) {
    addCategory(QStringLiteral("Продукты"));
    addCategory(QStringLiteral("Дом"));
    book.tbCat.first();
    // Starting from the first row, refreshing the categories leaves the last one, code 2, current,
    // and writes cat.adb.
    categories.refreshCategories();
    EXPECT_TRUE(QFile::exists(book.dataPath(QStringLiteral("cat.adb"))));
    EXPECT_EQ(book.tbCat.field(u"Code").asInt(), 2);
    categories.refreshSubcategories();
    EXPECT_TRUE(QFile::exists(book.dataPath(QStringLiteral("uncat.adb"))));
}

// The start-up repair, on loaded tables (no handler has run on them).
TEST_F(CategoriesTest, RepairAddsUnspecifiedOnlyWhenMissing) {
    struct Case {
        const char* what;
        std::vector<const char*> names; // subcategories, all of category 1
        bool repaired;
    };
    // Expected outcomes: four rows are never repaired, five rows with zero or one unspecified are
    // repaired, and five rows with two unspecified are not.
    const Case cases[] = {
        {"four rows: too few to judge", {"a", "b", "c", "d"}, false},
        {"five rows, one unspecified", {"a", "<не указано>", "c", "d", "e"}, true},
        {"five rows, none unspecified", {"a", "b", "c", "d", "e"}, true},
        {"five rows, two unspecified", {"<не указано>", "b", "<не указано>", "d", "e"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        book.tbCat.emptyTable();
        book.tbUnCat.emptyTable();
        // Category columns are code, name, colour; only the first category gets a colour.
        book.tbCat.loadColumns(2, [](std::vector<Column>& cols) {
            cols[0].setI32(0, 1);
            cols[1].setText(0, QStringLiteral("Продукты"));
            cols[2].setI32(0, 0x00FF00);
            cols[0].setI32(1, 2);
            cols[1].setText(1, QStringLiteral("Дом"));
        });
        const auto& names = c.names;
        // Subcategory columns are code, category, name; every row belongs to category 1 with codes
        // 1 to n.
        book.tbUnCat.loadColumns(names.size(), [&](std::vector<Column>& cols) {
            for (size_t i = 0; i < names.size(); ++i) {
                cols[0].setI32(i, int(i) + 1);
                cols[1].setI32(i, 1);
                cols[2].setText(i, QString::fromUtf8(names[i]));
            }
        });
        book.tbUnCat.setFilter(QStringLiteral("cat=1"));
        book.tbUnCat.setFiltered(true);
        const int before = int(names.size());

        EXPECT_EQ(categories.repair(), c.repaired);
        std::vector<QString> expected;
        for (size_t i = 0; i < names.size(); ++i)
            expected.push_back(
                QStringLiteral("%1:1:%2").arg(i + 1).arg(QString::fromUtf8(names[i])));
        // A repair appends one unspecified row per category, with codes n+1 and n+2.
        if (c.repaired) {
            expected.push_back(QStringLiteral("%1:1:<не указано>").arg(before + 1));
            expected.push_back(QStringLiteral("%1:2:<не указано>").arg(before + 2));
        }
        EXPECT_EQ(subcategories(), expected);
        if (c.repaired) {
            // The repaired row copies its category's colour, and the list is left ordered by Name
            // with the first category current.
            EXPECT_EQ(column(book.tbUnCat, "Color")[before + 1], 0x00FF00);
            EXPECT_EQ(book.tbUnCat.indexFieldNames(), QStringLiteral("Name"));
            EXPECT_EQ(book.tbCat.field(u"Code").asInt(), 1);
        }
        EXPECT_EQ(book.tbUnCat.filter(), QStringLiteral("cat=1"));
        EXPECT_TRUE(book.tbUnCat.filtered());
        EXPECT_FALSE(book.subcategoryGuard);
    }
}

} // namespace
} // namespace velmora::test

namespace velmora::test {
namespace {

// Loading the files replaces the records without a scroll: the list of
// subcategories must still follow the current category.
TEST_F(CategoriesTest, LoadedBookFollowsTheCurrentCategory) {
    // The colour goes to the second category, the current one after its add.
    addCategory(QStringLiteral("Продукты"));
    addCategory(QStringLiteral("Дом"));
    book.tbCat.edit();
    book.tbCat.field(u"Color").setInt(0x123456);
    book.tbCat.post();
    ASSERT_TRUE(book.saveTable(book.tbCat));
    ASSERT_TRUE(book.saveTable(book.tbUnCat));

    // A second book in another folder, given only the copied cat.adb.
    ProgramFolder other;
    QFile::copy(book.dataPath(QStringLiteral("cat.adb")), other.base() + QStringLiteral("cat.adb"));
    Book second(other.path());
    FakeUi secondUi;
    Categories follower(second, secondUi);
    // The load replaces the records without any scroll, yet the subcategory filter already names
    // the current category.
    tablefile::load(second.tbCat, other.base() + QStringLiteral("cat.adb"));
    EXPECT_EQ(second.tbUnCat.filter(),
              QStringLiteral("cat=%1").arg(second.tbCat.field(u"Code").asInt()));
    // Moving to the last category moves the filter to cat=2, and the swatch shows that category's
    // colour.
    second.tbCat.last();
    EXPECT_EQ(second.tbUnCat.filter(), QStringLiteral("cat=2"));
    EXPECT_EQ(follower.swatchColor(), 0x123456);
}

} // namespace
} // namespace velmora::test

namespace velmora::test {
namespace {

// When the reference books go, the tables keep the book's own code rule.
TEST(BooksHandlers, TheBooksCodeRuleComesBack) {
    ProgramFolder folder;
    Book book(folder.path());
    FakeUi ui;
    {
        Categories categories(book, ui);
        IncomeItems items(book, ui);
        Accounts accounts(book, ui);
    }
    // Insert still posts at once and starts codes at 1 for each of these tables.
    for (Table* t : {&book.tbCat, &book.tbInData, &book.tbCounts}) {
        t->insert();
        EXPECT_EQ(t->state(), Table::State::Browse) << t->name().toStdString();
        EXPECT_EQ(t->field(u"Code").asInt(), 1) << t->name().toStdString();
    }
    // A subcategory insert still gets Cat 1 from the current category, but no name is filled in.
    book.tbUnCat.insert();
    EXPECT_EQ(book.tbUnCat.totalRecordCount(), 1);
    EXPECT_EQ(book.tbUnCat.field(u"Cat").asInt(), 1);
    EXPECT_TRUE(book.tbUnCat.field(u"Name").isNull()) << "no \"<не указано>\" rule any more";
    ASSERT_TRUE(book.tbCat.locateInt(u"Code", 1));
    // Deleting a category now succeeds with no question and no script in ui.yesNo.
    EXPECT_TRUE(book.tbCat.remove()) << "no question asked";
    EXPECT_TRUE(ui.asked.empty());
}

} // namespace
} // namespace velmora::test
