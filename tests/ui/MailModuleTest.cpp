// The mail group on the options page: its fields, "Пуск", help and the
// progress panel, in a window of its own.
#include "mail/ui/MailModule.h"
#include "book/Book.h"
#include "book/Settings.h"
#include "book/ShellHooks.h"
#include "book/UserChoice.h"
#include "book/ui/ModuleContext.h"
#include "mail/ui/MailOptionsGroup.h"
#include "support/FakeUi.h"
#include "support/TestSupport.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

// Builds a bare window with an empty options page and a context whose hooks add groups to that
// page and record help requests, so installMail runs without the main form.
class MailModuleWindow : public ::testing::Test {
protected:
    MailModuleWindow() {
        useRussianLocale();
        window.setCentralWidget(optionsPage);
        // The layout is parented to optionsPage, so addOptionsGroup finds it through
        // optionsPage->layout().
        new QVBoxLayout(optionsPage);
        ctx.window = &window;
        ctx.addOptionsGroup = [this](QWidget* group) { optionsPage->layout()->addWidget(group); };
        ctx.openHelpPage = [this](int n) { helpPages.push_back(n); };
    }

    // The accessibility press clicks the button a moment later, as a user's would.
    static void press(QWidget* widget, const std::function<bool()>& done) {
        // Sends the accessible press, then checks done() up to 100 times at 20 ms intervals, about
        // two seconds, because the click arrives later.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget);
        ASSERT_TRUE(a && a->actionInterface());
        a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        for (int i = 0; i < 100 && !done(); ++i)
            QTest::qWait(20);
    }

    ProgramFolder folder;
    Book book{folder.path()};
    FakeUi ui;
    ShellHooks hooks;
    Settings settings{book};
    UserChoice userChoice{book};
    ModuleServices services;
    // ctx keeps references to book, ui, hooks, settings, userChoice and services, which are
    // declared above it and so are built first.
    ModuleContext ctx{book, ui, hooks, settings, userChoice, services, nullptr, {}, {}, {}, {}, {}};
    // The window (and the module with it) goes before the context and the settings.
    QMainWindow window;
    // Given to the window in the constructor as its central widget, so the window deletes it.
    QWidget* optionsPage = new QWidget;
    std::vector<int> helpPages;
};

TEST_F(MailModuleWindow, FieldsShowAndKeepTheStoredMailbox) {
    MailModule* module = installMail(ctx);
    MailOptionsGroup* group = module->group();
    ASSERT_TRUE(group);
    EXPECT_EQ(group->parentWidget(), optionsPage);
    EXPECT_EQ(group->title(), QStringLiteral("Добавление записи через почту (SMS)"));
    // Before the rows are read the fields show the defaults.
    EXPECT_EQ(group->portEdit()->text(), QStringLiteral("110"));

    // restoreBinders pushes these options into the edits, replacing the default port 110.
    settings.options.eHost = QStringLiteral("pop.example.org");
    settings.options.eUser = QStringLiteral("ivan");
    settings.options.ePWD = QStringLiteral("тайна");
    settings.options.ePort = QStringLiteral("995");
    settings.restoreBinders();
    // Each edit's expected object name, accessible name and shown text.
    const struct {
        QLineEdit* edit;
        const char* name;
        const char* label;
        const char* text;
    } fields[] = {{group->hostEdit(), "eHost", "Почтовый сервер:", "pop.example.org"},
                  {group->userEdit(), "eUser", "Имя пользователя:", "ivan"},
                  {group->passwordEdit(), "ePWD", "Пароль:", "тайна"},
                  {group->portEdit(), "ePort", "Порт:", "995"}};
    for (const auto& f : fields) {
        EXPECT_EQ(f.edit->objectName(), QLatin1String(f.name));
        // The literals are UTF-8 char arrays, so they are converted before comparison.
        EXPECT_EQ(f.edit->accessibleName(), QString::fromUtf8(f.label));
        EXPECT_EQ(f.edit->text(), QString::fromUtf8(f.text));
    }
    EXPECT_EQ(group->passwordEdit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(group->passwordEdit()->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter,
                                                        nullptr, group->passwordEdit()),
              '*');

    // What the user types is what the settings keep.
    group->hostEdit()->clear();
    QTest::keyClicks(group->hostEdit(), QStringLiteral("127.0.0.1"));
    // Selecting all first makes the typed 110 replace 995 instead of being appended to it.
    group->portEdit()->selectAll();
    QTest::keyClicks(group->portEdit(), QStringLiteral("110"));
    // collect() reads the edits back; the password and user fields were not touched and keep their
    // values.
    settings.collect();
    EXPECT_EQ(settings.options.eHost, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(settings.options.ePort, QStringLiteral("110"));
    EXPECT_EQ(settings.options.ePWD, QStringLiteral("тайна"));
    EXPECT_EQ(settings.options.eUser, QStringLiteral("ivan"));
}

TEST_F(MailModuleWindow, StartAndHelpAnswerTheAccessibilityPress) {
    MailModule* module = installMail(ctx);
    MailOptionsGroup* group = module->group();
    window.resize(900, 600);
    window.show();
    EXPECT_EQ(group->startButton()->accessibleName(), QStringLiteral("Пуск"));
    EXPECT_EQ(group->helpButton()->accessibleName(), QStringLiteral("Справка по данному разделу"));

    // With a port of abc, Start is expected to report the error through ui, leave the status bar
    // empty and keep the progress panel hidden.
    group->portEdit()->setText(QStringLiteral("abc"));
    // Done once the error has been recorded in ui.asked.
    press(group->startButton(), [this] { return !ui.asked.empty(); });
    EXPECT_EQ(ui.messages(),
              QStringList{QStringLiteral("Почта настроена не верно или ошибка соединения!")});
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0].caption, QStringLiteral("Ошибка"));
    EXPECT_TRUE(window.statusBar()->currentMessage().isEmpty());
    EXPECT_FALSE(module->progress().panel()->isVisible());

    press(group->helpButton(), [this] { return !helpPages.empty(); });
    // The help button asks for page 6 only.
    EXPECT_EQ(helpPages, std::vector<int>{6});
}

TEST_F(MailModuleWindow, ProgressPanelSitsAtTheBottomAndAClickHidesIt) {
    MailModule* module = installMail(ctx);
    window.resize(900, 600);
    window.show();
    QtMailProgress& progress = module->progress();
    EXPECT_EQ(progress.panel()->objectName(), QStringLiteral("pmail"));
    EXPECT_EQ(progress.bar()->objectName(), QStringLiteral("pgMail"));
    // The panel lives inside the status bar and starts hidden.
    EXPECT_TRUE(window.statusBar()->isAncestorOf(progress.panel()));
    EXPECT_FALSE(progress.panel()->isVisible());

    progress.showStatus(QStringLiteral(" Проверка новых сообщений... "));
    progress.showPanel(true);
    progress.setProgress(67);
    EXPECT_TRUE(progress.panel()->isVisible());
    EXPECT_EQ(progress.bar()->value(), 67);
    EXPECT_EQ(window.statusBar()->currentMessage(),
              QStringLiteral(" Проверка новых сообщений... "));
    // A click on the bar hides the whole panel.
    QTest::mouseClick(progress.bar(), Qt::LeftButton);
    EXPECT_FALSE(progress.panel()->isVisible());
    // An empty status clears the status bar message.
    progress.showStatus(QString());
    EXPECT_TRUE(window.statusBar()->currentMessage().isEmpty());
}

} // namespace
} // namespace velmora::test
