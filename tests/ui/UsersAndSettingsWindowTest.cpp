/*
 * Drives the assembled main window over a sample book, with the users and options parts installed
 * through the helper in WindowParts.h, and checks where the pages land, how the start-up password
 * question runs through the dialog, how option edits reach their listeners and what outlives a
 * close and reopen. SetUp builds the book into a temporary program folder before each test. Each
 * test must call openWindow before it touches parts or form, since both exist only after that
 * call. closeWindow may run twice, once from a test and again from TearDown, because it returns at
 * once when no window is open.
 */
#include "book/AppHint.h"
#include "book/BookSource.h"
#include "users/ui/AvatarPicture.h"
#include "book/ui/Hints.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/OptionsPage.h"
#include "WindowParts.h"
#include "users/ui/PasswordDialog.h"
#include "users/ui/UsersPage.h"
#include "store/ui/TableGrid.h"

#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

// The main window over the sample book with the users and options pages put in.
class UsersAndSettingsWindow : public ::testing::Test {
protected:
    void SetUp() override {
        booksource::buildBook(QStringLiteral(VELMORA_SAMPLE_SOURCE), folder.base());
    }
    void TearDown() override { closeWindow(); }

    void openWindow() {
        form = std::make_unique<TMainForm>(folder.path());
        // A fixed clock keeps anything the book reads from the current time the same on every run.
        form->book().setNow(QDateTime(QDate(2027, 1, 2), QTime(12, 0)));
        // Installed before start, so start runs with the pages and the password dialog in place;
        // the returned struct is deleted when the window is destroyed, so parts points at freed
        // memory between closeWindow and the next openWindow.
        parts = test::installUsersAndSettings(*form);
        form->start();
    }
    void closeWindow() {
        if (!form)
            return;
        form->close();
        // The pages hold on to the book's tables: they go before the window's own members.
        delete form->centralWidget();
        // Resetting the pointer leaves form empty, which is what makes the later closeWindow from
        // TearDown return at once.
        form.reset();
    }
    // Searches every descendant of the window by object name and gives null when none matches, so
    // callers that dereference the result need the name to exist.
    QWidget* widget(const char* name) { return form->findChild<QWidget*>(QLatin1String(name)); }

    test::ProgramFolder folder;
    std::unique_ptr<TMainForm> form;
    test::UsersAndSettings* parts = nullptr;
};

TEST_F(UsersAndSettingsWindow, PagesArePutIn) {
    openWindow();
    EXPECT_EQ(parts->usersPage->parentWidget(), form->page(QStringLiteral("tsCounts")));
    EXPECT_TRUE(form->page(QStringLiteral("tsOptions"))->isAncestorOf(parts->optionsPage));
    EXPECT_GT(parts->usersPage->grid()->model()->rowCount(), 0); // the sample's users
    EXPECT_EQ(parts->fmPWD->objectName(), QStringLiteral("fmPWD"));
    EXPECT_FALSE(parts->fmPWD->isVisible()); // created at start, shown when asked
    EXPECT_EQ(parts->imAvatar->parentWidget(), widget("PanelLeft1"));
    EXPECT_EQ(parts->imAvatar->objectName(), QStringLiteral("imAvatar"));
    EXPECT_TRUE(parts->imAvatar->toolTip().isEmpty());
    EXPECT_EQ(statusHintText(hintAt(parts->imAvatar)),
              QStringLiteral("Нажмите 2 раза, чтобы сменить аватар"));
    // Checks that a hook is present before the next line calls it.
    EXPECT_TRUE(form->hooks().startPasswordAccepted);
    // No password set: the question at start lets the program in without asking.
    EXPECT_TRUE(form->hooks().startPasswordAccepted());
}

// The start-up question goes through fmPWD; a refusal is told before the window closes.
TEST_F(UsersAndSettingsWindow, TheStartQuestionUsesThePasswordDialog) {
    openWindow();
    parts->settings.options.ScbInPWD = true;
    parts->settings.options.startPassword = QStringLiteral("abc");
    struct Case {
        QString typed;
        bool accepted;
    };
    for (const Case& c : {Case{QStringLiteral("abc"), true}, Case{QStringLiteral("xyz"), false}}) {
        SCOPED_TRACE(c.typed.toStdString());
        QString prompt, message;
        // A zero-delay timer fires only when an event loop runs, here the dialog's own loop opened
        // by startPasswordAccepted below, so the typing and the OK click happen while the dialog
        // waits; the by-reference captures rely on that call not returning before both callbacks
        // have run.
        QTimer::singleShot(0, form.get(), [&] {
            prompt = parts->fmPWD->passwordPrompt();
            parts->fmPWD->field()->setText(c.typed);
            parts->fmPWD->okButton()->click();
            // The refusal's message box, when one follows.
            QTimer::singleShot(0, form.get(), [&] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    message = box->windowTitle() + QLatin1Char('|') + box->text();
                    box->accept();
                }
            });
        });
        // For "abc" the entry matches the stored password and no box follows; for "xyz" the
        // refusal box is caught and its title and text are joined with a bar.
        EXPECT_EQ(form->hooks().startPasswordAccepted(), c.accepted);
        EXPECT_EQ(prompt, QStringLiteral("Введите пароль:"));
        EXPECT_EQ(message, c.accepted ? QString() : QStringLiteral("Ошибка|Пароль не верен!"));
    }
}

TEST_F(UsersAndSettingsWindow, ChangedOptionsReachTheirOwners) {
    openWindow();
    QStringList heard;
    parts->settings.hooks.rowApplied.push_back([&](const QString& row) { heard << row; });
    // A real click toggles the box and sends its signals, so the page reports the change as it
    // would for the user.
    parts->optionsPage->cbNoTableColor()->click();
    parts->optionsPage->eVal()->setText(QStringLiteral("грн"));
    // QLineEdit::setText does not emit textEdited, which Qt sends only for edits made by the user,
    // so the signal is emitted by hand as typing would.
    emit parts->optionsPage->eVal()->textEdited(QStringLiteral("грн"));
    // The rows are heard in the order of the two edits, check box first.
    EXPECT_EQ(heard, (QStringList{"cbNoTableColor", "eVal"}));
    EXPECT_TRUE(parts->settings.options.cbNoTableColor);
    EXPECT_EQ(parts->settings.options.eVal, QStringLiteral("грн"));
}

TEST_F(UsersAndSettingsWindow, OptionsAndWindowSizeSurviveARestart) {
    openWindow();
    parts->settings.options.eVal = QStringLiteral("грн");
    parts->settings.options.ScbInPWD = true;
    parts->settings.options.startPassword = QStringLiteral("abc");
    parts->settings.options.AvatarFN = QStringLiteral("avatar.png");
    // An 8 by 8 red picture is enough for hasPicture after the restart; it is saved in the program
    // folder under the name AvatarFN holds.
    QPixmap picture(8, 8);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(folder.file(QStringLiteral("avatar.png"))));
    form->resize(700, 500);
    // The options, the start password and the window size have to be written on this close for the
    // second openWindow to read them back.
    closeWindow();

    openWindow();
    EXPECT_EQ(parts->settings.options.eVal, QStringLiteral("грн"));
    EXPECT_EQ(parts->optionsPage->eVal()->text(), QStringLiteral("грн"));
    EXPECT_TRUE(parts->optionsPage->cbInPWD()->isChecked());
    EXPECT_EQ(parts->settings.options.startPassword, QStringLiteral("abc"));
    EXPECT_EQ(form->size(), QSize(700, 500));
    EXPECT_TRUE(parts->imAvatar->hasPicture());
    // Nothing shows before the password is given.
    EXPECT_TRUE(widget("PanelLeft1")->isHidden());
    EXPECT_TRUE(widget("pc_main")->isHidden());
}

} // namespace
