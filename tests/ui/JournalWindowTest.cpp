// The journal pages inside the main window over the sample book: placed on
// their pages, following the shared user choice and the settings, and an
// expense added through the real dialog.
#include "book/BookSource.h"
#include "book/SettingsRows.h"
#include "shell/Startup.h"
#include "book/UserChoice.h"
#include "shell/ui/MainForm.h"
#include "WindowParts.h"
#include "books/Balance.h"
#include "journal/ui/AmountEdit.h"
#include "journal/ui/ExpenseEntryDialog.h"
#include "journal/ui/JournalModule.h"
#include "journal/ui/JournalPageWidget.h"
#include "store/ui/TableGrid.h"

#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

// Each test gets its own program folder built from the sample source, with optionally rewritten
// settings rows, and a main form that has a fixed clock and installed users, settings and journals
// before start() runs.
class JournalWindow : public ::testing::Test {
protected:
    void SetUp() override {
        test::useRussianLocale();
        booksource::buildBook(QStringLiteral(VELMORA_SAMPLE_SOURCE), folder.base());
        // Runs before the form is created, so the rewritten settings table is already saved in the
        // folder that the form opens.
        rememberRows();
        form = std::make_unique<TMainForm>(folder.path());
        // A fixed current time keeps the month captions and month filters the same whatever day
        // the tests run.
        form->book().setNow(QDateTime(QDate(2027, 1, 2), QTime(12, 0)));
        parts = test::installUsersAndSettings(*form);
        journals = installJournals(form->context());
        form->start();
    }
    void TearDown() override {
        // The central widget, with the journal pages in it, is deleted while the form still
        // exists; only then is the form released.
        form->close();
        delete form->centralWidget();
        form.reset();
    }
    // Settings rows as a previous run left them; nothing unless a test sets `rows`.
    std::function<void(Table&)> rows;
    void rememberRows() {
        if (!rows)
            return;
        // A separate Book loads the folder, applies the test's rows to tbSets and saves the table
        // back.
        Book book(folder.path());
        ASSERT_TRUE(book.load());
        rows(book.tbSets);
        ASSERT_TRUE(book.saveTable(book.tbSets));
        checkFirstStart(folder.path()); // not the first start: the rows are applied as they are
    }
    Money balance(int account) {
        // Clears any filter the journal left on tbCounts, so locateInt can find the account.
        Table& c = form->book().tbCounts;
        c.setFiltered(false);
        EXPECT_TRUE(c.locateInt(u"Code", account));
        return c.field(u"Sum").asMoney();
    }

    test::ProgramFolder folder;
    std::unique_ptr<TMainForm> form;
    test::UsersAndSettings* parts = nullptr;
    JournalModule* journals = nullptr;
};

TEST_F(JournalWindow, PagesArePutInAndShowTheMonth) {
    JournalPageWidget* expense = journals->expensePage();
    ASSERT_NE(expense, nullptr);
    EXPECT_EQ(expense->parentWidget(), form->page(QStringLiteral("tsList")));
    EXPECT_EQ(journals->incomePage()->parentWidget(), form->page(QStringLiteral("tsInList")));
    // Only the fixed opening words are compared, since the rest of the caption holds the month.
    EXPECT_EQ(expense->totalCaption()->text().left(10), QStringLiteral("Расход за "));
    EXPECT_EQ(journals->incomePage()->totalCaption()->text().left(9), QStringLiteral("Доход за "));
    EXPECT_GT(expense->grid()->model()->rowCount(), 0); // the sample's expenses
}

TEST_F(JournalWindow, FollowsTheChosenUserAndGivesItsStateToTheSettings) {
    JournalPageWidget* expense = journals->expensePage();
    Table& rash = form->book().tbRash;
    // All users must be off for choosing user 2 to narrow tbRash to UserPoint=2.
    expense->allUsersBox()->setChecked(false);
    parts->userChoice.choose(2);
    EXPECT_EQ(rash.filter(), QStringLiteral("UserPoint=2"));
    expense->byMonthBox()->setChecked(true);
    // Moves to the next month and wraps 12 to 1 (5 gives 6, 12 gives 1); the test expects a month
    // change to clear the by-month box.
    expense->monthBox()->setValue(expense->monthBox()->value() % 12 + 1);
    EXPECT_FALSE(expense->byMonthBox()->isChecked());
    // collect() copies the page state into settings.options, where both flags and the month must
    // match the page.
    parts->settings.collect();
    EXPECT_FALSE(parts->settings.options.cbOutListAll);
    EXPECT_FALSE(parts->settings.options.cbOutListFilter);
    EXPECT_EQ(parts->settings.options.seMonthOut, expense->monthBox()->value());
}

// At the window's first size both grids show every column whole, "Сумма"
// included, the note keeping a readable width; the income titles are blue.
TEST_F(JournalWindow, EveryColumnIsInSightAtTheFirstSize) {
    // The window's first size on a desktop (the test screen is smaller).
    form->resize(1000, 680);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // Shows each page in turn (0 for expenses, 1 for income) and processes events so the grid is
    // laid out before it is measured.
    for (JournalPageWidget* page : {journals->expensePage(), journals->incomePage()}) {
        form->showPage(page == journals->expensePage() ? 0 : 1);
        QApplication::processEvents();
        TableGrid* grid = page->grid();
        SCOPED_TRACE(grid->objectName().toStdString());
        const int columns = grid->model()->columnCount();
        const int last = columns - 1;
        EXPECT_EQ(grid->model()->headerData(last, Qt::Horizontal).toString(),
                  QStringLiteral("Сумма"));
        // The last column's right edge must lie inside the viewport, so Сумма is visible without
        // scrolling.
        EXPECT_LE(grid->columnViewportPosition(last) + grid->columnWidth(last),
                  grid->viewport()->width());
        // The note column sits at index 5 on the expense grid and at index 4 on the income grid.
        const int note = page == journals->expensePage() ? 5 : 4;
        EXPECT_EQ(grid->model()->headerData(note, Qt::Horizontal).toString(),
                  QStringLiteral("Примечание"));
        EXPECT_GE(grid->columnWidth(note), 80);
        // Every title fits its column ("Ед." was cut).
        for (int c = 0; c < columns; ++c) {
            const QString title = grid->model()->headerData(c, Qt::Horizontal).toString();
            // The title's text width plus 8 pixels must not exceed its column's width.
            EXPECT_LE(grid->horizontalHeader()->fontMetrics().horizontalAdvance(title) + 8,
                      grid->columnWidth(c))
                << title.toStdString();
        }
    }

    // Blue titles on the income grid, black ones on the expense grid.
    auto bluePixels = [](QWidget* header) {
        const QImage image = header->grab().toImage();
        int blue = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // A pixel counts as blue when its blue channel is above 200 and red and green are
                // below 60; the bool adds as 0 or 1.
                blue += c.blue() > 200 && c.red() < 60 && c.green() < 60;
            }
        return blue;
    };
    EXPECT_GT(bluePixels(journals->incomePage()->grid()->horizontalHeader()), 50);
    EXPECT_EQ(bluePixels(journals->expensePage()->grid()->horizontalHeader()), 0);
}

// The subclass sets rows before calling the base SetUp, because rememberRows reads rows there;
// setting it later would have no effect.
class JournalWindowRestored : public JournalWindow {
protected:
    void SetUp() override {
        // From these rows the test expects user 2, the month filter on for month 5 of 2020, and
        // the currency shown after the total.
        rows = [](Table& sets) {
            SetIniParam(sets, QStringLiteral("cbSaveFilters"), 0, QString(), true, 0);
            SetIniParam(sets, QStringLiteral("UserName"), 2, QString(), false, 0);
            SetIniParam(sets, QStringLiteral("cbOutListAll"), 0, QString(), false, 0);
            SetIniParam(sets, QStringLiteral("seMonthOut"), 5, QString(), false, 0);
            SetIniParam(sets, QStringLiteral("seYearOut"), 2020, QString(), false, 0);
            SetIniParam(sets, QStringLiteral("cbOutListFilter"), 0, QString(), true, 0);
            SetIniParam(sets, QStringLiteral("eVal"), 0, QStringLiteral("грн"), false, 0);
        };
        JournalWindow::SetUp();
    }
};

TEST_F(JournalWindowRestored, SettingsRowsRestoreTheFilterBar) {
    JournalPageWidget* expense = journals->expensePage();
    EXPECT_FALSE(expense->allUsersBox()->isChecked());
    EXPECT_TRUE(expense->byMonthBox()->isChecked());
    EXPECT_EQ(expense->monthBox()->value(), 5);
    EXPECT_EQ(expense->yearBox()->value(), 2020);
    // The user and month terms are joined with "and", and the caption prints the month with two
    // digits.
    EXPECT_EQ(form->book().tbRash.filter(),
              QStringLiteral("UserPoint=2 and month=5 and year=2020"));
    EXPECT_EQ(expense->totalCaption()->text(), QStringLiteral("Расход за 05.2020 = "));
    EXPECT_TRUE(expense->totalValue()->text().endsWith(QStringLiteral(" грн")));
    // The other journal keeps its own state.
    EXPECT_TRUE(journals->incomePage()->allUsersBox()->isChecked());
    // The income page has no rows of its own here, so it keeps all users checked and month 1.
    EXPECT_EQ(journals->incomePage()->monthBox()->value(), 1);
}

// Widths a user set and the settings kept win over the first-size ones.
class JournalWindowWidths : public JournalWindow {
protected:
    void SetUp() override {
        rows = [](Table& sets) {
            // Each key is a grid name and a column index: grdOutData is the expense grid and
            // grdInList is the income grid.
            SetIniParam(sets, QStringLiteral("grdOutData-0"), 260, QString(), false, 0);
            SetIniParam(sets, QStringLiteral("grdOutData-7"), 140, QString(), false, 0);
            SetIniParam(sets, QStringLiteral("grdInList-6"), 150, QString(), false, 0);
        };
        JournalWindow::SetUp();
    }
};

TEST_F(JournalWindowWidths, StoredWidthsWin) {
    EXPECT_EQ(journals->expensePage()->grid()->columnWidth(0), 260);
    EXPECT_EQ(journals->expensePage()->grid()->columnWidth(7), 140);
    EXPECT_EQ(journals->incomePage()->grid()->columnWidth(6), 150);
}

TEST_F(JournalWindow, AddAnExpenseThroughTheDialog) {
    Book& book = form->book();
    const int before = book.tbRash.totalRecordCount();
    bool sawDialog = false;
    int account = 0;
    Money start;
    // addEntry runs the dialog modally, so the checks are queued on a zero timer that fires inside
    // the dialog's event loop.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<ExpenseEntryDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        sawDialog = true;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Расходы (добавление)"));
        // The decimal comma matches the Russian locale set in SetUp.
        dialog->amountEdit()->setText(QStringLiteral("10,50"));
        // Reads the account from the accounts grid's current record and its balance before the
        // entry is posted, so the change can be checked afterwards.
        account = dialog->accountsGrid()->tableModel()->table().field(u"Code").asInt();
        start = balance(account);
        QTest::keyClick(dialog->amountEdit(), Qt::Key_Return);
    });
    journals->expenses().addEntry();
    // If the timer never found the dialog, the later checks would mean nothing, so this stops the
    // test.
    ASSERT_TRUE(sawDialog);
    EXPECT_EQ(book.tbRash.totalRecordCount(), before + 1);
    book.tbRash.last();
    EXPECT_EQ(book.tbRash.field(u"Summ").asMoney(), Money::fromRaw(105000));
    EXPECT_EQ(book.tbRash.field(u"CountPoint").asInt(), account);
    // The account's balance must fall by exactly the posted amount.
    EXPECT_EQ(balance(account), start - Money::fromRaw(105000));
}

} // namespace
