// The report page: its controls, building through them, the chart's menu,
// printing into a PDF file, saving the picture and the text; the choice
// dialog; the module's hooks and stored options.
#include "report/ui/ReportPage.h"
#include "book/Book.h"
#include "book/BookSource.h"
#include "book/Settings.h"
#include "book/SettingsRows.h"
#include "book/ShellHooks.h"
#include "book/UserChoice.h"
#include "book/ui/ModuleContext.h"
#include "book/ui/UserComboBox.h"
#include "report/ReportCatalog.h"
#include "report/ReportDriver.h"
#include "report/ui/ReportChartView.h"
#include "report/ui/ReportModule.h"
#include "report/ui/ReportSelectDialog.h"
#include "support/FakeUi.h"
#include "support/TestSupport.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

// The small report book of tests/report/data/book.
QString reportBookSource() {
    // The source is looked for next to this file when __FILE__ is absolute. Otherwise the search
    // climbs from the working folder until tests/report/data/book is found. When neither finds it,
    // the test fails and an empty path is returned.
    const QString tail = QStringLiteral("tests/report/data/book");
    const QFileInfo self(QString::fromUtf8(__FILE__));
    if (self.isAbsolute()) {
        const QString p = self.absolutePath() + QStringLiteral("/../report/data/book");
        if (QFileInfo::exists(p))
            return p;
    }
    for (QDir dir = QDir::current();;) {
        if (QFileInfo::exists(dir.filePath(tail)))
            return dir.filePath(tail);
        if (!dir.cdUp())
            break;
    }
    ADD_FAILURE() << "report book not found";
    return {};
}

// Runs the named accessibility action. For a button it then polls up to 200 times at 10 ms until
// the button is up, with no failure if it stays down.
void doAction(QWidget* w, const QString& action) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    ASSERT_TRUE(a && a->actionInterface()) << w->objectName().toStdString();
    a->actionInterface()->doAction(action);
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        for (int i = 0; i < 200 && b->isDown(); ++i)
            QTest::qWait(10);
}

// Separators come out as "-", so the grouping is compared along with the texts.
QStringList menuTexts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* a : menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

// The module alone in a window of its own, on the report book at
// 15.03.2021, asking a scripted Ui.
class ReportPageTest : public ::testing::Test {
protected:
    // The report book is built and loaded at a fixed 15 March 2021, 10:30, and user 1 is chosen
    // before the module is installed, so the page starts on known data.
    ReportPageTest() {
        useRussianLocale();
        booksource::buildBook(reportBookSource(), folder.base());
        book.setNow(QDateTime(QDate(2021, 3, 15), QTime(10, 30)));
        EXPECT_TRUE(book.load());
        userChoice.choose(1);
        // setPageContent puts the page into the window, openHelpPage records each help page asked
        // for, and newUserList gives the page a user box bound to the same book and user choice.
        ctx.setPageContent = [this](const QString& name, QWidget* content) {
            pageName = name;
            content->setParent(&window);
            window.layout()->addWidget(content);
        };
        ctx.openHelpPage = [this](int n) { helpPages.push_back(n); };
        ctx.newUserList = [this](QWidget* parent) -> QComboBox* {
            return new UserComboBox(book, userChoice, parent);
        };
        new QVBoxLayout(&window);
        window.resize(1100, 700);
        module = installReports(ctx);
        page = module->page();
        // The window is shown up front, so isVisible checks on page widgets depend only on each
        // widget's own state.
        window.show();
    }
    ~ReportPageTest() override { delete module; }

    // findText gives -1 for an unknown name, and setCurrentIndex(-1) clears the selection.
    void choose(const QString& name) {
        page->cbRep()->setCurrentIndex(page->cbRep()->findText(name));
    }
    QToolButton* tool(const char* name) {
        auto* b = page->findChild<QToolButton*>(QString::fromLatin1(name));
        EXPECT_TRUE(b) << name;
        return b;
    }
    QStringList memoLines() const {
        QStringList lines;
        for (int i = 0; i < page->memoRep()->count(); ++i)
            lines << page->memoRep()->item(i)->text();
        return lines;
    }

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
    std::vector<int> helpPages;
    ReportModule* module = nullptr;
    ReportPage* page = nullptr;
};

TEST_F(ReportPageTest, ControlsAreNamedAndTheListTakesNoTyping) {
    EXPECT_EQ(pageName, QStringLiteral("tsMainRep"));
    QStringList items;
    for (int i = 0; i < page->cbRep()->count(); ++i)
        items << page->cbRep()->itemText(i);
    EXPECT_EQ(items, reportNames());
    EXPECT_EQ(page->cbRep()->currentText(), QStringLiteral("Расходы за текущий месяц"));
    page->cbRep()->setFocus();
    QTest::keyClicks(page->cbRep(), QStringLiteral("Dohody"));
    QTest::keyClicks(page->cbRep()->lineEdit(), QStringLiteral("xyz"));
    // Typing into the list or into its line edit leaves the chosen report unchanged.
    EXPECT_EQ(page->cbRep()->currentText(), QStringLiteral("Расходы за текущий месяц"));

    const std::vector<QWidget*> controls = {
        page->cbRep(),         page->findChild<QComboBox*>(QStringLiteral("DBLookupComboBox3")),
        page->cbRepAllUsers(), page->eRepDate1(),
        page->eRepDate2(),     page->bGetReport(),
        page->chooseButton(),  page->helpButton(),
        page->memoRep(),       page->chart(),
        tool("sbRepPrint"),    tool("sbTiltDown"),
        tool("sbTiltUp"),      tool("sbTurn")};
    // Each control must exist and carry an accessible name.
    for (QWidget* w : controls) {
        ASSERT_TRUE(w);
        EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
    }
    EXPECT_EQ(page->chooseButton()->accessibleName(), QStringLiteral("Наглядный выбор отчета"));
    EXPECT_EQ(page->eRepDate1()->accessibleName(), QStringLiteral("Интервал времени от"));
    EXPECT_EQ(page->pcRep()->tabText(0), QStringLiteral("Графика"));
    EXPECT_EQ(page->pcRep()->tabText(1), QStringLiteral("Текст"));
    EXPECT_FALSE(page->pStart()->isVisible());
    // A press on the help button asks for help page 8, and only that page.
    doAction(page->helpButton(), QAccessibleActionInterface::pressAction());
    EXPECT_EQ(helpPages, std::vector<int>{8});
}

// Pressing "Построить" as a screen reader would builds the chosen report
// for the user box's user or for all; the text and the chart show it.
TEST_F(ReportPageTest, BuildShowsTheReportAsTextAndChart) {
    choose(QStringLiteral("Расходы за интервал времени"));
    page->eRepDate1()->setDate(QDate(2021, 2, 1));
    page->eRepDate2()->setDate(QDate(2021, 3, 15));
    // Toggling the all-users box through accessibility switches the driver to all users.
    doAction(page->cbRepAllUsers(), QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(module->driver().allUsers);
    doAction(page->bGetReport(), QAccessibleActionInterface::pressAction());

    const QStringList lines = memoLines();
    ASSERT_FALSE(lines.isEmpty());
    // The memo shows exactly the lines of the driver's output.
    EXPECT_EQ(lines, module->driver().output.lines);
    EXPECT_TRUE(lines.contains(QStringLiteral("Начало интервала: 01.02.2021")));
    EXPECT_EQ(lines.last(), QStringLiteral("ИТОГО: 435,01 руб."));
    // One mark per category with its amount: 110.01 + 250 + 75 make the 435.01 total.
    EXPECT_EQ(page->chart()->markTexts(),
              QStringList({QStringLiteral("Продукты 110,01"), QStringLiteral("Транспорт 250"),
                           QStringLiteral("Отдых 75")}));
    EXPECT_FALSE(page->pStart()->isVisible());
    // After a build the start panel is hidden and the progress bar is full.
    EXPECT_EQ(page->pgRep()->value(), 100);

    // One user now: Мария's expenses only.
    doAction(page->cbRepAllUsers(), QAccessibleActionInterface::toggleAction());
    userChoice.choose(2);
    doAction(page->bGetReport(), QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(memoLines().contains(QStringLiteral("Пользователь: Мария")));
    EXPECT_EQ(memoLines().last(), QStringLiteral("ИТОГО: 345,25 руб."));
}

TEST_F(ReportPageTest, YearReportDrawsTwelveBarsOnTheChartPage) {
    // The text tab is current before the build, and the year report switches back to the chart
    // tab.
    page->pcRep()->setCurrentIndex(1);
    choose(QStringLiteral("Расходы за год по месяцам"));
    page->cbRepAllUsers()->setChecked(true);
    // The scripted Ui answers the report's question for the year with 2021.
    ui.inputs = {QStringLiteral("2021")};
    page->build();
    EXPECT_EQ(page->pcRep()->currentIndex(), 0);
    const QStringList marks = page->chart()->markTexts();
    ASSERT_EQ(marks.size(), 12);
    EXPECT_EQ(marks[0], QStringLiteral("355,5"));
    EXPECT_EQ(marks[2], QStringLiteral("875"));
    page->chart()->mnProc()->trigger();
    // After the percent item is triggered, the March mark shows 59% instead of its amount.
    EXPECT_EQ(page->chart()->markTexts()[2], QStringLiteral("59%"));
}

TEST_F(ReportPageTest, ChartMenuInItsOrderWithItsChecks) {
    ReportChartView* chart = page->chart();
    EXPECT_EQ(menuTexts(chart->menu()),
              QStringList({"Показывать сумму", "Показывать проценты", "-", "Показывать легенду",
                           "-", "Сортировать по возрастанию", "-", "Выбрать тип отчета", "-",
                           "Печатать диаграмму", "-", "Сохранить в виде рисунка"}));
    page->cbRepAllUsers()->setChecked(true);
    page->build();
    // By default the sum is shown and the percent is not. Triggering percent unticks sum, so the
    // two exclude each other.
    EXPECT_TRUE(chart->mnSum()->isChecked());
    EXPECT_FALSE(chart->mnProc()->isChecked());
    chart->mnProc()->trigger();
    EXPECT_FALSE(chart->mnSum()->isChecked());
    EXPECT_TRUE(chart->mnProc()->isChecked());
    // 100 + 700 + 75 = 875.
    EXPECT_EQ(chart->markTexts(),
              QStringList({QStringLiteral("Продукты 11%"), QStringLiteral("Транспорт 80%"),
                           QStringLiteral("Отдых 9%")}));
    // A second trigger unticks percent as well, and with neither item on the marks carry names
    // only.
    chart->mnProc()->trigger();
    EXPECT_EQ(chart->markTexts(),
              QStringList({QStringLiteral("Продукты"), QStringLiteral("Транспорт"),
                           QStringLiteral("Отдых")}));

    // After the sort item, Транспорт comes first.
    chart->sortAction()->trigger();
    EXPECT_EQ(chart->markTexts().first(), QStringLiteral("Транспорт"));
    // The ordering holds for the next build, until a click resets the view.
    page->build();
    EXPECT_EQ(chart->markTexts().first(), QStringLiteral("Транспорт"));
    // A click on the chart view resets the sorting, so the next build is back in category order.
    QTest::mouseClick(chart->viewport(), Qt::LeftButton);
    page->build();
    EXPECT_EQ(chart->markTexts().first(), QStringLiteral("Продукты"));

    // The legend is off at first, and once turned on it stays on through a rebuild.
    EXPECT_FALSE(chart->chart()->legend()->isVisible());
    chart->mnLegend()->trigger();
    EXPECT_TRUE(chart->chart()->legend()->isVisible());
    page->build();
    EXPECT_TRUE(chart->chart()->legend()->isVisible());

    // Tilt: 325 .. 375, then no further; a click puts it back.
    for (int i = 0; i < 7; ++i)
        doAction(tool("sbTiltUp"), QAccessibleActionInterface::pressAction());
    // From the reset elevation of 315, each press adds 10 until 375. Six presses reach it and the
    // seventh changes nothing.
    EXPECT_EQ(chart->state().elevation, 375);
    doAction(tool("sbTurn"), QAccessibleActionInterface::pressAction());
    // One turn press rotates by 10. The click then restores elevation 315 and rotation 0.
    EXPECT_EQ(chart->state().rotation, 10);
    QTest::mouseClick(chart->viewport(), Qt::LeftButton);
    EXPECT_EQ(chart->state().elevation, 315);
    EXPECT_EQ(chart->state().rotation, 0);
}

TEST_F(ReportPageTest, ChartPrintsOnALandscapePageOfAPdf) {
    page->cbRepAllUsers()->setChecked(true);
    page->build();
    // The on-screen size is kept to show that printing does not leave the chart resized.
    const QSize onScreen = page->chart()->size();
    const QString pdf = folder.file(QStringLiteral("rep.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // The printer starts in portrait, so the landscape check below shows that printTo turned it.
    printer.setPageOrientation(QPageLayout::Portrait);
    ASSERT_TRUE(page->chart()->printTo(printer));
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(printer.docName(), QStringLiteral("Вельмора. Печать отчета."));
    EXPECT_EQ(page->chart()->size(), onScreen);

    const QByteArray bytes = readAll(pdf);
    ASSERT_TRUE(bytes.startsWith("%PDF"));
    // The four MediaBox numbers are read from after the 11 characters of "/MediaBox [" up to the
    // closing bracket. The third number, the width, must exceed the fourth, the height.
    const qsizetype box = bytes.indexOf("/MediaBox [");
    ASSERT_GE(box, 0);
    const QList<QByteArray> numbers =
        bytes.mid(box + 11, bytes.indexOf(']', box) - box - 11).simplified().split(' ');
    ASSERT_EQ(numbers.size(), 4);
    EXPECT_GT(numbers[2].toDouble(), numbers[3].toDouble()); // wider than high
    // Requiring a newline or space after /Type /Page keeps /Type /Pages out of the count, so this
    // asks for exactly one page.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page "), 1);
}

TEST_F(ReportPageTest, PictureIsSavedAsJpegWhereTheUserSays) {
    page->cbRepAllUsers()->setChecked(true);
    page->build();
    const QString chosen = folder.file(QStringLiteral("мой отчет"));
    // Scripted file answers: the chosen name for the first save, then none, as a cancel, for the
    // second.
    ui.files = {chosen, std::nullopt};
    page->chart()->saveAction()->trigger();
    // The file is written under the chosen name with .jpg appended, and the reader confirms it is
    // JPEG.
    const QString path = chosen + QStringLiteral(".jpg");
    QImageReader reader(path);
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull());
    // The picture has the size of a grab of the chart.
    EXPECT_EQ(image.size(), page->chart()->grab().size());
    EXPECT_EQ(ui.asked.back().caption, QStringLiteral("Сохранить в виде рисунка"));
    // No temp.bmp is left behind in the folder.
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("temp.bmp"))));

    // Cancelled: nothing more is written.
    const auto before = QDir(folder.path()).entryList(QDir::Files);
    // The second save is cancelled, so the folder's file list is the same as before.
    page->chart()->saveAction()->trigger();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), before);
    // A folder that does not exist: no file, no message.
    EXPECT_FALSE(page->chart()->saveJpeg(folder.file(QStringLiteral("нет/rep.jpg"))));
}

TEST_F(ReportPageTest, TextMenuSavesAndClears) {
    page->cbRepAllUsers()->setChecked(true);
    page->build();
    const QStringList texts = [&] {
        QStringList t;
        for (QAction* a : page->memoMenu()->actions())
            t << a->text();
        return t;
    }();
    EXPECT_EQ(texts, QStringList({QStringLiteral("Сохранить как..."), QStringLiteral("Очистить")}));
    const QString path = folder.file(QStringLiteral("rep.txt"));
    ui.files = {path};
    page->memoMenu()->actions().at(0)->trigger();
    // The saved text ends with CRLF.
    EXPECT_TRUE(readAll(path).endsWith("\r\n"));
    page->memoMenu()->actions().at(1)->trigger();
    // The clear item empties the memo.
    EXPECT_EQ(page->memoRep()->count(), 0);
}

TEST_F(ReportPageTest, HooksAndStoredChoice) {
    page->pcRep()->setCurrentIndex(1);
    // The hook brings the chart tab back to the front.
    ASSERT_TRUE(hooks.showFirstReportPage);
    hooks.showFirstReportPage();
    EXPECT_EQ(page->pcRep()->currentIndex(), 0);

    page->cbRepAllUsers()->setChecked(true);
    page->build();
    ASSERT_TRUE(hooks.reportPageShown);
    hooks.reportPageShown();
    EXPECT_EQ(page->chart()->markTexts().size(), 3); // a report of the list keeps its pie
    // With another report name in the driver, the page-shown hook leaves the chart without marks.
    module->driver().reportName = QStringLiteral("Расходы по месяцам");
    hooks.reportPageShown();
    EXPECT_TRUE(page->chart()->markTexts().isEmpty());

    // At start the restored rows reach the controls.
    SetIniParam(book.tbSets, QStringLiteral("cbRep"), -1, QStringLiteral("Кредит - сводный отчет"),
                false, -1);
    SetIniParam(book.tbSets, QStringLiteral("cbRepAllUsers"), -1, QString(), false, -1);
    // OptionsSetProcess(false) followed by restoreBinders brings the stored rows into the page's
    // controls.
    settings.OptionsSetProcess(false);
    settings.restoreBinders();
    EXPECT_EQ(page->cbRep()->currentText(), QStringLiteral("Кредит - сводный отчет"));
    EXPECT_FALSE(page->cbRepAllUsers()->isChecked());
    // The first date shows the book's fixed today, 15.03.2021.
    EXPECT_EQ(page->eRepDate1()->date(), QDate(2021, 3, 15));
    // And the page's state is written at close.
    choose(QStringLiteral("Доход минус расход"));
    // saveAtClose writes the currently chosen report back under cbRep.
    settings.saveAtClose();
    EXPECT_EQ(GetIniParam(book.tbSets, QStringLiteral("cbRep")).PStr,
              QStringLiteral("Доход минус расход"));
}

TEST(ReportSelectDialogTest, GroupsAndChoosing) {
    useRussianLocale();
    ReportSelectDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Выбор отчета..."));
    QStringList order;
    // The radio buttons are compared with the report names taken group by group, in catalog order.
    for (QRadioButton* b : dialog.findChildren<QRadioButton*>())
        order << b->text();
    QStringList expected;
    for (const ReportGroup& g : reportGroups())
        for (ReportKind k : g.reports)
            expected << reportName(k);
    EXPECT_EQ(order, expected);
    // Positions 11 to 13 of that order are the credit report and the two debt reports.
    EXPECT_EQ(expected.mid(11, 3), QStringList({QStringLiteral("Кредит - сводный отчет"),
                                                QStringLiteral("Сколько мне должны (должники)"),
                                                QStringLiteral("Сколько я должен (мои долги)")}));
    // The current-month expense report is checked at first.
    EXPECT_TRUE(dialog.button(QStringLiteral("Расходы за текущий месяц"))->isChecked());

    // A press on a radio button chooses at once.
    dialog.show();
    // A single press on a radio button chooses it and accepts the dialog.
    doAction(dialog.button(QStringLiteral("Доход минус расход")),
             QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(dialog.result() == QStringLiteral("Доход минус расход"))
        << dialog.result().value_or(QStringLiteral("(none)")).toStdString();
    // QDialog::result() reaches the base class's int result, which the dialog's own result(),
    // giving an optional name, hides.
    EXPECT_EQ(dialog.QDialog::result(), int(QDialog::Accepted));

    // Enter takes the selected one; Esc leaves without a choice.
    ReportSelectDialog second;
    second.show();
    // Return accepts the checked default, while Escape rejects and gives no name.
    QTest::keyClick(&second, Qt::Key_Return);
    EXPECT_TRUE(second.result() == QStringLiteral("Расходы за текущий месяц"))
        << second.result().value_or(QStringLiteral("(none)")).toStdString();
    ReportSelectDialog third;
    third.show();
    QTest::keyClick(&third, Qt::Key_Escape);
    EXPECT_FALSE(third.result().has_value());
    EXPECT_EQ(third.QDialog::result(), int(QDialog::Rejected));
}

} // namespace
} // namespace velmora::test
