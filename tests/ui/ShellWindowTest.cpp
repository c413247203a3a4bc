/*
 * Tests the main window over a temporary program folder. The fixture builds the sample book,
 * copies the help pages beside it, creates the form, fixes the book's clock and starts it; each
 * test then reaches widgets through their object names with findChild. The checks cover the nine
 * section buttons and their stacked pages, switching sections by click or by help topic, replacing
 * page content, hints in the status line, and writing the book on close. Two standalone tests
 * check the byte order of stored colours and the Russian texts of standard message box buttons.
 */
#include "book/BookSource.h"
#include "shell/Sections.h"
#include "book/ui/Hints.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/SectionButton.h"
#include "book/ui/StoredColor.h"

#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <QTranslator>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

// The main window over a program folder holding the sample book and the help pages.
class MainWindow : public ::testing::Test {
protected:
    // Declared before form, so the form is destroyed first and never outlives the folder it was
    // opened on (members are destroyed in reverse order).
    test::ProgramFolder folder;
    std::unique_ptr<TMainForm> form;

    void SetUp() override {
        // The book files are written before the form exists, so start() below finds a complete
        // book to load.
        booksource::buildBook(QStringLiteral(VELMORA_SAMPLE_SOURCE), folder.base());
        // QFile::copy does not create missing directories, so the help subfolder must exist before
        // the copy loop.
        QDir().mkpath(folder.file(QStringLiteral("help")));
        const QDir help(QStringLiteral(VELMORA_HELP_SOURCE));
        // QDir::Files lists plain files only, so any subfolders of the help source are not carried
        // over.
        for (const QString& name : help.entryList(QDir::Files))
            QFile::copy(help.filePath(name), folder.file(QStringLiteral("help/") + name));
        form = std::make_unique<TMainForm>(folder.path());
        // Set before start() so whatever start does with the current time sees one fixed moment;
        // ClosingWritesTheBook relies on start having moved the sample journal to this moment.
        form->book().setNow(QDateTime(QDate(2027, 1, 2), QTime(12, 0)));
        form->start();
    }

    // Section buttons are named "pl" plus their number, e.g. pl4 for section 4; the lookup returns
    // nullptr when no such button exists.
    SectionButton* button(int n) {
        return form->findChild<SectionButton*>(QStringLiteral("pl%1").arg(n));
    }
    // The stack holds one page per section, at index number minus one, as the loop in the first
    // test checks.
    QStackedWidget* stack() { return form->findChild<QStackedWidget*>(QStringLiteral("pc_main")); }
    QString currentPageName() { return stack()->currentWidget()->objectName(); }
    QTextBrowser* help() { return form->findChild<QTextBrowser*>(QStringLiteral("wbHelp")); }
};

} // namespace

TEST_F(MainWindow, NineSectionsWithTheirButtonsAndPages) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Вельмора - учет личных финансов"));
    EXPECT_EQ(form->palette().color(QPalette::Window), QColor(236, 255, 255));
    ASSERT_NE(form->findChild<QWidget*>(QStringLiteral("PanelLeft1")), nullptr);
    ASSERT_NE(stack(), nullptr);
    // Exactly nine pages, matching the entries of sections(); the loop below reads page n at index
    // n - 1.
    ASSERT_EQ(stack()->count(), 9);
    for (const Section& s : sections()) {
        // Labels any failure inside the loop with the section's button, so a broken section is
        // named in the output.
        SCOPED_TRACE(s.button);
        SectionButton* b = button(s.number);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->text(), QString::fromUtf8(s.buttonCaption));
        EXPECT_EQ(b->accessibleName(), QString::fromUtf8(s.buttonCaption));
        EXPECT_FALSE(b->icon().isNull());
        QWidget* page = stack()->widget(s.number - 1);
        EXPECT_EQ(page->objectName(), QString::fromLatin1(s.page));
        auto* caption =
            page->findChild<QLabel*>(QString::fromLatin1(s.page) + QStringLiteral("Caption"));
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text(), QString::fromUtf8(s.pageCaption));
    }
    // At start the first section is selected and the status line is ready.
    EXPECT_EQ(currentPageName(), QStringLiteral("tsList"));
    EXPECT_TRUE(button(1)->selected());
    EXPECT_EQ(form->statusLine()->objectName(), QStringLiteral("psb"));
    EXPECT_EQ(form->statusLine()->text(), QStringLiteral("Готова к работе"));
}

TEST_F(MainWindow, AClickOnAButtonSelectsItsSection) {
    // One click must move the page, move the selected mark off button 1, record 4 as the last left
    // panel and switch on filtering of tbCounts.
    QTest::mouseClick(button(4), Qt::LeftButton);
    EXPECT_EQ(currentPageName(), QStringLiteral("tsCounts"));
    EXPECT_TRUE(button(4)->selected());
    EXPECT_FALSE(button(1)->selected());
    EXPECT_EQ(form->pages().LastLeftPanel, 4);
    EXPECT_TRUE(form->book().tbCounts.filtered());

    // A selected button looks different from the others.
    const QImage selected = button(4)->grab().toImage();
    const QImage plain = button(5)->grab().toImage();
    // Sampled 6 pixels from the right edge and 4 from the top: there the selected button shows the
    // window colour (236, 255, 255) and a plain one does not.
    EXPECT_EQ(selected.pixelColor(selected.width() - 6, 4), QColor(236, 255, 255));
    EXPECT_NE(plain.pixelColor(plain.width() - 6, 4), QColor(236, 255, 255));

    // Section 8 is help; opened without a topic it loads help/index.html from the copied pages.
    QTest::mouseClick(button(8), Qt::LeftButton);
    EXPECT_EQ(currentPageName(), QStringLiteral("tsHelp"));
    EXPECT_EQ(help()->source().toLocalFile(), folder.file(QStringLiteral("help/index.html")));
    EXPECT_TRUE(help()->toPlainText().contains(QStringLiteral("Разделы")));
}

TEST_F(MainWindow, AHelpButtonShowsItsPage) {
    // The topic names a file and an anchor: "3.htm#dolg" loads help/3.htm and keeps "dolg" as the
    // URL fragment.
    form->openHelpTopic(QStringLiteral("3.htm#dolg"));
    EXPECT_EQ(currentPageName(), QStringLiteral("tsHelp"));
    EXPECT_TRUE(button(8)->selected());
    EXPECT_EQ(help()->source().toLocalFile(), folder.file(QStringLiteral("help/3.htm")));
    EXPECT_EQ(help()->source().fragment(), QStringLiteral("dolg"));
    EXPECT_TRUE(help()->toPlainText().contains(QStringLiteral("Список должников")));

    // openHelpPage(n) maps n to help/n.htm; each of the eight copied pages must load with some
    // text.
    for (int n = 1; n <= 8; ++n) {
        form->openHelpPage(n);
        EXPECT_EQ(help()->source().toLocalFile(),
                  folder.file(QStringLiteral("help/%1.htm").arg(n)));
        EXPECT_FALSE(help()->toPlainText().trimmed().isEmpty()) << n;
    }
}

TEST_F(MainWindow, PagesTakeTheirContent) {
    // A QPointer turns null when its label is deleted, which is how the check after the second
    // call sees the first content destroyed.
    QPointer<QLabel> first = new QLabel(QStringLiteral("пользователи"));
    form->setPageContent(QStringLiteral("tsCounts"), first);
    EXPECT_EQ(first->parentWidget(), form->page(QStringLiteral("tsCounts")));
    QPointer<QLabel> second = new QLabel(QStringLiteral("счета"));
    form->setPageContent(QStringLiteral("tsCounts"), second);
    EXPECT_TRUE(first.isNull()); // the earlier content is gone
    EXPECT_EQ(second->parentWidget(), form->page(QStringLiteral("tsCounts")));
    // An unknown page name gives nullptr rather than a page.
    EXPECT_EQ(form->page(QStringLiteral("tsNone")), nullptr);
}

TEST_F(MainWindow, TheStatusLineShowsTheHintUnderTheMouse) {
    auto* tool = new QToolButton(form->page(QStringLiteral("tsList")));
    // The part before '|' becomes the tooltip and accessible name, the part after goes to the
    // status line; a hint without '|', as below, shows its whole text.
    setHint(tool, QStringLiteral("Справка|Справка по данному разделу"));
    EXPECT_EQ(tool->toolTip(), QStringLiteral("Справка"));
    EXPECT_EQ(tool->accessibleName(), QStringLiteral("Справка"));
    // The label has no hint of its own, so entering it must show the hint of the tool button it
    // sits in.
    auto* inner = new QLabel(tool); // a control without a hint shows its parent's
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(inner, &enter);
    EXPECT_EQ(form->statusLine()->text(), QStringLiteral("Справка по данному разделу"));

    auto* plain = new QToolButton(form->page(QStringLiteral("tsList")));
    setHint(plain, QStringLiteral("Обновить"));
    QApplication::sendEvent(plain, &enter);
    EXPECT_EQ(form->statusLine()->text(), QStringLiteral("Обновить"));
}

TEST_F(MainWindow, ClosingWritesTheBook) {
    const QString outlist = folder.base() + QStringLiteral("outlist.adb");
    // Read before closing, so the comparison after the close shows the journal was rewritten.
    const QByteArray before = test::readAll(outlist);
    form->show();
    EXPECT_TRUE(form->close());
    // close() returning true only says the close was accepted; shell().closed confirms the shell's
    // own close handling ran.
    EXPECT_TRUE(form->shell().closed);
    // The first start moved the sample journal to the present; the close kept it.
    EXPECT_NE(test::readAll(outlist), before);
    EXPECT_TRUE(QFile::exists(folder.base() + QStringLiteral("nac.adb")));
    // checkBook returns a list of problems; an empty list means the written book passes its
    // checks.
    EXPECT_TRUE(booksource::checkBook(folder.base()).isEmpty());
}

// Stored values keep red in the low byte and blue in the third: 0x000000FF reads as red 255,
// 0x00FF0000 as blue 255, and (255, 230, 180) stores as B4 E6 FF from high byte to low.
TEST(StoredColours, AreBlueGreenRed) {
    EXPECT_EQ(colorFromStored(0x000000FF), QColor(255, 0, 0));
    EXPECT_EQ(colorFromStored(0x00FF0000), QColor(0, 0, 255));
    EXPECT_EQ(colorFromStored(0x00C8FFC8), QColor(200, 255, 200));
    EXPECT_EQ(storedFromColor(QColor(255, 230, 180)), 0x00B4E6FF);
    EXPECT_EQ(storedFromColor(colorFromStored(0x00123456)), 0x00123456);
}

TEST(StandardButtons, ReadInRussian) {
    QTranslator qtbase;
    // Loads Qt's own Russian translation from the installed translations folder; the test stops
    // here if it is not installed.
    ASSERT_TRUE(qtbase.load(QStringLiteral("qtbase_ru"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    // Installed before the box is built, so its buttons take translated texts when they are
    // created.
    QCoreApplication::installTranslator(&qtbase);
    QMessageBox box(QMessageBox::Question, QStringLiteral("Удаление"),
                    QStringLiteral("Удалить запись?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    auto text = [&](QMessageBox::StandardButton b) {
        // Drops '&' mnemonic markers, so the comparison does not depend on which letter carries
        // the shortcut.
        return box.button(b)->text().remove(QLatin1Char('&'));
    };
    EXPECT_EQ(text(QMessageBox::Yes), QStringLiteral("Да"));
    EXPECT_EQ(text(QMessageBox::No), QStringLiteral("Нет"));
    EXPECT_EQ(text(QMessageBox::Cancel), QStringLiteral("Отмена"));
    // Removed so later tests in the same process see untranslated standard texts again.
    QCoreApplication::removeTranslator(&qtbase);
}
