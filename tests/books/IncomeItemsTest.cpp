/*
 * Tests the income-item list: how new items get their codes, how deleting an item removes its
 * income records and subtracts their amounts from the accounts, the colour stored per item and
 * shown as a swatch, and search and sort. Each test drives the BooksTest fixture's tables and its
 * scripted ui, whose yesNo, colors and inputs queues hold the user's answers before the call that
 * asks for them.
 */
#include "BooksFixture.h"

namespace velmora::test {
namespace {

using IncomeItemsTest = BooksTest;

// The confirmation a delete must show, compared word for word, \r\n breaks included.
const QString question = QStringLiteral("Удаление данного источника дохода повлечет удаление "
                                        "\r\nвсей информации связанной с ним!\r\nПродолжить?");

TEST_F(IncomeItemsTest, CodesGrowFromOne) {
    EXPECT_EQ(addItem(QStringLiteral("Зарплата")), 1);
    EXPECT_EQ(addItem(QStringLiteral("Проценты")), 2);
    // addItem leaves the cursor on the new row, so these fields belong to code 2; a new item
    // starts with no colour.
    EXPECT_EQ(book.tbInData.field(u"Code").asInt(), 2);
    EXPECT_TRUE(book.tbInData.field(u"Color").isNull());
    // The highest code deleted is given again.
    ui.yesNo = {true};
    // remove acts on the row under the cursor, code 2, and asks first; the queued yes lets it go
    // ahead.
    ASSERT_TRUE(book.tbInData.remove());
    EXPECT_EQ(addItem(QStringLiteral("Подарки")), 2);
}

TEST_F(IncomeItemsTest, DeleteTakesTheRecordsAmountsBackOffTheirAccounts) {
    const int ivan = addUser(QStringLiteral("Иван"));
    const int wallet = addAccount(ivan, QStringLiteral("Кошелек"), "1000");
    const int card = addAccount(ivan, QStringLiteral("Карта"), "500.5");
    const int other = addAccount(ivan, QStringLiteral("Вклад"), "10");
    const int salary = addItem(QStringLiteral("Зарплата"));
    const int gifts = addItem(QStringLiteral("Подарки"));
    // addIncome only seeds records: the wallet still reads 1000 after the cancelled delete, so
    // every balance change checked later comes from the delete itself.
    addIncome(salary, wallet, "300");
    addIncome(salary, wallet, "0.0001");
    addIncome(salary, card, "200.25");
    const int kept = addIncome(gifts, other, "5");
    book.tbInList.setFilter(QStringLiteral("UserPoint=%1").arg(ivan));
    book.tbInList.setFiltered(true);
    installJournals();

    // Cancelled: nothing moves.
    ASSERT_TRUE(book.tbInData.locateInt(u"Code", salary));
    ui.yesNo = {false};
    EXPECT_FALSE(book.tbInData.remove());
    EXPECT_EQ(book.tbInList.totalRecordCount(), 4);
    EXPECT_EQ(balance(wallet), money("1000"));
    EXPECT_EQ(ui.asked.at(0).text, question);
    EXPECT_EQ(ui.asked.at(0).caption, QStringLiteral("Предупреждение"));

    ui.yesNo = {true};
    EXPECT_TRUE(book.tbInData.remove());
    EXPECT_EQ(column(book.tbInList, "DohodPont"), (std::map<int, int>{{kept, gifts}}));
    // Both salary records on the wallet are subtracted, 1000 − 300 − 0.0001 = 699.9999; the card
    // loses 200.25, and the gifts record on the third account stays.
    EXPECT_EQ(balance(wallet), money("699.9999"));
    EXPECT_EQ(balance(card), money("300.25"));
    EXPECT_EQ(balance(other), money("10"));
    EXPECT_EQ(book.tbInList.filter(), QStringLiteral("UserPoint=%1").arg(ivan));
    EXPECT_TRUE(book.tbInList.filtered());
    EXPECT_TRUE(QFile::exists(book.dataPath(QStringLiteral("indata.adb"))));
    EXPECT_EQ(column(book.tbInData, "Code"), (std::map<int, int>{{gifts, gifts}}));
}

TEST_F(IncomeItemsTest, ColourAndSwatch) {
    const int salary = addItem(QStringLiteral("Зарплата"));
    addItem(QStringLiteral("Подарки"));
    ASSERT_TRUE(book.tbInData.locateInt(u"Code", salary));
    // A row with no stored colour gets the swatch default 0xFFFFFF, while rowColor gives nullopt
    // for it.
    EXPECT_EQ(items.swatchColor(), 0xFFFFFF);
    // A nullopt in colors stands for a cancelled colour dialog, which leaves the field as it was.
    ui.colors = {std::nullopt};
    items.chooseColor();
    EXPECT_TRUE(book.tbInData.field(u"Color").isNull());
    ui.colors = {0x0000FF00};
    items.chooseColor();
    EXPECT_EQ(book.tbInData.field(u"Color").asInt(), 0x0000FF00);
    EXPECT_EQ(items.swatchColor(), 0x0000FF00);
    ui.colors = {std::nullopt};
    items.chooseColor();
    EXPECT_EQ(book.tbInData.field(u"Color").asInt(), 0x0000FF00);
    book.tbInData.last();
    EXPECT_EQ(items.swatchColor(), 0xFFFFFF);
    book.tbInData.first();
    EXPECT_EQ(items.swatchColor(), 0x0000FF00);
    EXPECT_EQ(items.rowColor(book.tbInData.rowAtPos(0)), 0x0000FF00);
    EXPECT_EQ(items.rowColor(book.tbInData.rowAtPos(1)), std::nullopt);
}

TEST_F(IncomeItemsTest, SearchAndOrder) {
    addItem(QStringLiteral("Зарплата"));
    addItem(QStringLiteral("Аванс"));
    ui.inputs = {QStringLiteral("зар")};
    // The lower-case fragment still finds the capitalised name, moving the cursor from code 2,
    // where addItem left it, to code 1.
    items.search();
    EXPECT_EQ(ui.asked.back().text, QStringLiteral("Поиск наименования дохода:"));
    EXPECT_EQ(book.tbInData.field(u"Code").asInt(), 1);
    // order re-sorts the table by the named field; first() then shows which row leads.
    items.order(QStringLiteral("Name"));
    book.tbInData.first();
    EXPECT_EQ(book.tbInData.field(u"Name").asText(), QStringLiteral("Аванс"));
    items.order(QStringLiteral("Code"));
    book.tbInData.first();
    EXPECT_EQ(book.tbInData.field(u"Name").asText(), QStringLiteral("Зарплата"));
}

} // namespace
} // namespace velmora::test
