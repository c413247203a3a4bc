// The credits module in a window of its own over the sample book: the page
// and its filter boxes, the grid's colours, the reminders group, the start's
// warnings, and the two dialogs driven as a user would.
#include "book/Book.h"
#include "book/BookSource.h"
#include "book/Settings.h"
#include "book/ShellHooks.h"
#include "book/UserChoice.h"
#include "book/ui/ModuleContext.h"
#include "credit/AddCreditModel.h"
#include "credit/CreditPaymentModel.h"
#include "credit/ui/AddCreditDialog.h"
#include "credit/ui/CreditModule.h"
#include "credit/ui/CreditPage.h"
#include "credit/ui/CreditPaymentDialog.h"
#include "credit/ui/RemindersGroup.h"
#include "journal/ui/AmountEdit.h"
#include "store/ui/DbNavigator.h"
#include "store/ui/TableGrid.h"
#include "support/FakeUi.h"
#include "support/TestSupport.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

// Looks up the widget's accessibility interface and runs the named action on it, a press unless
// told otherwise. The assertion names the widget by its objectName when there is no interface or
// no action interface. Because ASSERT_TRUE returns only from this void helper, the calling test
// carries on after that failure.
void act(QWidget* widget, const QString& action = QAccessibleActionInterface::pressAction()) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget);
    ASSERT_TRUE(a && a->actionInterface()) << widget->objectName().toStdString();
    a->actionInterface()->doAction(action);
}

class CreditModuleWindow : public ::testing::Test {
protected:
    // Builds the sample book into the program folder and loads it, fixes the book's clock, and
    // wires every callback of the module context to this window. After this, install() can be
    // called.
    CreditModuleWindow() {
        // The expected texts below are Russian, and amounts use the comma as their separator, as
        // in "30,00", so the locale is set before anything is built.
        useRussianLocale();
        booksource::buildBook(QStringLiteral(VELMORA_SAMPLE_SOURCE), folder.base());
        EXPECT_TRUE(book.load()) << book.loadError.toStdString();
        // The sample's car loan was due on 15 January; its lender's loan on 1 February.
        book.setNow(QDateTime(QDate(2027, 1, 20), QTime(9, 0)));
        // Gives the user choice a record for user 1 before the module reads it. Later, choose(2)
        // moves to the other user.
        userChoice.ensureRecord(1);
        window.setCentralWidget(optionsPage);
        // The layout belongs to optionsPage. addOptionsGroup relies on layout() not being null.
        new QVBoxLayout(optionsPage);
        ctx.window = &window;
        // The module's options groups land on the options page, which the reminders test checks as
        // the group's parent.
        ctx.addOptionsGroup = [this](QWidget* group) { optionsPage->layout()->addWidget(group); };
        // Page contents are reparented to the window, so they go with it. They are also kept by
        // page name, for example "tsCredit", so the tests can compare them.
        ctx.setPageContent = [this](const QString& page, QWidget* content) {
            content->setParent(&window);
            pages[page] = content;
        };
        // Help requests are recorded as strings: page numbers as their decimal text, topics as
        // they are.
        ctx.openHelpPage = [this](int n) { help << QString::number(n); };
        ctx.openHelpTopic = [this](const QString& topic) { help << topic; };
        // The module gets a plain combo box as its user list, parented where it asks.
        ctx.newUserList = [](QWidget* parent) { return new QComboBox(parent); };
    }

    // The callback counts how often the module asks for the credit page to be shown. The reminders
    // test expects one such request.
    CreditModule* install() {
        return installCredits(ctx, [this] { ++creditPageShown; });
    }
    // Members initialize in declaration order. The folder must come before the book, which takes
    // folder.path(), and the book before settings, userChoice and ctx, which refer to it.
    ProgramFolder folder;
    Book book{folder.path()};
    FakeUi ui;
    ShellHooks hooks;
    Settings settings{book};
    UserChoice userChoice{book};
    ModuleServices services;
    // ctx holds the members above. Its window is null here and set in the constructor; the empty
    // braces leave the remaining callbacks unset until the constructor fills them.
    ModuleContext ctx{book, ui, hooks, settings, userChoice, services, nullptr, {}, {}, {}, {}, {}};
    QMainWindow window;
    // No delete is needed: setCentralWidget gives the window ownership of this page.
    QWidget* optionsPage = new QWidget;
    // These pointers are not owned; the window owns the pages they point to.
    std::map<QString, QWidget*> pages;
    QStringList help;
    int creditPageShown = 0;
};

TEST_F(CreditModuleWindow, PageFiltersColoursAndLines) {
    CreditModule* module = install();
    CreditPage* page = module->page();
    ASSERT_TRUE(page);
    EXPECT_EQ(pages[QStringLiteral("tsCredit")], page);
    EXPECT_EQ(services.find<Credits>(), &module->credits());
    EXPECT_EQ(page->creditGrid()->objectName(), QStringLiteral("grdCredit"));
    EXPECT_EQ(page->loanGrid()->objectName(), QStringLiteral("grdDolg"));
    EXPECT_EQ(page->allCreditBox()->accessibleName(), QStringLiteral("По всем пользователям"));
    EXPECT_EQ(page->noCreditBox()->accessibleName(), QStringLiteral("Скрыть погашенные"));
    EXPECT_TRUE(page->allCreditBox()->isChecked());
    EXPECT_FALSE(page->noCreditBox()->isChecked());

    // The page as entering it leaves it: the last obligation, its payments.
    book.tbCrList.setFiltered(true);
    // first() makes the first obligation current. The info line, the total and the payments grid
    // are all derived from that current record.
    book.tbCredit.first();
    EXPECT_EQ(page->infoLine()->text(),
              QStringLiteral(" Это кредит. Ежемесячная сумма: 18500. Осталось выплачивать: 30 мес."));
    EXPECT_EQ(page->totalLine()->text(), QStringLiteral("  Итого: 111000"));
    EXPECT_EQ(page->paymentGrid()->model()->rowCount(), 6);

    // The overdue car loan is red, the brother's debt is bold.
    const QAbstractItemModel* m = page->creditGrid()->model();
    // The colours are read row by row from the grid's model, so moving the current record does not
    // change them. Row 0 is red and not bold; row 1 is bold.
    book.tbCredit.last();
    EXPECT_EQ(m->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_TRUE(m->index(1, 0).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(m->index(0, 0).data(Qt::FontRole).value<QFont>().bold());

    // The boxes work by the accessibility toggle as by a click; the user choice re-filters.
    act(page->allCreditBox(), QAccessibleActionInterface::toggleAction());
    EXPECT_FALSE(module->credits().allCredit);
    EXPECT_EQ(book.tbCredit.filter(), QStringLiteral("UserPoint=1"));
    EXPECT_EQ(m->rowCount(), 1);
    // Choosing another user rebuilds the filter at once. The current record and the info line then
    // follow the brother's debt.
    userChoice.choose(2);
    EXPECT_EQ(book.tbCredit.filter(), QStringLiteral("UserPoint=2"));
    EXPECT_EQ(book.tbCredit.field(u"Name").asText(), QStringLiteral("Долг брату"));
    EXPECT_EQ(page->infoLine()->text(),
              QStringLiteral(" Это долг (я должен). Сумма долга: 15000"));
    // The hide-paid box adds a disabled=false clause directly after the user clause.
    act(page->noCreditBox(), QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(book.tbCredit.filter(), QStringLiteral("UserPoint=2and disabled=false"));

    // The boxes go to the settings and come back from them.
    settings.collect();
    EXPECT_FALSE(settings.options.cbAllCredit);
    EXPECT_TRUE(settings.options.cbNoCredit);
    settings.options.cbAllCredit = true;
    settings.options.cbNoCredit = false;
    settings.restoreBinders();
    EXPECT_TRUE(page->allCreditBox()->isChecked());
    EXPECT_FALSE(page->noCreditBox()->isChecked());
    EXPECT_FALSE(book.tbCredit.filtered());

    // Sizes the window and the page, then saves a picture of the page. Whether the save succeeds
    // is not checked.
    window.resize(1055, 650);
    page->resize(900, 600);
    page->grab().save(QStringLiteral("/tmp/velmora-credit-page.png"));
}

TEST_F(CreditModuleWindow, RemindersGroupAndTheStartsWarnings) {
    CreditModule* module = install();
    RemindersGroup* group = module->remindersGroup();
    ASSERT_TRUE(group);
    // The group was added through addOptionsGroup, so its parent is the options page.
    EXPECT_EQ(group->parentWidget(), optionsPage);
    EXPECT_EQ(group->title(), QStringLiteral("Ежемесячные напоминания: "));
    const QAbstractItemModel* m = group->grid()->model();
    EXPECT_EQ(m->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Активно"));
    // The first reminder's "Активно" column shows "Да".
    EXPECT_EQ(m->index(0, 0).data().toString(), QStringLiteral("Да"));
    ASSERT_EQ(group->menu()->actions().size(), 1);
    EXPECT_EQ(group->menu()->actions()[0]->text(), QStringLiteral("Показать в этом месяце"));

    // install() must have set the hook. Calling it shows the two reminder texts and then the
    // overdue warning. It also asks once for the credit page and leaves the overdue car loan as
    // the current record.
    ASSERT_TRUE(hooks.showReminders);
    hooks.showReminders();
    EXPECT_EQ(ui.messages(), (QStringList{QStringLiteral("Оплатить квартплату и электроэнергию"),
                                          QStringLiteral("Передать показания счётчиков воды"),
                                          QStringLiteral("Вы просрочили выплату по кредиту/долгу!")}));
    EXPECT_EQ(creditPageShown, 1);
    EXPECT_EQ(book.tbCredit.field(u"Name").asText(), QStringLiteral("Автокредит"));

    // Shown again at the next start once the menu item is used.
    ui.asked.clear();
    book.tbShow.first();
    // Triggers the menu's only action on the first reminder row, made current just above.
    group->menu()->actions()[0]->trigger();
    // With cbShowTrue off, the hook shows nothing. With it on, the same reminders come back,
    // starting with the first.
    settings.options.cbShowTrue = false;
    hooks.showReminders();
    EXPECT_TRUE(ui.asked.empty());
    settings.options.cbShowTrue = true;
    hooks.showReminders();
    EXPECT_EQ(ui.messages().value(0), QStringLiteral("Оплатить квартплату и электроэнергию"));
}

TEST_F(CreditModuleWindow, PaymentDialogThroughTheNavigator) {
    CreditModule* module = install();
    // The test starts with the last obligation current, the brother's debt.
    book.tbCredit.last(); // the brother's debt
    QString caption, info;
    bool firstShown = true;
    // The zero-delay timer fires inside the modal loop that the click below starts. That is how
    // the dialog can be found as the active modal widget and typed into.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CreditPaymentDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "the payment window is not shown";
            return;
        }
        caption = dialog->windowTitle();
        // For a debt, the first-payment label stays hidden.
        firstShown = dialog->firstPaymentLabel()->isVisible();
        dialog->sumEdit()->clear();
        // Types "1x2,5" into the cleared field, then presses Return. The field takes digits and
        // the separator only.
        QTest::keyClicks(dialog->sumEdit(), QStringLiteral("1x2,5"));
        QTest::keyClick(dialog->sumEdit(), Qt::Key_Return);
    });
    // Without the journals there is no account picker: the debt's payment is not kept.
    module->page()->paymentNavigator()->button(DbNavigator::Insert)->click();
    EXPECT_EQ(caption, QStringLiteral("Погашение долга"));
    EXPECT_FALSE(firstShown);
    // The payments table holds 7 records in all, so the insert added none.
    EXPECT_EQ(book.tbCrList.totalRecordCount(), 7);
}

class CreditDialogs : public ::testing::Test {
protected:
    // This fixture needs no book, only the locale and a fake UI that records messages.
    CreditDialogs() { useRussianLocale(); }
    FakeUi ui;
};

TEST_F(CreditDialogs, ObligationDialogTabFollowsTheTypeAndEnterChecks) {
    // The arguments are the add mode, id and name pairs of two users, the preset user 2 with that
    // user's name, and a date.
    AddCreditModel model(AddCreditModel::Mode::Add, {{1, "Иван"}, {2, "Мария"}}, 2,
                         QStringLiteral("Мария"), QDate(2012, 1, 31));
    AddCreditDialog dialog(model, ui);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Кредит/долг (добавление)"));
    EXPECT_EQ(dialog.userBox()->currentText(), QStringLiteral("Мария"));
    EXPECT_EQ(dialog.tabs()->currentIndex(), 0);
    // Toggling the debt button switches the tabs to the debt page. A tab picked by hand is turned
    // back, so the tab always follows the chosen type.
    act(dialog.debtButton(), QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(dialog.tabs()->currentIndex(), 1);
    dialog.tabs()->setCurrentIndex(0); // picked by hand: undone
    EXPECT_EQ(dialog.tabs()->currentIndex(), 1);

    dialog.show();
    QTest::keyClicks(dialog.nameEdit(), QStringLiteral("Sosed"));
    // Return with no debt sum is refused with a message, and the dialog stays open.
    QTest::keyClick(dialog.nameEdit(), Qt::Key_Return);
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("Сумма долга не задана!")});
    EXPECT_TRUE(dialog.isVisible());
    // "3a0,0.0" becomes "30,00". The letter is dropped, the first comma is kept, and the later '.'
    // is dropped because a separator is already there.
    QTest::keyClicks(dialog.dolgSumEdit(), QStringLiteral("3a0,0.0"));
    EXPECT_EQ(dialog.dolgSumEdit()->text(), QStringLiteral("30,00"));
    dialog.monthCountEdit()->clear();
    // The month count takes digits only, so "1,2" becomes "12".
    QTest::keyClicks(dialog.monthCountEdit(), QStringLiteral("1,2"));
    EXPECT_EQ(dialog.monthCountEdit()->text(), QStringLiteral("12"));
    // Enter accepts from the sum field. The model's result then holds a debt, not a credit, with
    // the typed name, 30 units and user 2.
    QTest::keyClick(dialog.dolgSumEdit(), Qt::Key_Enter);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_TRUE(model.accepted());
    EXPECT_FALSE(model.result().isCredit);
    EXPECT_EQ(model.result().name, QStringLiteral("Sosed"));
    EXPECT_EQ(model.result().dolgSum, Money::fromUnits(30));
    EXPECT_EQ(model.result().user, 2);
}

TEST_F(CreditDialogs, PaymentDialogShowsTheFirstPayment) {
    CreditPaymentModel::Input in;
    in.name = QStringLiteral("Холодильник");
    // The preset sum appears in the field as "10000". firstPayment shows the first-payment label,
    // and a credit name gives the credit caption.
    in.presetSum = Money::fromUnits(10000);
    in.today = QDate(2012, 3, 15);
    in.firstPayment = true;
    CreditPaymentModel model(in);
    CreditPaymentDialog dialog(model, ui);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Погашение кредита"));
    EXPECT_TRUE(dialog.firstPaymentLabel()->isVisible());
    EXPECT_EQ(dialog.sumEdit()->text(), QStringLiteral("10000"));
    dialog.sumEdit()->clear();
    // An empty sum asks one question and keeps the dialog open. Esc then rejects, so the model is
    // not accepted.
    QTest::keyClick(dialog.sumEdit(), Qt::Key_Return);
    EXPECT_EQ(ui.asked.size(), 1u); // an empty sum is refused
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(dialog.sumEdit(), Qt::Key_Escape);
    EXPECT_FALSE(model.accepted());
}

} // namespace
} // namespace velmora::test
