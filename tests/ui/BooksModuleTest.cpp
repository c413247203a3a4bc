#include "books/ui/BooksModule.h"
#include "app/BookSource.h"
#include "app/ui/MainForm.h"
#include "books/Categories.h"
#include "books/ui/AccountsPanel.h"
#include "books/ui/BookGrid.h"
#include "books/ui/ReferencePage.h"
#include "support/TestSupport.h"

#include <QStackedWidget>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

// The module in the real main window over the sample book.
TEST(BooksModule, PutsTheReferencePageIntoTheWindow) {
    ProgramFolder folder;
    booksource::buildBook(QStringLiteral(VELMORA_SAMPLE_SOURCE), folder.base());
    auto form = std::make_unique<TMainForm>(folder.path());
    BooksModule* books = installBooks(*form);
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

    // The accounts panel is made on request for the users page.
    EXPECT_NE(books->accountsPanel(), nullptr);
    delete books->accountsPanel();
    // The module and its widgets go before the window's book does.
    delete books;
}

} // namespace
} // namespace velmora::test
