// The backups, tips and update check in a window of their own: the group on
// the options page, the tips window driven as a user would, the timer of the
// monthly check, "Показать совет" of the expense page.
#include "extras/ui/ExtrasModule.h"
#include "book/Book.h"
#include "book/Settings.h"
#include "book/SettingsRows.h"
#include "book/ShellHooks.h"
#include "book/UserChoice.h"
#include "book/ui/ModuleContext.h"
#include "extras/ui/CalculatorDialog.h"
#include "extras/ui/TipsDialog.h"
#include "journal/ui/JournalModule.h"
#include "journal/ui/JournalPageWidget.h"
#include "store/TableFile.h"
#include "store/ui/TableGrid.h"
#include "support/FakeUi.h"
#include "support/TestSupport.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

// Counts page requests and fails each one with WebError("offline"), so update checks fail without
// a network. download always reports failure.
class CountingWeb : public WebClient {
public:
    int pages = 0;
    QString getPage(const QString&) override {
        ++pages;
        throw WebError(QStringLiteral("offline"));
    }
    bool download(const QString&, const QString&) override { return false; }
};

class ExtrasModuleWindow : public ::testing::Test {
protected:
    ExtrasModuleWindow() {
        useRussianLocale();
        // The fixed date names the backup folder 2024-03-05 checked below.
        book.setNow(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
        window.setCentralWidget(optionsPage);
        new QVBoxLayout(optionsPage);
        ctx.window = &window;
        ctx.addOptionsGroup = [this](QWidget* group) { optionsPage->layout()->addWidget(group); };
        ctx.setPageContent = [this](const QString& page, QWidget* content) {
            content->setParent(&window);
            pages[page] = content;
        };
        ctx.openHelpPage = [](int) {};
        // The user list factory gives no widget at all.
        ctx.newUserList = [](QWidget*) { return nullptr; };
        // Writes three unviewed tips, titled Первый, Второй and Третий, into sovet.adb before any
        // module is installed.
        Table t(QStringLiteral("tbS"));
        Tips::defineTable(t);
        for (const char* caption : {"Первый", "Второй", "Третий"}) {
            t.insert();
            // Each Code is the table's record count after the insert.
            t.field(u"Code").setInt(t.totalRecordCount());
            t.field(u"Caption").setText(QString::fromUtf8(caption));
            t.field(u"Memo").setText(QStringLiteral("О том, что ") + QString::fromUtf8(caption));
            t.field(u"Viewed").setBool(false);
            t.post();
        }
        tablefile::save(t, folder.base() + "sovet.adb");
    }

    // The module gets the counting web client in place of a real one.
    ExtrasModule* install() { return new ExtrasModule(ctx, &window, &web); }

    // Like the helper in the credit tests, but it waits 200 ms after the action for the click to
    // land.
    static void act(QWidget* widget, const QString& action) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget);
        ASSERT_TRUE(a && a->actionInterface()) << widget->objectName().toStdString();
        a->actionInterface()->doAction(action);
        QTest::qWait(200); // a pressed button clicks after its animation
    }
    static void press(QWidget* widget) { act(widget, QAccessibleActionInterface::pressAction()); }

    // Runs `user` inside the tips window once it is shown modally.
    void whenTipsShow(std::function<void(TipsDialog*)> user) {
        // The zero-delay timer fires inside the modal loop of the tips window. user is captured by
        // value because whenTipsShow returns before the timer fires.
        QTimer::singleShot(0, [user] {
            auto* dialog = qobject_cast<TipsDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "the tips window is not shown";
                return;
            }
            user(dialog);
            // A window the user code left open is rejected, so the modal call returns and the test
            // goes on.
            if (dialog->isVisible())
                dialog->reject();
        });
    }

    // The declaration order matters, as in the credit fixture: the book needs the folder, and ctx
    // needs all the members before it.
    ProgramFolder folder;
    Book book{folder.path()};
    FakeUi ui;
    CountingWeb web;
    ShellHooks hooks;
    Settings settings{book};
    UserChoice userChoice{book};
    ModuleServices services;
    ModuleContext ctx{book, ui, hooks, settings, userChoice, services, nullptr, {}, {}, {}, {}, {}};
    QMainWindow window;
    QWidget* optionsPage = new QWidget;
    std::map<QString, QWidget*> pages;
};

TEST_F(ExtrasModuleWindow, OptionsGroupButtonsWorkByAccessibilityAsByClick) {
    ExtrasModule* module = install();
    QGroupBox* group = module->optionsGroup();
    ASSERT_TRUE(group);
    EXPECT_EQ(group->parentWidget(), optionsPage);
    const struct {
        QAbstractButton* button;
        const char* name;
        const char* text;
    } buttons[] = {{module->backupNowButton(), "bRCopyNow", "Создать резервную копию сейчас!"},
                   {module->openCopiesButton(), "bOpenRCopy", "Открыть папку с копиями"},
                   {module->checkUpdateButton(), "SpeedButton20", "Проверить обновление сейчас"}};
    for (const auto& b : buttons) {
        EXPECT_EQ(b.button->objectName(), QLatin1String(b.name));
        EXPECT_EQ(b.button->accessibleName(), QString::fromUtf8(b.text));
    }
    // The update button also carries its text as a tooltip.
    EXPECT_EQ(module->checkUpdateButton()->toolTip(), "Проверить обновление сейчас");

    // The button makes a copy though the option is off and none is due.
    settings.options.cbRCopy = false;
    settings.restoreBinders();
    press(module->backupNowButton());
    EXPECT_TRUE(QFile::exists(folder.path() + "RCopy/2024-03-05/sovet.adb"));
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_TRUE(ui.asked[0].text.startsWith("Создана резервная копия базы."));

    press(module->openCopiesButton());
    // The copies folder is opened through the UI's opened list.
    EXPECT_EQ(ui.opened, (std::vector<QString>{folder.path() + "RCopy"}));

    // The address is unreachable, but CountingWeb answers every request. Exactly one request is
    // made, and its "offline" error ends up in the message.
    module->update.serverAddress = "http://127.0.0.1:1";
    press(module->checkUpdateButton());
    EXPECT_EQ(web.pages, 1);
    ASSERT_EQ(ui.asked.size(), 2u);
    EXPECT_EQ(ui.asked[1].text, "Не удалось проверить обновление: сервер не ответил (offline).");
}

TEST_F(ExtrasModuleWindow, TipsWindowShowsTipsInTurnAndKeepsItsTick) {
    ExtrasModule* module = install();
    TipsDialog* dlg = module->dlgSovet();
    ASSERT_TRUE(dlg);
    EXPECT_EQ(dlg->windowTitle(), "Информация");
    // The title is dark red and bold, and the text is read-only on a pale yellow base.
    EXPECT_EQ(dlg->title()->palette().color(QPalette::WindowText), QColor(128, 0, 0));
    EXPECT_TRUE(dlg->title()->font().bold());
    EXPECT_EQ(dlg->text()->palette().color(QPalette::Base), QColor(255, 255, 193));
    EXPECT_TRUE(dlg->text()->isReadOnly());

    QStringList seen;
    whenTipsShow([&seen](TipsDialog* d) {
        // When the window opens at start, the tick box has focus and the editor is hidden.
        EXPECT_EQ(d->focusWidget(), d->cbDS());
        EXPECT_FALSE(d->editor()->isVisible());
        seen << d->title()->text() << d->text()->toPlainText();
        press(d->nextLink());
        seen << d->title()->text();
        press(d->nextLink());
        // The third press goes past the last tip and leaves the title and the text empty. Ticking
        // the box then turns IsSovetShow off.
        press(d->nextLink()); // past the last tip: empty
        seen << d->title()->text() << d->text()->toPlainText();
        act(d->cbDS(), QAccessibleActionInterface::toggleAction());
        press(d->closeButton());
    });
    hooks.showTipOfDay();
    EXPECT_EQ(seen, (QStringList{"Первый", "О том, что Первый", "Второй", "", ""}));
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_FALSE(module->tips.IsSovetShow);

    // Not at start any more; the tick stays for the next showing in this run.
    hooks.showTipOfDay();
    bool ticked = false;
    whenTipsShow([&](TipsDialog* d) {
        ticked = d->cbDS()->isChecked();
        seen << d->title()->text();
        d->cbDS()->click(); // untick: the start showing comes back
    });
    // A request shows the window anyway. The tick is kept, the round starts again at the first
    // tip, and unticking turns IsSovetShow back on.
    module->showTipOnRequest();
    EXPECT_TRUE(ticked);
    EXPECT_EQ(seen.back(), "Первый"); // a new round
    EXPECT_TRUE(module->tips.IsSovetShow);
}

TEST_F(ExtrasModuleWindow, DoubleClickOnThePictureBringsTheEditorIntoView) {
    ExtrasModule* module = install();
    int before = 0, after = 0;
    bool editorShown = false;
    whenTipsShow([&](TipsDialog* d) {
        before = d->height();
        // A double click on the picture shows the editor and makes the window 2.5 times as tall,
        // within one pixel.
        QTest::mouseDClick(d->picture(), Qt::LeftButton);
        after = d->height();
        editorShown = d->editor()->isVisible();
        EXPECT_EQ(d->grid()->model()->headerData(0, Qt::Horizontal).toString(), "№");
        EXPECT_EQ(d->grid()->model()->headerData(1, Qt::Horizontal).toString(), "Заголовок");
        EXPECT_EQ(d->grid()->model()->headerData(2, Qt::Horizontal).toString(), "Смотрели");
        // "Show all" lists all three tips, each with "Нет" in its viewed column.
        press(d->showAllButton());
        EXPECT_EQ(d->grid()->model()->rowCount(), 3);
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(d->grid()->model()->index(row, 2).data().toString(), "Нет") << row;
    });
    module->showTipOnRequest();
    EXPECT_TRUE(editorShown);
    EXPECT_NEAR(after, before * 2.5, 1.0);
}

TEST_F(ExtrasModuleWindow, MonthlyCheckTimerStartsOnlyWhenTheOptionIsOnAndItsRowExists) {
    const struct {
        const char* what;
        bool rowExists;
        bool checked;
        bool timer;
    } cases[] = {{"first start, no row", false, true, false},
                 {"row, checked", true, true, true},
                 {"row, unchecked", true, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round empties tbSets and installs a fresh module. That module is deleted at the end
        // of the round.
        book.tbSets.emptyTable();
        if (c.rowExists)
            SetIniParam(book.tbSets, "cbCheckUpdate", -1, QString(), c.checked, -1.0);
        ExtrasModule* module = install();
        // The argument is true only when no settings row exists. The timer runs only for an
        // existing row with the box ticked.
        settings.OptionsSetProcess(!c.rowExists);
        EXPECT_EQ(module->tUpdate.isActive(), c.timer);
        delete module;
    }
    // Fired, it checks (the last check was never made).
    ExtrasModule* module = install();
    SetIniParam(book.tbSets, "cbCheckUpdate", -1, QString(), true, -1.0);
    settings.OptionsSetProcess(false);
    settings.restoreBinders();
    module->update.serverAddress = "http://127.0.0.1:1";
    // The timer must fire and make exactly one request within five seconds.
    EXPECT_TRUE(QTest::qWaitFor([this] { return web.pages > 0; }, 5000));
    EXPECT_EQ(web.pages, 1);
    // A failed check from the timer shows no message, unlike the button.
    EXPECT_TRUE(ui.asked.empty());
}

TEST_F(ExtrasModuleWindow, ExpensePageButtonShowsATipEvenWhenSwitchedOff) {
    // The journals are installed first so the "tsList" page exists. They are deleted after the
    // extras module, in the reverse order.
    JournalModule* journals = installJournals(ctx);
    ExtrasModule* module = install();
    module->tips.IsSovetShow = false;
    auto* page = qobject_cast<JournalPageWidget*>(pages["tsList"]);
    ASSERT_TRUE(page);
    auto* button = page->findChild<QPushButton*>("bTip");
    ASSERT_TRUE(button);
    QString shown;
    whenTipsShow([&shown](TipsDialog* d) { shown = d->title()->text(); });
    // The page's bTip button shows the first tip even with IsSovetShow off, and turns it back on.
    button->click();
    EXPECT_EQ(shown, "Первый");
    EXPECT_TRUE(module->tips.IsSovetShow);
    delete module;
    delete journals;
}

// The controls a screen reader reaches, the hidden editor's included: none
// may be nameless.
TEST_F(ExtrasModuleWindow, EveryControlCarriesAnAccessibleName) {
    ExtrasModule* module = install();
    // A calculator parented to the window, started at 12.5, is checked along with the tips window
    // and the options group.
    CalculatorDialog calculator(12.5, &window);
    for (QWidget* root :
         std::initializer_list<QWidget*>{module->dlgSovet(), module->optionsGroup(), &calculator}) {
        SCOPED_TRACE(root->objectName().toStdString());
        int controls = 0;
        for (QWidget* w : root->findChildren<QWidget*>()) {
            // Only buttons, text fields, item views, spin boxes and combo boxes count as controls
            // here.
            if (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<QLineEdit*>(w) &&
                !qobject_cast<QTextEdit*>(w) && !qobject_cast<QPlainTextEdit*>(w) &&
                !qobject_cast<QAbstractItemView*>(w) && !qobject_cast<QAbstractSpinBox*>(w) &&
                !qobject_cast<QComboBox*>(w))
                continue;
            if (qobject_cast<QAbstractItemView*>(w->parentWidget()) ||
                w->objectName().startsWith("qt_"))
                continue; // the parts Qt builds inside a grid or a scroll area
            ++controls;
            // A failure names the control's class, its objectName and any button text.
            EXPECT_FALSE(w->accessibleName().isEmpty())
                << w->metaObject()->className() << " " << w->objectName().toStdString() << " "
                << (qobject_cast<QAbstractButton*>(w)
                        ? qobject_cast<QAbstractButton*>(w)->text().toStdString()
                        : "");
        }
        // Each root must have at least one control counted.
        EXPECT_GT(controls, 0);
    }
}

} // namespace
} // namespace velmora::test
