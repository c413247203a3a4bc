#include "books/ui/BooksModule.h"
#include "book/BookSource.h"
#include "shell/ui/MainForm.h"
#include "WindowParts.h"
#include "users/ui/UsersPage.h"
#include "books/Categories.h"
#include "books/ui/AccountsPanel.h"
#include "books/ui/BookGrid.h"
#include "books/ui/ReferencePage.h"
#include "support/TestSupport.h"

#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

// The module in the real main window over the sample book.
TEST(BooksModule, PutsTheReferencePageIntoTheWindow) {
    ProgramFolder folder;
    booksource::buildBook(QStringLiteral(VELMORA_SAMPLE_SOURCE), folder.base());
    auto form = std::make_unique<TMainForm>(folder.path());
    test::UsersAndSettings* users = test::installUsersAndSettings(*form);
    BooksModule* books = installBooks(form->context());
    form->book().setNow(QDateTime(QDate(2027, 1, 2), QTime(12, 0)));
    form->start();
    Book& book = form->book();
    ASSERT_FALSE(book.loadFailed) << book.loadError.toStdString();

    ReferencePage* page = books->referencePage();
    EXPECT_EQ(form->page(QStringLiteral("tsSprv")), page->parentWidget());
    // Every category of the book has its "<не указано>" after the start.
    const int code = book.tbCat.fieldIndex(u"Code");
    const int cat = book.tbUnCat.fieldIndex(u"Cat");
    const int name = book.tbUnCat.fieldIndex(u"Name");
    for (size_t row : book.tbCat.liveRows()) {
        int found = 0;
        for (size_t s : book.tbUnCat.liveRows())
            if (book.tbUnCat.intAt(s, cat) == book.tbCat.intAt(row, code) &&
                book.tbUnCat.textAt(s, name) == Categories::unspecifiedName())
                ++found;
        EXPECT_GE(found, 1) << book.tbCat.intAt(row, code);
    }

    form->LeftPanelClick(5);
    EXPECT_GT(page->categoryGrid()->model()->rowCount(), 0);
    form->resize(1000, 700);
    form->show();
    form->grab().save(QStringLiteral("/tmp/velmora-sample-reference.png"));

    // The accounts panel sits on the users page and shows the current user's accounts.
    AccountsPanel* panel = books->accountsPanel();
    EXPECT_EQ(users->usersPage->accountsPanel(), panel);
    form->LeftPanelClick(4);
    book.tbUsers.first();
    const int user = book.tbUsers.field(u"Code").asInt();
    const QAbstractItemModel* accounts = panel->grid()->model();
    ASSERT_GT(accounts->rowCount(), 0);
    for (int p = 0; p < book.tbCounts.recordCount(); ++p)
        EXPECT_EQ(book.tbCounts.intAt(book.tbCounts.rowAtPos(p), book.tbCounts.fieldIndex(u"User")),
                  user);
    panel->showUserTotal();
    EXPECT_FALSE(panel->totalEdit()->text().isEmpty());
    form->grab().save(QStringLiteral("/tmp/velmora-sample-users.png"));
    // Another user: the sum is emptied.
    book.tbUsers.last();
    ASSERT_NE(book.tbUsers.field(u"Code").asInt(), user) << "the sample book has two users";
    EXPECT_TRUE(panel->totalEdit()->text().isEmpty());
    // The window takes its pages and the module down before its book.
    QPointer<AccountsPanel> watched(panel);
    QPointer<BooksModule> module(books);
    form.reset();
    EXPECT_TRUE(watched.isNull());
    EXPECT_TRUE(module.isNull());
}

} // namespace
} // namespace velmora::test
