// The plans page: its controls, what they do, how it draws the differences
// and keeps its layout; the module in the real main window.
#include "plan/ui/PlanPage.h"
#include "book/Book.h"
#include "book/BookSource.h"
#include "book/Settings.h"
#include "book/ShellHooks.h"
#include "book/UserChoice.h"
#include "book/ui/ModuleContext.h"
#include "plan/PlanSettings.h"
#include "plan/ui/PlanDelegates.h"
#include "plan/ui/PlanModule.h"
#include "plan/ui/PlanPanel.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/Modules.h"
#include "store/ui/TableGrid.h"
#include "support/FakeUi.h"
#include "support/TestSupport.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

// Short names for the two plan kinds, used by every helper and test below.
constexpr PlanKind Expense = PlanKind::Expense;
constexpr PlanKind Income = PlanKind::Income;

// The module alone in a window of its own, asking a scripted Ui. A small
// book: one user, a rouble and a 2.5 account, three categories, two items.
class PlanPageTest : public ::testing::Test {
protected:
    // The book is filled before installPlans runs, and the clock is fixed at noon on 15 March
    // 2024, so anything that takes the current date sees March 2024.
    PlanPageTest() {
        useRussianLocale();
        book.setNow(QDateTime(QDate(2024, 3, 15), QTime(12, 0)));
        row(book.tbUsers, {{"Code", 1}, {"Name", "Иван"}});
        // 25000 raw is the 2.5 rate, in the same ten-thousandths as money.
        row(book.tbCounts, {{"Code", 1}, {"User", 1}, {"Name", "Кошелек"}, {"Kurs", 10000}});
        row(book.tbCounts, {{"Code", 2}, {"User", 1}, {"Name", "Евро"}, {"Kurs", 25000}});
        row(book.tbCat, {{"Code", 1}, {"Name", "Продукты"}});
        row(book.tbCat, {{"Code", 2}, {"Name", "Транспорт"}});
        row(book.tbCat, {{"Code", 3}, {"Name", "Связь"}});
        row(book.tbInData, {{"Code", 1}, {"Name", "Зарплата"}});
        row(book.tbInData, {{"Code", 2}, {"Name", "Подарок"}});
        // March: 120.5 on food, 2 x 2.5 on transport; 3000 of salary.
        row(book.tbRash, {{"Code", 1},
                          {"CatPont", 1},
                          {"CountPoint", 1},
                          {"Summ", 1205000},
                          {"Month", 3},
                          {"Year", 2024}});
        // 20000 raw is 2 on the 2.5 account, which the fill test expects to show as a fact of 5.
        row(book.tbRash, {{"Code", 2},
                          {"CatPont", 2},
                          {"CountPoint", 2},
                          {"Summ", 20000},
                          {"Month", 3},
                          {"Year", 2024}});
        // 30000000 raw is 3000 of salary, the only income fact for March until a test adds
        // another.
        row(book.tbInList, {{"Code", 1},
                            {"DohodPont", 1},
                            {"CountPoint", 1},
                            {"Summ", 30000000},
                            {"Month", 3},
                            {"Year", 2024}});

        // The module hands its page in here. The page is reparented into the test window's layout,
        // and its name is kept for the naming test.
        ctx.setPageContent = [this](const QString& name, QWidget* content) {
            pageName = name;
            content->setParent(&window);
            window.layout()->addWidget(content);
        };
        // The layout has to exist before installPlans, since setPageContent adds the page to
        // window.layout().
        new QVBoxLayout(&window);
        window.resize(1000, 700);
        module = installPlans(ctx);
        page = module->page();
    }
    // The body runs before any member is destroyed, so the book, hooks and window the module was
    // built on are still alive while it is deleted.
    ~PlanPageTest() override { delete module; }

    struct Value {
        const char* field;
        QVariant value;
    };
    // Money values are given raw, in ten-thousandths.
    void row(Table& t, std::initializer_list<Value> values) {
        book.InsFlag = true;
        t.insert();
        for (const Value& v : values) {
            Field f = t.field(QString::fromUtf8(v.field));
            // Each value is set according to the field's type: text as a string, money from the
            // raw integer, anything else as an int. So Summ 1205000 is stored as 120.5.
            if (f.type() == FieldType::Text)
                f.setText(v.value.toString());
            else if (f.type() == FieldType::Money)
                f.setMoney(Money::fromRaw(v.value.toLongLong()));
            else
                f.setInt(v.value.toInt());
        }
        t.post();
        book.InsFlag = false;
    }

    // A button's accessibility action, as a screen reader or test client
    // runs it: the button is shown pressed for a moment, then clicked.
    static void press(QPushButton* b) {
        // The action must exist for the button. The loop then polls up to 200 times at 10 ms,
        // about two seconds, for the button to come up, and the assertion after it fails if it is
        // still down.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
        ASSERT_TRUE(a && a->actionInterface()) << b->objectName().toStdString();
        a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        for (int i = 0; i < 200 && b->isDown(); ++i)
            QTest::qWait(10);
        ASSERT_FALSE(b->isDown()) << b->objectName().toStdString();
    }
    QPushButton* button(PlanKind kind, const char* name) {
        // A missing button fails the test without stopping it, and the caller gets null.
        QPushButton* b = page->panel(kind)->button(QString::fromUtf8(name));
        EXPECT_TRUE(b) << name;
        return b;
    }
    QLabel* label(const char* name) { return page->findChild<QLabel*>(QString::fromUtf8(name)); }
    TableGrid* grid(PlanKind kind) { return page->panel(kind)->grid(); }
    QString cell(PlanKind kind, int r, int c) {
        return grid(kind)->model()->index(r, c).data().toString();
    }
    // Reads one pixel from a fresh grab of the viewport, 3 px in from the cell's left edge and 2
    // px above its bottom, where the cell's background is painted.
    QColor pixelIn(PlanKind kind, int r, int c) {
        TableGrid* g = grid(kind);
        const QRect rect = g->visualRect(g->model()->index(r, c));
        const QImage image = g->viewport()->grab().toImage();
        return image.pixelColor(rect.left() + 3, rect.bottom() - 2);
    }

    // folder is declared first because book is built from its path, and members are built in
    // declaration order. ctx likewise follows everything it refers to.
    ProgramFolder folder;
    Book book{folder.path()};
    FakeUi ui;
    ShellHooks hooks;
    Settings settings{book};
    UserChoice userChoice{book};
    ModuleServices services;
    QWidget window;
    ModuleContext ctx{book, ui, hooks, settings, userChoice, services, &window, {}, {}, {}, {}, {}};
    QString pageName;
    PlanModule* module = nullptr;
    PlanPage* page = nullptr;
};

TEST_F(PlanPageTest, ThePageAndItsControlsCarryTheirNames) {
    EXPECT_EQ(pageName, QStringLiteral("tsPlan"));
    // Installing the module also registers its Plans object as a service.
    EXPECT_EQ(services.find<Plans>(), &module->plans());
    struct Named {
        const char* object;
        const char* accessible;
    } named[] = {{"seMonthPlan", "Месяц:"},
                 {"seYearPlan", "Год:"},
                 {"sbPlanFactUpdate", "Обновить"},
                 {"grdPlanRash", "План расходов"},
                 {"grdDohodPlan", "План доходов"},
                 {"pPPlan", "План:"},
                 {"pPFact", "Факт:"},
                 {"pPRazn2", "Разница:"},
                 {"sbRashFill", "Заполнить все"},
                 {"sbDohodPrev", "Прошлый мес."}};
    for (const Named& n : named) {
        auto* w = page->findChild<QWidget*>(QString::fromUtf8(n.object));
        ASSERT_TRUE(w) << n.object;
        EXPECT_EQ(w->accessibleName(), QString::fromUtf8(n.accessible)) << n.object;
    }
    // The hints are read from a dynamic hint property. The trailing space in the income plan hint
    // is part of the expected text.
    EXPECT_EQ(label("pPFact")->property("hint").toString(),
              QStringLiteral("Сумма всех фактических расходов"));
    EXPECT_EQ(label("pPPlan2")->property("hint").toString(),
              QStringLiteral("Общая сумма запланированного дохода "));
    EXPECT_EQ(page->updateButton()->property("hint").toString(),
              QStringLiteral("Пересчитать фактические расходы и доходы"));
    EXPECT_EQ(button(Income, "sbDohodUpdate")->property("hint").toString(),
              QStringLiteral("Пересчитать фактические доходы"));
    QStringList titles;
    // The five income headers, in column order: category, plan, fact, difference, note.
    for (int c = 0; c < 5; ++c)
        titles << grid(Income)->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{"Категория дохода", "Доход (план)", "Доход (факт)", "Разница",
                                   "Примечание"}));
    QStringList items;
    for (QAction* a : page->panel(Expense)->menu()->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(items, (QStringList{"Обновить", "Добавить", "Удалить", "-", "Удалить все"}));
    // Nothing computed yet.
    EXPECT_EQ(label("pPRazn")->text(), QStringLiteral("0"));
}

TEST_F(PlanPageTest, FillRecomputeAndTheColouredTotals) {
    // The plan month is set through the hooks. The page-shown hook then brings the spins and both
    // info labels to March 2024.
    hooks.setPlanMonth(QDate(2024, 3, 1));
    hooks.planPageShown();
    EXPECT_EQ(page->monthSpin()->value(), 3);
    EXPECT_EQ(page->yearSpin()->value(), 2024);
    EXPECT_EQ(label("pPlanInfoRash")->text(), QStringLiteral(" Расходы: план на март"));
    EXPECT_EQ(label("pPlanInfoDohod")->text(), QStringLiteral(" Доходы: план на март"));

    // Filling gives one expense line for each of the three categories, and each line takes its
    // fact from the month's records.
    press(button(Expense, "sbRashFill"));
    press(button(Income, "sbDohodFill"));
    ASSERT_EQ(grid(Expense)->model()->rowCount(), 3);
    EXPECT_EQ(cell(Expense, 0, 0), QStringLiteral("Продукты"));
    // A fact of 120.5 shows as 120, so halves round to even.
    EXPECT_EQ(cell(Expense, 0, 2), QStringLiteral("120")); // 120.5 to the even 120
    EXPECT_EQ(cell(Expense, 1, 2), QStringLiteral("5"));   // 2 at rate 2.5
    EXPECT_EQ(cell(Expense, 0, 3), QStringLiteral("880")); // from the unrounded 120.5: 879.5
    // Three filled lines planned at 1000 each make 3000, and 1000 minus 120.5 gives the 879.5
    // shown above.
    EXPECT_EQ(label("pPPlan")->text(), QStringLiteral("3000"));
    EXPECT_EQ(label("pPFact")->text(), QStringLiteral("125"));
    EXPECT_EQ(label("pPRazn")->text(), QStringLiteral("2875"));
    EXPECT_TRUE(label("pPFact")->styleSheet().contains(PlanPanel::greenText().name()));
    EXPECT_TRUE(label("pPRazn")->styleSheet().contains(PlanPanel::greenText().name()));
    // The plan total has no style sheet; only the fact and difference totals are coloured.
    EXPECT_TRUE(label("pPPlan")->styleSheet().isEmpty());
    // 4000 planned, 3000 came: the income totals are red.
    EXPECT_EQ(label("pPRazn2")->text(), QStringLiteral("-1000"));
    EXPECT_TRUE(label("pPFact2")->styleSheet().contains(PlanPanel::redText().name()));

    // A new salary record counts only after "Обновить".
    row(book.tbInList, {{"Code", 2},
                        {"DohodPont", 1},
                        {"CountPoint", 1},
                        {"Summ", 20000000},
                        {"Month", 3},
                        {"Year", 2024}});
    // The new row is not counted yet: the label keeps 3000 until the update button recomputes.
    EXPECT_EQ(label("pPFact2")->text(), QStringLiteral("3000"));
    press(page->updateButton());
    // 3000 plus the new 2000 makes 5000, against 4000 planned, so the difference becomes +1000 and
    // the fact turns green.
    EXPECT_EQ(label("pPFact2")->text(), QStringLiteral("5000"));
    EXPECT_EQ(label("pPRazn2")->text(), QStringLiteral("1000"));
    EXPECT_TRUE(label("pPFact2")->styleSheet().contains(PlanPanel::greenText().name()));
    // No step in this test raised a question or a message.
    EXPECT_TRUE(ui.asked.empty());
}

TEST_F(PlanPageTest, TheMenuAndTheQuestions) {
    // In January the previous month is December of the year before, which has no plan rows, so the
    // message names the 12th month.
    hooks.setPlanMonth(QDate(2024, 1, 1));
    press(button(Income, "sbDohodPrev"));
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("В 12-м месяце план не обнаружен!")});

    // Two Add presses make two lines, the second planned at the default of 1000. Refreshing them
    // then reports the duplicate message.
    press(button(Expense, "sbRashAdd"));
    press(button(Expense, "sbRashAdd"));
    EXPECT_EQ(grid(Expense)->model()->rowCount(), 2);
    EXPECT_EQ(cell(Expense, 1, 1), QStringLiteral("1000"));
    // ui.asked is cleared so that only what the refresh reports is compared.
    ui.asked.clear();
    page->panel(Expense)->menu()->actions().at(0)->trigger(); // "Обновить"
    EXPECT_EQ(ui.messages(), QStringList{Plans::duplicateMessage(Expense)});

    // The scripted yes answers the delete-all question, so every expense line goes.
    ui.yesNo = {true};
    // Index 4 is the item past the separator at index 3.
    page->panel(Expense)->menu()->actions().at(4)->trigger(); // "Удалить все"
    EXPECT_EQ(ui.asked.back().text, QStringLiteral("Удалить весь план по расходам на месяц?"));
    EXPECT_EQ(grid(Expense)->model()->rowCount(), 0);
}

TEST_F(PlanPageTest, DifferenceCellsAreColouredAlsoWhenSelected) {
    hooks.setPlanMonth(QDate(2024, 3, 1));
    press(button(Expense, "sbRashFill"));
    // Transport planned below its fact: a negative difference.
    Table& plan = module->plans().table(Expense);
    // setRecNo(2) reaches the transport line, shown in grid row 1. Planned at 1 against a fact of
    // 5, its difference is -4.
    plan.setRecNo(2);
    plan.edit();
    plan.field(u"SummPlan").setMoney(Money::fromUnits(1));
    plan.post();
    press(page->updateButton());
    ASSERT_EQ(cell(Expense, 1, 3), QStringLiteral("-4"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Row 0 and then row 1 is selected, and the colours read the same each time, so a selected row
    // keeps its difference colour.
    for (int selected : {0, 1}) {
        grid(Expense)->selectRow(selected);
        EXPECT_EQ(pixelIn(Expense, 0, 3), PlanDifferenceDelegate::goodColor());
        EXPECT_EQ(pixelIn(Expense, 1, 3), PlanDifferenceDelegate::badColor());
        EXPECT_EQ(pixelIn(Expense, 2, 3), PlanDifferenceDelegate::goodColor());
    }
    // The plan column of a positive row is not painted the good colour, so the colouring stays
    // within the difference column.
    EXPECT_NE(pixelIn(Expense, 2, 1), PlanDifferenceDelegate::goodColor());
}

TEST_F(PlanPageTest, TheCategoryDropDownAndTheTitleClicks) {
    hooks.setPlanMonth(QDate(2024, 3, 1));
    press(button(Expense, "sbRashAdd"));
    window.show();
    TableGrid* g = grid(Expense);
    const QModelIndex index = g->model()->index(0, 0);
    g->setCurrentIndex(index);
    // Opening the editor on the category cell creates the combo box as a child of the grid.
    g->edit(index);
    auto* box = g->findChild<QComboBox*>(QStringLiteral("cbPlanCategory"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->count(), 3);
    EXPECT_EQ(box->accessibleName(), QStringLiteral("Категория расхода"));
    box->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand as a user's pick
    // would emit it. That pick writes category 3 into the plan row.
    emit box->activated(2);
    EXPECT_EQ(cell(Expense, 0, 0), QStringLiteral("Связь"));
    EXPECT_EQ(module->plans().table(Expense).field(u"CatPont").asInt(), 3);

    // The fact column cannot be typed into.
    EXPECT_FALSE(g->model()->flags(g->model()->index(0, 2)) & Qt::ItemIsEditable);
    // A click on header section 1, the plan column, sorts the table on SummPlan. busyDepth back at
    // 0 shows that any busy state opened for the sort was closed again.
    emit g->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(module->plans().table(Expense).indexFieldNames(), QStringLiteral("SummPlan"));
    EXPECT_EQ(ui.busyDepth, 0);
}

TEST_F(PlanPageTest, TheSpinsStepButRefuseTyping) {
    hooks.setPlanMonth(QDate(2024, 3, 1));
    window.show();
    QSpinBox* month = page->monthSpin();
    // A step writes through at once: the plans month, the info label and the table filter all
    // follow to April.
    month->stepUp();
    EXPECT_EQ(module->plans().month(), 4);
    EXPECT_EQ(label("pPlanInfoRash")->text(), QStringLiteral(" Расходы: план на апрель"));
    EXPECT_EQ(module->plans().table(Expense).filter(), QStringLiteral("Year=2024 and Month=4"));
    month->setFocus();
    QTest::keyClick(month, Qt::Key_Up);
    EXPECT_EQ(module->plans().month(), 5);
    // Typed digits are refused, so after 9 and Return the value is still 5.
    QTest::keyClicks(month, QStringLiteral("9"));
    QTest::keyClick(month, Qt::Key_Return);
    EXPECT_EQ(month->value(), 5);
    // Stepping the year down reaches the income filter as well, and the month stays 5.
    page->yearSpin()->stepDown();
    EXPECT_EQ(module->plans().table(Income).filter(), QStringLiteral("Year=2023 and Month=5"));
}

TEST_F(PlanPageTest, TheLayoutComesFromAndGoesToTheIniFile) {
    settings.ini.pPlanRashHeight = 300;
    settings.ini.grdPlanRash = {300, 100, 100, 80, 150};
    settings.ini.grdDohodPlan[0] = 0; // a width of 0 keeps the column as built
    settings.restoreBinders();
    // The ini widths reach the expense grid unchanged, while income column 0, given 0, keeps its
    // built width of 260.
    EXPECT_EQ(grid(Expense)->columnWidths(), (std::vector<int>{300, 100, 100, 80, 150}));
    EXPECT_EQ(grid(Income)->columnWidth(0), 260);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The splitter's first pane takes pPlanRashHeight once the window is shown and exposed.
    EXPECT_EQ(page->findChild<QSplitter*>()->sizes().value(0), 300);

    page->findChild<QSplitter*>()->setSizes({340, 300});
    grid(Income)->setColumnWidth(2, 222);
    // collect reads the splitter and the column widths back into the ini. The untouched expense
    // column 0 keeps its 300.
    settings.collect();
    EXPECT_EQ(settings.ini.pPlanRashHeight, 340);
    EXPECT_EQ(settings.ini.grdDohodPlan[2], 222);
    EXPECT_EQ(settings.ini.grdPlanRash[0], 300);
}

// In the real window: the page entry computes the facts of the shown month.
TEST(PlanWindow, EnteringThePageComputesTheFacts) {
    ProgramFolder folder;
    // The sample book is built into the folder before the form is made, so start loads it.
    booksource::buildBook(QStringLiteral(VELMORA_SAMPLE_SOURCE), folder.base());
    auto form = std::make_unique<TMainForm>(folder.path());
    installModules(*form);
    form->start();
    Book& book = form->book();
    ASSERT_FALSE(book.loadFailed) << book.loadError.toStdString();
    auto* plans = form->services().find<Plans>();
    ASSERT_TRUE(plans);
    auto* page = form->page(QStringLiteral("tsPlan"))->findChild<PlanPage*>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->monthSpin()->value(), book.today().month());
    // The unfiltered count shows that the book has plan lines at all. The filter is then put back,
    // so the page works on its own view.
    book.tbRashPlan.setFiltered(false);
    const int lines = book.tbRashPlan.recordCount();
    book.tbRashPlan.setFiltered(true);
    ASSERT_GT(lines, 0) << "the sample book has plans";
    // This click enters the plans page, and entering it computes the facts of the shown month.
    form->LeftPanelClick(9);
    // Every shown line has its fact now.
    Table& plan = book.tbRashPlan;
    ASSERT_GT(plan.recordCount(), 0);
    // Every line in the filtered view must have a non-null SummFact.
    for (int p = 0; p < plan.recordCount(); ++p)
        EXPECT_FALSE(plan.isNullAt(plan.rowAtPos(p), plan.fieldIndex(u"SummFact")));
    form->resize(1000, 680);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // The saved picture is not checked by the test.
    form->grab().save(QStringLiteral("/tmp/velmora-plan-page.png"));
}

} // namespace
} // namespace velmora::test
