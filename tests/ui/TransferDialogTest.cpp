// The transfer window: what it shows, the keys its fields take, Enter and
// Esc, the users' lists, the information line, the calculator buttons, and
// the history window.
#include "transfer/TransferFixture.h"

#include "extras/ui/CalculatorDialog.h"
#include "journal/ui/AmountEdit.h"
#include "store/ui/TableGrid.h"
#include "transfer/ui/TransferDialog.h"
#include "transfer/ui/TransferHistoryDialog.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace velmora::test {
namespace {

using Side = TransferModel::Side;

// Presses the widget through its accessibility action, not a mouse event; the press may land a
// moment later, so callers wait for its effect with QTRY macros.
void pressAccessibly(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    // An ASSERT in a void helper returns from the helper only; the calling test carries on after
    // the recorded failure.
    ASSERT_TRUE(a && a->actionInterface());
    a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

class TransferWindowTest : public TransferTest {
protected:
    // Wallet and card belong to user 1, Иван; dollars is Мария's only account. The accounts are
    // saved before the model is opened, and the dialog is built over the opened model.
    void SetUp() override {
        addUser(QStringLiteral("Иван"));
        maria = addUser(QStringLiteral("Мария"));
        wallet = addAccount(1, QStringLiteral("Кошелек"), QStringLiteral("руб"), "1000");
        card = addAccount(1, QStringLiteral("Карта"), QStringLiteral("EUR"), "50");
        dollars = addAccount(maria, QStringLiteral("Доллары"), QStringLiteral("$"), "10");
        saveAccounts();
        model.open();
        dialog = std::make_unique<TransferDialog>(model, ui);
        dialog->show();
        // Made active and exposed before any test runs, so key clicks reach the focused widgets.
        QApplication::setActiveWindow(dialog.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }

    // Runs `script` on the modal calculator once it is open.
    static void onCalculator(std::function<void(CalculatorDialog&)> script) {
        // Opening the calculator blocks in its own event loop until it closes, so the script is
        // queued beforehand and finds the dialog as the active modal widget once that loop runs.
        QTimer::singleShot(0, [script] {
            auto* calc = qobject_cast<CalculatorDialog*>(QApplication::activeModalWidget());
            if (!calc) {
                // ADD_FAILURE instead of ASSERT, since a fatal assertion inside a queued lambda
                // could not stop the test.
                ADD_FAILURE() << "the calculator did not open";
                return;
            }
            script(*calc);
        });
    }

    // Codes returned when the fixture adds them, compared later with the codes the model reports.
    int maria = 0, wallet = 0, card = 0, dollars = 0;
    TransferModel model{folder.base()};
    // Declared after model, so the dialog is destroyed before the model it was built over.
    std::unique_ptr<TransferDialog> dialog;
};

TEST_F(TransferWindowTest, ShowsBothSidesTheFieldsAndTheRateLine) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Перевод средств"));
    EXPECT_EQ(dialog->objectName(), QStringLiteral("TfmCountOff"));
    EXPECT_EQ(dialog->rateEdit()->text(), QStringLiteral("1"));
    // Both sides start on Иван's first account in руб, so the line asks rubles per ruble and the
    // rate field holds 1.
    EXPECT_EQ(dialog->infoPanel()->text(), QStringLiteral("Сколько руб стоит один руб"));
    EXPECT_EQ(dialog->infoPanel()->palette().color(QPalette::Window), QColor(255, 255, 128));
    EXPECT_EQ(dialog->infoPanel()->toolTip(), dialog->infoPanel()->text());
    EXPECT_EQ(
        dialog->amountEdit()->toolTip(),
        QStringLiteral("Это сумма, которая будет списана со счета источника (в его валюте!)"));
    for (Side s : {Side::Source, Side::Target}) {
        EXPECT_EQ(dialog->userBox(s)->currentText(), QStringLiteral("Иван"));
        // Иван owns two accounts, so each side's grid shows two rows.
        EXPECT_EQ(dialog->accountsGrid(s)->model()->rowCount(), 2);
        EXPECT_EQ(dialog->accountsGrid(s)->model()->headerData(1, Qt::Horizontal).toString(),
                  QStringLiteral("Сокр."));
    }
    // Every visible widget that takes focus needs an accessible name; focusPolicy() of zero is
    // Qt::NoFocus, and children of scroll areas such as viewports are skipped.
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->focusPolicy() || qobject_cast<QAbstractScrollArea*>(w->parent()))
            continue;
        EXPECT_FALSE(w->accessibleName().isEmpty())
            << w->metaObject()->className() << " " << w->objectName().toStdString();
    }
    EXPECT_EQ(dialog->amountCalculator()->toolTip(), QStringLiteral("Калькулятор"));
    EXPECT_EQ(dialog->rateCalculator()->toolTip(), QStringLiteral("Калькулятор"));
    const QString dir = qEnvironmentVariable("VELMORA_SNAPSHOTS");
    // A snapshot is saved only when VELMORA_SNAPSHOTS names a folder.
    if (!dir.isEmpty())
        dialog->grab().save(dir + QStringLiteral("/transfer.png"));
}

TEST_F(TransferWindowTest, FieldsTakeOnlyDigitsAndTheSeparator) {
    for (AmountEdit* e : {dialog->amountEdit(), dialog->rateEdit()}) {
        e->clear();
        // From "1a0.0-,5" only digits and the comma survive: the letter, the dot and the minus are
        // dropped, giving "100,5".
        QTest::keyClicks(e, QStringLiteral("1a0.0-,5"));
        EXPECT_EQ(e->text(), QStringLiteral("100,5"));
        // Backspace removes just the last character, leaving the trailing separator in place.
        QTest::keyClick(e, Qt::Key_Backspace);
        EXPECT_EQ(e->text(), QStringLiteral("100,"));
    }
}

TEST_F(TransferWindowTest, ChangingUsersAndAccountsRewritesTheRateLine) {
    // Index 1 is Мария, the second user added; her single account is in $, so the line now names
    // $.
    dialog->userBox(Side::Target)->setCurrentIndex(1);
    EXPECT_EQ(model.userCode(Side::Target), maria);
    EXPECT_EQ(dialog->accountsGrid(Side::Target)->model()->rowCount(), 1);
    EXPECT_EQ(dialog->infoPanel()->text(), QStringLiteral("Сколько руб стоит один $"));
    TableGrid* source = dialog->accountsGrid(Side::Source);
    // Row 1 of the source grid is Карта, the second account added, in EUR.
    source->setCurrentIndex(source->model()->index(1, 0));
    EXPECT_EQ(model.accountCode(Side::Source), card);
    EXPECT_EQ(dialog->infoPanel()->text(), QStringLiteral("Сколько EUR стоит один $"));
}

TEST_F(TransferWindowTest, EnterChoosesOnlyWithAnAmountAndEscCancels) {
    // With no amount, Enter keeps the dialog open and reports through the ui the one message
    // "Сумма не задана!".
    QTest::keyClick(dialog->amountEdit(), Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("Сумма не задана!")});

    dialog->userBox(Side::Target)->setCurrentIndex(1);
    QTest::keyClicks(dialog->amountEdit(), QStringLiteral("100"));
    // The empty rate field is filled back with 1 when the dialog accepts.
    dialog->rateEdit()->clear();
    // Enter on an accounts grid accepts as well; the order runs from the untouched source row,
    // Кошелек, to Мария's only account.
    QTest::keyClick(dialog->accountsGrid(Side::Target), Qt::Key_Enter);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->rateEdit()->text(), QStringLiteral("1"));
    ASSERT_TRUE(model.confirmed());
    EXPECT_EQ(model.order().source, wallet);
    EXPECT_EQ(model.order().target, dollars);
    EXPECT_EQ(model.order().amount, money("100"));

    // A second model and dialog over the same folder, so Esc is tested on a fresh window whose
    // amount is set.
    TransferModel other(folder.base());
    other.open();
    TransferDialog d(other, ui);
    d.show();
    d.amountEdit()->setText(QStringLiteral("5"));
    QTest::keyClick(d.rateEdit(), Qt::Key_Escape);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_FALSE(other.confirmed());
}

TEST_F(TransferWindowTest, ChooseAndCancelReactToTheAccessiblePress) {
    dialog->amountEdit()->setText(QStringLiteral("7"));
    pressAccessibly(dialog->chooseButton()); // an animated click: it lands a moment later
    // Waits up to five seconds for the delayed press to accept the dialog.
    QTRY_COMPARE_WITH_TIMEOUT(dialog->result(), int(QDialog::Accepted), 5000);
    EXPECT_TRUE(model.confirmed());

    TransferModel other(folder.base());
    other.open();
    TransferDialog d(other, ui);
    d.show();
    d.amountEdit()->setText(QStringLiteral("7"));
    pressAccessibly(d.cancelButton());
    QTRY_VERIFY_WITH_TIMEOUT(!d.isVisible(), 5000);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_FALSE(other.confirmed());
}

TEST_F(TransferWindowTest, CalculatorButtonsWorkOnTheirOwnFields) {
    onCalculator([](CalculatorDialog& calc) {
        using B = CalculatorModel::Button;
        // Keys 1, 5, 0, 0, separator, 5, then Ok: the result 1500,5 lands in the amount field
        // only.
        for (B b : {B::D1, B::D5, B::D0, B::D0, B::Separator, B::D5, B::Ok})
            calc.press(b);
    });
    QTest::mouseClick(dialog->amountCalculator(), Qt::LeftButton);
    EXPECT_EQ(dialog->amountEdit()->text(), QStringLiteral("1500,5"));
    EXPECT_EQ(dialog->rateEdit()->text(), QStringLiteral("1"));

    // The rate starts the calculator from its own number: 1 * 3 = 3.
    onCalculator([](CalculatorDialog& calc) {
        using B = CalculatorModel::Button;
        // Started from the rate field, the calculator shows that field's value, 1.
        EXPECT_EQ(calc.display()->text(), QStringLiteral("1"));
        for (B b : {B::Multiply, B::D3, B::Equals, B::Ok})
            calc.press(b);
    });
    pressAccessibly(dialog->rateCalculator());
    EXPECT_EQ(dialog->rateEdit()->text(), QStringLiteral("3"));
    EXPECT_EQ(dialog->amountEdit()->text(), QStringLiteral("1500,5"));

    // "Отказ" gives the field its own number back, reformatted.
    dialog->amountEdit()->setText(QStringLiteral("2,50"));
    // Cancel returns the field's own number reformatted: "2,50" comes back as "2,5", and the
    // transfer window stays open.
    onCalculator([](CalculatorDialog& calc) { calc.press(CalculatorModel::Button::Cancel); });
    QTest::mouseClick(dialog->amountCalculator(), Qt::LeftButton);
    EXPECT_EQ(dialog->amountEdit()->text(), QStringLiteral("2,5"));
    EXPECT_TRUE(dialog->isVisible());
}

TEST(TransferHistoryWindow, ShowsTheLinesAndCloses) {
    // The first line is empty; the list keeps it as an item, so three lines give three items.
    const QStringList lines = {QString(),
                               QStringLiteral("Дата/время перевода: 12.12.2026 10:30:05"),
                               QStringLiteral("Сумма: 100")};
    TransferHistoryDialog d(lines);
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("История переводов"));
    ASSERT_EQ(d.list()->count(), 3);
    EXPECT_EQ(d.list()->item(0)->text(), QString());
    EXPECT_EQ(d.list()->item(2)->text(), QStringLiteral("Сумма: 100"));
    EXPECT_EQ(d.closeButton()->text(), QStringLiteral("Закрыть"));
    pressAccessibly(d.closeButton());
    QTRY_VERIFY_WITH_TIMEOUT(!d.isVisible(), 5000);
}

} // namespace
} // namespace velmora::test
