/*
 * Exercises the users page on its own over a book holding three users, with codes 1 to 3 added in
 * the fixture, and a test::FakeUi that answers questions from preset lists and records what was
 * asked. The page shows the users table through its table model, so edits made through the model
 * land in the book's table and changes to the table show in the grid. codes() reads column 0 of
 * the model row by row to expose the current order. The last two tests build user combo boxes that
 * share one UserChoice and check that each list shows the same chosen user, including a choice
 * written straight into the book's tbUs table.
 */
#include "users/ui/UsersPage.h"
#include "book/Book.h"
#include "book/UserChoice.h"
#include "users/Users.h"
#include "book/ui/UserComboBox.h"
#include "store/TableFile.h"
#include "store/ui/DbNavigator.h"
#include "store/ui/TableGrid.h"

#include "support/FakeUi.h"
#include "support/TestSupport.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

class UsersPageTest : public ::testing::Test {
protected:
    // users.install runs before any insert, so its handlers are already on the users table when
    // the three users are added.
    UsersPageTest() : book(folder.path()), users(book, ui) {
        users.install();
        // Three names give rows 0 to 2 with codes 1 to 3, which the tests below use as fixed
        // references.
        for (const char* name : {"Иван", "Мария", "Петр"}) {
            book.tbUsers.insert();
            book.tbUsers.edit();
            book.tbUsers["Name"].setText(QString::fromUtf8(name));
            book.tbUsers.post();
        }
        // The page is built after the data, so its model starts with all three rows.
        page = std::make_unique<UsersPage>(book, ui, users);
        page->resize(900, 400);
    }

    std::vector<int> codes() {
        std::vector<int> out;
        // Reads the display value of the number column for each row in the model's current order,
        // so a sort shows up as a reordered vector.
        for (int r = 0; r < page->model()->rowCount(); ++r)
            out.push_back(page->model()->data(page->model()->index(r, 0), Qt::DisplayRole).toInt());
        return out;
    }

    test::ProgramFolder folder;
    Book book;
    test::FakeUi ui;
    Users users;
    std::unique_ptr<UsersPage> page;
};

TEST_F(UsersPageTest, TheGridShowsNumberAndEditableName) {
    TableModel* m = page->model();
    EXPECT_EQ(page->grid()->objectName(), QStringLiteral("grdUsers"));
    EXPECT_EQ(m->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("№"));
    EXPECT_EQ(m->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Имя"));
    // Column 0 is read-only and column 1 editable; writing row 1's name through the model must
    // reach the book's table.
    EXPECT_FALSE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(m->setData(m->index(1, 1), QStringLiteral("Маша"), Qt::EditRole));
    // Row 1 holds the user with code 2, so the table is moved to that code to read back the name
    // written through the model.
    book.tbUsers.locateInt(u"Code", 2);
    EXPECT_EQ(book.tbUsers["Name"].asText(), QStringLiteral("Маша"));
}

TEST_F(UsersPageTest, ToolBarHintsAndAccessibleNames) {
    struct Case {
        QToolButton* button;
        const char* hint;
    };
    const Case cases[] = {
        {page->refreshButton(), "Обновить"},
        {page->searchButton(), "Поиск"},
        {page->helpButton(), "Справка по данному разделу"},
        {page->navigator()->button(DbNavigator::First), "В начало"},
        {page->navigator()->button(DbNavigator::Post), "Закончить редактировать"},
    };
    // Each tool button has to carry its hint both as tool tip and as accessible name.
    for (const Case& c : cases) {
        EXPECT_EQ(c.button->toolTip(), QString::fromUtf8(c.hint));
        EXPECT_EQ(c.button->accessibleName(), QString::fromUtf8(c.hint));
    }
    EXPECT_EQ(page->refreshButton()->text(), QStringLiteral("<->"));
    int helpPage = 0;
    QObject::connect(page.get(), &UsersPage::helpRequested, [&](int n) { helpPage = n; });
    QTest::mouseClick(page->helpButton(), Qt::LeftButton);
    // The help button is expected to ask for help page 4 through the helpRequested signal.
    EXPECT_EQ(helpPage, 4);
}

TEST_F(UsersPageTest, NavigatorInsertAndDelete) {
    QTest::mouseClick(page->navigator()->button(DbNavigator::Insert), Qt::LeftButton);
    // Insert appends a user with the next code, 4, at the end of the list.
    EXPECT_EQ(codes(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(page->grid()->currentIndex().row(), 3); // the new user is selected

    // The delete asks what goes with the user, not the plain "Удалить запись?".
    ui.yesNo = {true};
    QTest::mouseClick(page->navigator()->button(DbNavigator::Delete), Qt::LeftButton);
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0].caption, QStringLiteral("Предупреждение"));
    EXPECT_EQ(codes(), (std::vector<int>{1, 2, 3}));
}

TEST_F(UsersPageTest, RefreshSearchAndTitles) {
    // refresh writes the table to users.adb, which is read back into a separate Tables set to
    // count its records.
    QTest::mouseClick(page->refreshButton(), Qt::LeftButton);
    Tables fresh;
    tablefile::load(fresh.tbUsers, folder.base() + QStringLiteral("users.adb"));
    EXPECT_EQ(fresh.tbUsers.totalRecordCount(), 3);

    // The answer "ма" is expected to select Мария on row 1, matching the start of the name
    // whatever the letter case.
    ui.inputs = {QStringLiteral("ма")};
    QTest::mouseClick(page->searchButton(), Qt::LeftButton);
    EXPECT_EQ(page->grid()->currentIndex().row(), 1);

    // Renaming code 1 to Яков moves it last when sorted by name: Мария (2), Петр (3), Яков (1);
    // the number column then puts the codes back in order 1, 2, 3.
    book.tbUsers.first();
    book.tbUsers.edit();
    book.tbUsers["Name"].setText(QStringLiteral("Яков"));
    book.tbUsers.post();
    page->grid()->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(codes(), (std::vector<int>{2, 3, 1}));
    page->grid()->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(codes(), (std::vector<int>{1, 2, 3}));
    // busyDepth back at zero means every busy state begun by the sorts was ended.
    EXPECT_EQ(ui.busyDepth, 0);
}

TEST_F(UsersPageTest, TheAccountsPanelTakesTheRightSide) {
    // Before any panel is set, the accounts place holds a group box with the title checked here.
    auto* placeholder = qobject_cast<QGroupBox*>(page->accountsPanel());
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->title(), QStringLiteral("Счета пользователя: "));
    auto* panel = new QGroupBox(QStringLiteral("Счета пользователя: "));
    panel->setObjectName(QStringLiteral("accounts"));
    // The new panel is parented to the page; the count of two group boxes shows that the first
    // group box is no longer among the page's children.
    page->setAccountsPanel(panel);
    EXPECT_EQ(page->accountsPanel(), panel);
    EXPECT_EQ(panel->parentWidget(), page.get());
    EXPECT_EQ(page->findChildren<QGroupBox*>().size(), 2); // the users' group and the panel
}

TEST_F(UsersPageTest, ListsMadeBeforeTheStartShowTheChoiceItSets) {
    UserChoice choice(book);
    UserComboBox list(book, choice);
    // With no record in tbUs yet, the list shows code 0.
    EXPECT_EQ(list.shownCode(), 0);
    // The start writes the chosen user's record itself, not through the choice.
    book.tbUs.insert();
    book.tbUs["Code"].setInt(2);
    book.tbUs.post();
    // Written straight into tbUs, the code still reaches the list built earlier, so the list
    // follows the table and not only calls on the choice.
    EXPECT_EQ(list.shownCode(), 2);
    EXPECT_EQ(list.currentText(), QStringLiteral("Мария"));
}

TEST_F(UsersPageTest, UserListsOnEveryPageShowTheSameChoice) {
    UserChoice choice(book);
    // ensureRecord gives the choice its record; with nothing chosen before, the first user, code
    // 1, is shown.
    choice.ensureRecord();
    UserComboBox expense(book, choice), income(book, choice);
    ASSERT_EQ(expense.count(), 3);
    // Item i holds the user on row i, so index 1 is code 2 and index 2 is code 3.
    EXPECT_EQ(expense.itemText(1), QStringLiteral("Мария"));
    EXPECT_EQ(expense.shownCode(), 1);

    expense.setCurrentIndex(2);
    // setCurrentIndex does not emit activated, which QComboBox sends only for the user's picks, so
    // it is emitted by hand; the choice moves to code 3 and the other list follows.
    emit expense.activated(2); // as the user's choice in the list
    EXPECT_EQ(choice.code(), 3);
    EXPECT_EQ(income.shownCode(), 3);
    EXPECT_EQ(income.currentText(), QStringLiteral("Петр"));

    // New and renamed users show at once; a deleted chosen user shows nothing.
    book.tbUsers.insert();
    book.tbUsers.edit();
    book.tbUsers["Name"].setText(QStringLiteral("Ольга"));
    book.tbUsers.post();
    EXPECT_EQ(income.count(), 4);
    EXPECT_EQ(income.itemText(3), QStringLiteral("Ольга"));
    EXPECT_EQ(income.shownCode(), 3);
    // The yes answers the question that deleting a user asks; after code 3 is removed the list
    // drops to three items and shows no chosen user.
    ui.yesNo = {true};
    book.tbUsers.locateInt(u"Code", 3);
    book.tbUsers.remove();
    EXPECT_EQ(income.count(), 3);
    EXPECT_EQ(income.shownCode(), 0);
}

} // namespace
