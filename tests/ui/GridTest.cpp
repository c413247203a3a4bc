/*
 * Tests the table grid, its model and the record navigator against a four-record in-memory Table.
 * Each test gets a fresh fixture: SetUp fills tbUsers with Codes 1 to 4 and matching names, then
 * builds a two-column model and a grid over it. The tests check that the table's current record
 * and the grid's current index move together, that an edit through setData is posted at once, that
 * an inactive model ignores table changes until it is reactivated, and that Delete on the
 * navigator asks before removing.
 */
#include "store/Table.h"
#include "store/ui/DbNavigator.h"
#include "store/ui/TableGrid.h"

#include "support/FakeUi.h"

#include <QToolButton>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

// Members are destroyed in reverse order, so the grid goes before the model it points to, and the
// model before the table.
struct GridFixture : ::testing::Test {
    Table t{QStringLiteral("tbUsers")};
    std::unique_ptr<TableModel> model;
    std::unique_ptr<TableGrid> grid;

    void SetUp() override {
        t.addField("Code", FieldType::Integer);
        t.addField("Name", FieldType::Text, 200);
        // Each insert, set and post cycle appends one record, so rows 0 to 3 hold Codes 1 to 4.
        for (int i = 1; i <= 4; ++i) {
            t.insert();
            t["Code"].setInt(i);
            t["Name"].setText(QStringLiteral("Имя %1").arg(i));
            t.post();
        }
        // Only Code's spec carries the third value, true, and the editing test expects column 0 to
        // refuse edits.
        model = std::make_unique<TableModel>(
            t, std::vector<TableModel::ColumnSpec>{{"Code", QStringLiteral("№"), true}, {"Name", QStringLiteral("Имя")}});
        grid = std::make_unique<TableGrid>(model.get());
    }
};

TEST_F(GridFixture, SelectionAndCurrentRecordFollowEachOther) {
    // recNo counts from 1 and grid rows from 0, so record 3 is row 2 and row 0 is record 1.
    t.setRecNo(3);
    EXPECT_EQ(grid->currentIndex().row(), 2);
    grid->setCurrentIndex(model->index(0, 1));
    EXPECT_EQ(t.recNo(), 1);
    EXPECT_EQ(t["Name"].asText(), QStringLiteral("Имя 1"));
    // The filter drops Code 1, leaving 3 rows, and row 0 now shows the second name.
    t.setFilter(QStringLiteral("Code<>1"));
    t.setFiltered(true);
    EXPECT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->data(model->index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("Имя 2"));
}

TEST_F(GridFixture, EditingACellPostsAndReadOnlyColumnsRefuse) {
    // Column 0 is refused both in its flags and in setData; the accepted Name edit leaves the
    // table in Browse, so the model posted it itself.
    EXPECT_FALSE(model->flags(model->index(1, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model->setData(model->index(1, 0), 99, Qt::EditRole));
    EXPECT_TRUE(model->setData(model->index(1, 1), QStringLiteral("Мама"), Qt::EditRole));
    EXPECT_EQ(t.state(), Table::State::Browse);
    t.setRecNo(2);
    EXPECT_EQ(t["Name"].asText(), QStringLiteral("Мама"));
}

TEST_F(GridFixture, DetachedModelResetsOnceWhenAttached) {
    int resets = 0;
    // Counts modelReset signals to show that the inactive model stays silent through five inserts
    // and resets exactly once when it becomes active.
    QObject::connect(model.get(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    model->setActive(false);
    for (int i = 0; i < 5; ++i)
        t.insert(), t["Code"].setInt(10 + i), t.post();
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(model->rowCount(), 4);
    model->setActive(true);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(model->rowCount(), 9);
}

TEST_F(GridFixture, NavigatorAsksBeforeDeleting) {
    test::FakeUi ui;
    DbNavigator nav(t, &ui);
    EXPECT_EQ(nav.button(DbNavigator::Post)->toolTip(), QStringLiteral("Закончить редактировать"));
    t.first();
    // The first question is answered no, so the count stays 4; the second is answered yes, so it
    // drops to 3.
    ui.yesNo = {false, true};
    nav.button(DbNavigator::Delete)->click();
    EXPECT_EQ(t.totalRecordCount(), 4);
    nav.button(DbNavigator::Delete)->click();
    EXPECT_EQ(t.totalRecordCount(), 3);
    ASSERT_EQ(ui.asked.size(), 2u);
    EXPECT_EQ(ui.asked[0].text, QStringLiteral("Удалить запись?"));
    EXPECT_EQ(ui.asked[0].caption, QStringLiteral("Удаление"));
    // Code 1 was deleted, so Last lands on the record with Code 4.
    nav.button(DbNavigator::Last)->click();
    EXPECT_EQ(t["Code"].asInt(), 4);
}

} // namespace
