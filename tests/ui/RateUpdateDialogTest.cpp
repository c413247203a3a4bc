// The rate update window against a web server of the test's own: the status
// shown at once, the deferred fetch, the account's saved choice, the radio
// buttons' accessible toggle, "Выбор" and "Отказ".
#include "transfer/LocalRateServer.h"
#include "transfer/TransferFixture.h"

#include "book/TextFile.h"
#include "transfer/ui/RateUpdateDialog.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace velmora::test {
namespace {

class RateWindowTest : public TransferTest {
protected:
    // The model gets the test folder, an account key (empty unless given), the local server's
    // address, the scripted Ui, and a clock that reads the book's now.
    std::unique_ptr<RateUpdateModel> model(const QString& key = QString()) {
        return std::make_unique<RateUpdateModel>(folder.path(), key, server.address(), ui,
                                                 [this] { return book.now(); });
    }

    // The server is given one response: status 200, text/xml, and the daily.xml test file as its
    // body.
    LocalRateServer server{
        {200, "text/xml", readAll(transferData(QStringLiteral("daily.xml"))), {}}};
};

TEST_F(RateWindowTest, ShowsItsStatusFirstThenTheBanksRates) {
    auto m = model();
    RateUpdateDialog d(*m);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Обновить курсы валют"));
    d.show();
    EXPECT_EQ(d.statusPanel()->text(), QStringLiteral("Обновляю курсы..."));
    EXPECT_TRUE(d.radio(0)->isChecked());
    EXPECT_EQ(d.radio(2)->text(), QStringLiteral("Фунт стерлингов"));
    // No request has gone out right after show, so the fetch is deferred. QTRY then waits up to
    // ten seconds for updated().
    EXPECT_TRUE(server.requests().isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(d.updated(), 10000);
    EXPECT_EQ(d.statusPanel()->text(), QStringLiteral("Курсы обновлены 12.12.2026 10:30:05"));
    EXPECT_EQ(d.box(0)->text(), QStringLiteral("92,5058"));
    EXPECT_EQ(d.box(1)->text(), QStringLiteral("100,4500"));
    EXPECT_TRUE(d.box(1)->isReadOnly());
    // Every widget that can take focus must carry an accessible name.
    for (QWidget* w : d.findChildren<QWidget*>()) {
        if (w->focusPolicy() != Qt::NoFocus) {
            EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
        }
    }
    // A snapshot is saved only when VELMORA_SNAPSHOTS names a folder.
    const QString dir = qEnvironmentVariable("VELMORA_SNAPSHOTS");
    if (!dir.isEmpty())
        d.grab().save(dir + QStringLiteral("/rates.png"));

    // The pound through the accessible toggle, then "Выбор".
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(d.radio(2));
    ASSERT_TRUE(a && a->actionInterface());
    a->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(m->selected(), 2);
    QTest::mouseClick(d.chooseButton(), Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // The chosen rate is returned and also written, in comma-decimal form, as the third line of
    // lastval.txt.
    EXPECT_EQ(m->result(), 117.021);
    EXPECT_EQ(textfile::readLines(folder.file(QStringLiteral("lastval.txt")))->value(2),
              QStringLiteral("117,0210"));
    EXPECT_TRUE(ui.asked.empty());
}

TEST_F(RateWindowTest, AnAccountWhoseChoiceWasTheEuroOpensWithEuro) {
    // The account's saved choice file, named after its key, is written before the model is built,
    // so the window opens on the euro.
    ASSERT_TRUE(textfile::writeLines(folder.file(QStringLiteral("4.txt")),
                                     {QStringLiteral("2"), QStringLiteral("99,0000")}));
    auto m = model(QStringLiteral("4"));
    RateUpdateDialog d(*m);
    d.show();
    QTRY_VERIFY_WITH_TIMEOUT(d.updated(), 10000);
    EXPECT_TRUE(d.radio(1)->isChecked());
    EXPECT_EQ(d.radio(1)->text(), QStringLiteral("Евро"));
    QTest::mouseClick(d.cancelButton(), Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    // A cancel leaves the model's result empty. The fetched rates are still written, as the check
    // below shows.
    EXPECT_FALSE(m->result());
    // Closed any way: the rates shown are kept for next time.
    EXPECT_EQ(textfile::readLines(folder.file(QStringLiteral("lastval.txt")))->value(1),
              QStringLiteral("100,4500"));
}

} // namespace
} // namespace velmora::test
