// The entry dialogs' windows: Enter, Esc, the amount field's keys, the
// calculator's keys, the month picker, and the journal page's grid colours.
#include "journal/JournalFixture.h"

#include "book/ui/Hints.h"
#include "extras/ui/CalculatorDialog.h"
#include "journal/ExpenseJournal.h"
#include "journal/ui/AmountEdit.h"
#include "journal/ui/AccountPickerDialog.h"
#include "journal/ui/ExpenseEntryDialog.h"
#include "journal/ui/IncomeEntryDialog.h"
#include "journal/ui/JournalPageWidget.h"
#include "journal/ui/MonthPickerDialog.h"
#include "store/ui/TableGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

namespace velmora::test {
namespace {

// Types text key by key; letters outside ASCII go as keys with text only.
void type(QWidget* w, const QString& text) {
    for (QChar c : text) {
        // QTest::keyClick with a char only covers ASCII, which maps to a key code. Anything else
        // is sent with Key_unknown so the widget sees only the event's text.
        if (c.unicode() < 128)
            QTest::keyClick(w, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// JournalFixture supplies the book, folder, ui, dialogs and the money and addRow helpers used
// here.
class EntryDialogs : public JournalFixture {
protected:
    // This is the exchange shared with the dialogs. Tests preset it for edit mode, and an accepted
    // dialog writes confirmed, amount, account and the other fields into it.
    EntryExchange x;

    // x is filled before the model is built because the model reads it. open() has to run before a
    // dialog is made on the model.
    std::unique_ptr<ExpenseEntryModel> openExpense(bool edit = false) {
        x.user = 1;
        x.userName = QStringLiteral("Иван");
        x.editMode = edit;
        auto m = std::make_unique<ExpenseEntryModel>(book.dataFolder(), book.accountFlagLines, x,
                                                     book.today());
        m->open();
        return m;
    }
    // Shows the window without a nested loop, so the test can type into it.
    static void showUp(QDialog& d) {
        d.show();
        // Making the dialog active lets key clicks and the focus checks reach its widgets. The
        // assertion returns only from this helper.
        QApplication::setActiveWindow(&d);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    }
    // Pictures are saved only when VELMORA_SNAPSHOTS names a folder. The file is that folder, then
    // name, then ".png".
    static void maybeSnapshot(QWidget& w, const char* name) {
        const QString dir = qEnvironmentVariable("VELMORA_SNAPSHOTS");
        if (!dir.isEmpty())
            w.grab().save(dir + QLatin1Char('/') + QString::fromUtf8(name) +
                          QStringLiteral(".png"));
    }
};

TEST_F(EntryDialogs, EnterAcceptsFromTheAmountFieldAndTheLists) {
    // Round 0 presses Return in the amount field, round 1 in the categories grid. Both accept, and
    // confirmed is reset between rounds.
    for (int target = 0; target < 2; ++target) {
        auto m = openExpense();
        ExpenseEntryDialog d(*m, ui);
        showUp(d);
        d.amountEdit()->setText(QStringLiteral("10,5"));
        QWidget* w = target == 0 ? static_cast<QWidget*>(d.amountEdit()) : d.categoriesGrid();
        QTest::keyClick(w, Qt::Key_Return);
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_TRUE(x.confirmed);
        // "10,5" with the comma separator becomes 10.5, and the default account is 1.
        EXPECT_EQ(x.amount, money("10.5"));
        EXPECT_EQ(x.account, 1);
        x.confirmed = false;
    }
    // Neither round showed a message.
    EXPECT_TRUE(ui.asked.empty());
}

TEST_F(EntryDialogs, EnterWithoutAmountKeepsTheDialogOpen) {
    auto m = openExpense();
    ExpenseEntryDialog d(*m, ui);
    showUp(d);
    QTest::keyClick(d.amountEdit(), Qt::Key_Enter);
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(x.confirmed);
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("Сумма не задана!")});
}

TEST_F(EntryDialogs, EscCancels) {
    auto m = openExpense();
    ExpenseEntryDialog d(*m, ui);
    showUp(d);
    d.amountEdit()->setText(QStringLiteral("10"));
    // Esc from the note field rejects even with an amount typed. creditCategory stays at -1, and
    // memout.lst exists in the folder afterwards.
    QTest::keyClick(d.noteEdit(), Qt::Key_Escape);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(x.confirmed);
    EXPECT_EQ(x.creditCategory, -1);
    EXPECT_TRUE(QFile::exists(folder.base() + "memout.lst"));
}

TEST_F(EntryDialogs, AmountFieldSwallowsEverythingButDigitsAndTheSeparator) {
    AmountEdit edit;
    // The letters, the space, the Cyrillic letter, the second separator '.', the minus and the 'x'
    // are all dropped, leaving "12,5". Backspace then removes the last digit.
    type(&edit, QStringLiteral("1a2 б,5.-x"));
    EXPECT_EQ(edit.text(), QStringLiteral("12,5"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("12,"));
}

TEST_F(EntryDialogs, AddAndEditModesLookDifferent) {
    auto add = openExpense();
    ExpenseEntryDialog a(*add, ui);
    showUp(a);
    EXPECT_EQ(a.windowTitle(), QStringLiteral("Расходы (добавление)"));
    EXPECT_TRUE(a.userBox()->isVisible());
    EXPECT_TRUE(a.accountsGrid()->isEnabled());
    // Focus starts in the category search, and Tab moves it to the subcategory search.
    EXPECT_TRUE(a.categorySearch()->hasFocus());
    QTest::keyClick(a.categorySearch(), Qt::Key_Tab);
    EXPECT_TRUE(a.subcategorySearch()->hasFocus());
    // Typing "тр" makes category code 2 current, which is row 1 of the grid.
    type(a.categorySearch(), QStringLiteral("тр"));
    EXPECT_EQ(add->currentCode(add->categories()), 2);
    EXPECT_EQ(a.categoriesGrid()->currentIndex().row(), 1);
    // Choosing user 2 by item data narrows the accounts grid to one row.
    a.userBox()->setCurrentIndex(a.userBox()->findData(2));
    EXPECT_EQ(a.accountsGrid()->model()->rowCount(), 1);
    maybeSnapshot(a, "expense_add");
    a.reject();

    // These presets are read by the edit-mode model. The amount then shows with the locale's
    // comma, and account 2 is grid row 1.
    x.amount = money("1500.5");
    x.account = 2;
    x.category = 1;
    auto edit = openExpense(true);
    ExpenseEntryDialog e(*edit, ui);
    showUp(e);
    EXPECT_EQ(e.windowTitle(), QStringLiteral("Расходы (редактирование)"));
    EXPECT_FALSE(e.userBox()->isVisible());
    EXPECT_FALSE(e.accountsGrid()->isEnabled());
    EXPECT_EQ(e.amountEdit()->text(), QStringLiteral("1500,5"));
    EXPECT_EQ(e.accountsGrid()->currentIndex().row(), 1);
    maybeSnapshot(e, "expense_edit");
    e.reject();
}

TEST_F(EntryDialogs, IncomeDialogKeys) {
    x.user = 1;
    IncomeEntryModel m(book.dataFolder(), book.accountFlagLines, x, book.today());
    m.open();
    IncomeEntryDialog d(m, ui);
    showUp(d);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Поступление (добавление)"));
    EXPECT_TRUE(d.amountEdit()->hasFocus());
    // The letter is dropped, so "25o0" gives 250.
    type(d.amountEdit(), QStringLiteral("25o0"));
    maybeSnapshot(d, "income_add");
    QTest::keyClick(d.amountEdit(), Qt::Key_Return);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(x.amount, money("250"));
    EXPECT_EQ(x.item, 1);
}

TEST_F(EntryDialogs, AccountPickerTitlesAndKeys) {
    // The withdrawal round checks Return and the deposit round checks Esc. Each round builds a
    // fresh model and dialog on the same x.
    for (bool deposit : {false, true}) {
        x.user = 1;
        x.amount = money("1500.5");
        x.confirmed = false;
        AccountPickerModel m(book.dataFolder(), book.accountFlagLines, x, book.today(), deposit);
        m.open();
        AccountPickerDialog d(m, ui);
        showUp(d);
        EXPECT_EQ(d.windowTitle(), deposit ? QStringLiteral("Зачисление на счет")
                                           : QStringLiteral("Списание со счета"));
        // The amount field sits in a group box whose title is the model's amountCaption().
        auto* group = d.amountEdit()->parentWidget();
        ASSERT_NE(qobject_cast<QGroupBox*>(group), nullptr);
        EXPECT_EQ(qobject_cast<QGroupBox*>(group)->title(), m.amountCaption());
        EXPECT_TRUE(d.amountEdit()->hasFocus());
        EXPECT_EQ(d.amountEdit()->text(), QStringLiteral("1500,5"));
        if (deposit) {
            QTest::keyClick(d.amountEdit(), Qt::Key_Escape);
            EXPECT_EQ(d.result(), QDialog::Rejected);
            EXPECT_FALSE(x.confirmed);
        } else {
            // Moves the cursor to the end without selecting. The typed 5 is then appended to
            // "1500,5" instead of replacing text, giving 1500.55.
            d.amountEdit()->end(false);
            type(d.amountEdit(), QStringLiteral("x5"));
            QTest::keyClick(d.amountEdit(), Qt::Key_Return);
            EXPECT_EQ(d.result(), QDialog::Accepted);
            EXPECT_EQ(x.amount, money("1500.55"));
            EXPECT_EQ(x.account, 1);
        }
    }
}

TEST_F(EntryDialogs, CalculatorKeysReachTheModel) {
    // Starts the calculator at 0.
    CalculatorDialog calc(0);
    showUp(calc);
    // Only keypad keys reach the calculator: 3, minus, 5. The display then shows the last operand,
    // 5.
    QTest::keyClick(&calc, Qt::Key_3, Qt::KeypadModifier);
    QTest::keyClick(&calc, Qt::Key_Minus, Qt::KeypadModifier);
    QTest::keyClick(&calc, Qt::Key_5, Qt::KeypadModifier);
    QTest::keyClick(&calc, Qt::Key_7);      // the main keyboard's digits do nothing
    QTest::keyClick(&calc, Qt::Key_Return); // nor does Enter
    EXPECT_TRUE(calc.isVisible());
    EXPECT_EQ(calc.display()->text(), QStringLiteral("5"));
    // NumLock gives the result, 3 − 5 = −2.
    QTest::keyClick(&calc, Qt::Key_NumLock);
    EXPECT_EQ(calc.display()->text(), QStringLiteral("-2"));
    maybeSnapshot(calc, "calculator");
    QTest::keyClick(&calc, Qt::Key_Escape);
    // After Esc rejects the dialog, the model's value reads 0.0.
    EXPECT_EQ(calc.result(), QDialog::Rejected);
    EXPECT_EQ(calc.model().value(), 0.0);
}

TEST_F(EntryDialogs, MonthPickerTakesNoTypingAndReturnsTheChoice) {
    MonthPickerModel m(QDate(2012, 5, 20));
    MonthPickerDialog d(m);
    showUp(d);
    // For this date the month box starts at "Март". Typing "ию" does not change it.
    EXPECT_EQ(d.monthBox()->currentText(), QStringLiteral("Март"));
    type(d.monthBox(), QStringLiteral("ию"));
    EXPECT_EQ(d.monthBox()->currentText(), QStringLiteral("Март"));
    d.yearBox()->setValue(2011);
    // Return confirms the shown month and the year set above, returned as the texts "3" and
    // "2011".
    QTest::keyClick(d.monthBox(), Qt::Key_Return);
    EXPECT_TRUE(m.confirmed());
    EXPECT_EQ(m.monthText(), QStringLiteral("3"));
    EXPECT_EQ(m.yearText(), QStringLiteral("2011"));
}

TEST_F(EntryDialogs, JournalPageShowsColoursTotalsAndUnchecksTheFilter) {
    // Both rows fall in March 2012 on different accounts, 1 and 3. Only the first has a note.
    addRow(book.tbRash, {{"Code", 1},
                         {"CatPont", 1},
                         {"Date", QDate(2012, 3, 1)},
                         {"Month", 3},
                         {"Year", 2012},
                         {"UserPoint", 1},
                         {"CountPoint", 1},
                         {"Summ", "10.5"},
                         {"Info", "хлеб"}});
    addRow(book.tbRash, {{"Code", 2},
                         {"CatPont", 2},
                         {"Date", QDate(2012, 3, 2)},
                         {"Month", 3},
                         {"Year", 2012},
                         {"UserPoint", 1},
                         {"CountPoint", 3},
                         {"Summ", "2"}});
    ExpenseJournal journal(book, ui, dialogs);
    // The month total is computed before the page is built, so the total labels have a value to
    // show.
    journal.updateMonthTotal();
    JournalPageWidget page(JournalPageWidget::Kind::Expense, journal, book, ui, nullptr);
    page.resize(900, 400);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    QAbstractItemModel* model = page.grid()->model();
    EXPECT_EQ(model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Категория расхода"));
    EXPECT_EQ(model->headerData(7, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Сумма"));
    // The first row gets a light green background and the second none.
    EXPECT_EQ(model->data(model->index(0, 0), Qt::BackgroundRole).value<QColor>(),
              QColor(0xC0, 0xFF, 0xC0));
    EXPECT_FALSE(model->data(model->index(1, 0), Qt::BackgroundRole).isValid());
    EXPECT_EQ(page.totalCaption()->text(), QStringLiteral("Расход за 03.2012 = "));
    EXPECT_EQ(page.totalValue()->text(),
              QStringLiteral("70 руб")); // 10.5 + 2 * 30 = 70.5, half to even
    maybeSnapshot(page, "expense_page");
    // Each named child must be found, carry this exact hint, and have an accessible name. The
    // filter box's hint starts with '|' as written.
    struct Hint {
        const char* name;
        const char* hint;
    } hints[] = {{"bAdd", "Добавить расход"},
                 {"bDelete", "Удалить текущую запись"},
                 {"bEdit", "Редактировать текущую запись"},
                 {"cbOutListFilter", "|Фильтровать таблицу по полям: месяц, год"}};
    for (const Hint& h : hints) {
        auto* w = page.findChild<QWidget*>(QLatin1String(h.name));
        ASSERT_NE(w, nullptr) << h.name;
        EXPECT_EQ(hintAt(w), QString::fromUtf8(h.hint)) << h.name;
        EXPECT_FALSE(w->accessibleName().isEmpty()) << h.name;
    }

    // Checking the by-month box filters the journal table to the shown month and year.
    page.byMonthBox()->setChecked(true);
    EXPECT_EQ(book.tbRash.filter(), QStringLiteral("month=3 and year=2012"));
    // Changing the month unchecks the filter and clears it. The total follows to April, which has
    // no rows, so it shows 0.
    page.monthBox()->setValue(4);
    EXPECT_FALSE(page.byMonthBox()->isChecked());
    EXPECT_FALSE(book.tbRash.filtered());
    EXPECT_EQ(page.totalCaption()->text(), QStringLiteral("Расход за 04.2012 = "));
    EXPECT_EQ(page.totalValue()->text(), QStringLiteral("0 руб"));
}

} // namespace
} // namespace velmora::test
