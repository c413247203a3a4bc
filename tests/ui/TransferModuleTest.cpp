// The transfer module in the real main window over the sample book: its
// commands on the accounts panel, the history window from the menu, and the
// rates server taken from velmora.ini at start and written back at close.
#include "transfer/ui/TransferModule.h"
#include "WindowParts.h"
#include "book/BookSource.h"
#include "book/Settings.h"
#include "book/TextFile.h"
#include "books/ui/AccountsPanel.h"
#include "books/ui/BooksModule.h"
#include "support/TestSupport.h"
#include "transfer/Transfers.h"
#include "transfer/ui/TransferHistoryDialog.h"
#include "users/ui/AvatarPicture.h"
#include "users/ui/UsersPage.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

TEST(TransferModule, PutsItsCommandsOnTheAccountsPanel) {
    ProgramFolder folder;
    booksource::buildBook(QStringLiteral(VELMORA_SAMPLE_SOURCE), folder.base());
    {
        // Written before the form is created, so start() reads RateServer from the [MainForm]
        // section.
        QFile ini(folder.file(QStringLiteral("velmora.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[MainForm]\nRateServer=http://127.0.0.1:9\n");
    }
    // The log holds an empty line and one text line; the history window must show both unchanged.
    ASSERT_TRUE(textfile::writeLines(folder.base() + QStringLiteral("countout.txt"),
                                     {QString(), QStringLiteral("Сумма: 5")}));
    auto form = std::make_unique<TMainForm>(folder.path());
    // Modules are installed before start(), so their commands and services are in place when the
    // book loads.
    installUsersAndSettings(*form);
    BooksModule* books = installBooks(form->context());
    TransferModule* module = installTransfer(form->context());
    form->start();
    ASSERT_FALSE(form->book().loadFailed);
    // The service found by type must be the module's own Transfers instance, not a copy.
    EXPECT_EQ(form->context().services.find<Transfers>(), &module->transfers());
    EXPECT_EQ(module->transfers().serviceAddress, QStringLiteral("http://127.0.0.1:9"));

    AccountsPanel* panel = books->accountsPanel();
    auto* transfer = panel->findChild<QToolButton*>(QStringLiteral("sbCountOff"));
    ASSERT_TRUE(transfer);
    EXPECT_EQ(transfer->text(), QStringLiteral("Перевод между счетами"));
    EXPECT_EQ(transfer->accessibleName(), QStringLiteral("Перевод между счетами"));
    auto* rate = panel->findChild<QToolButton*>(QStringLiteral("sbUpdateVal"));
    ASSERT_TRUE(rate);
    EXPECT_EQ(rate->toolTip(), QStringLiteral("Обновить курс"));
    EXPECT_EQ(rate->accessibleName(), QStringLiteral("Обновить курс"));
    QStringList items;
    for (QAction* a : panel->contextMenu()->actions())
        items << a->text();
    EXPECT_EQ(items,
              (QStringList{QStringLiteral("Перевод между счетами"),
                           QStringLiteral("История переводов"), QStringLiteral("Сортировка")}));

    // "История переводов" opens the log's lines.
    QStringList shown;
    // Queued before the trigger, because the history window is modal and blocks in its own loop;
    // the lambda copies its lines and closes it by an accessible press. If no dialog opens, shown
    // stays empty and the check below fails.
    QTimer::singleShot(0, [&shown] {
        auto* d = qobject_cast<TransferHistoryDialog*>(QApplication::activeModalWidget());
        if (!d)
            return;
        for (int i = 0; i < d->list()->count(); ++i)
            shown << d->list()->item(i)->text();
        QAccessible::queryAccessibleInterface(d->closeButton())
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
    });
    // Action 1 is "История переводов" in the menu order checked above.
    panel->contextMenu()->actions().at(1)->trigger();
    EXPECT_EQ(shown, (QStringList{QString(), QStringLiteral("Сумма: 5")}));

    form->resize(1055, 650);
    // Selects section 4 so the snapshot shows the accounts panel with the transfer commands.
    form->LeftPanelClick(4);
    form->show();
    const QString dir = qEnvironmentVariable("VELMORA_SNAPSHOTS");
    if (!dir.isEmpty())
        form->grab().save(dir + QStringLiteral("/accounts-with-transfers.png"));

    // The close writes the server back.
    module->transfers().serviceAddress = QStringLiteral("https://127.0.0.1:8443");
    Settings& settings = form->settings();
    // saveAtClose gathers the values to keep, then SaveIni writes the file that the check reads
    // back.
    settings.saveAtClose();
    settings.SaveIni();
    EXPECT_TRUE(readAll(folder.file(QStringLiteral("velmora.ini")))
                    .contains("RateServer=https://127.0.0.1:8443"));
}

} // namespace
} // namespace velmora::test
