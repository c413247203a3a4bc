/*
 * Drives the password dialog through key events and mouse clicks, and checks its built look, its
 * masked echo and the way ask shows a prompt and returns the entry. Text goes in one character at
 * a time as a press and a release, so it takes the same event path as real typing. Checks on ask
 * are queued on a zero-delay timer before ask is called, because they can only run once the dialog
 * is running events.
 */
#include "users/ui/PasswordDialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

// Types text as key presses; QTest's own typing knows only ASCII keys.
void typeText(QWidget* w, const QString& text) {
    for (const QChar c : text) {
        // The key code stays 0 and only the event's text carries the character, which the field
        // then inserts.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

TEST(PasswordDialog, LooksAsBuilt) {
    PasswordDialog d;
    EXPECT_EQ(d.objectName(), QStringLiteral("fmPWD"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Ввод пароля"));
    EXPECT_EQ(d.passwordPrompt(), QStringLiteral("Пароль:"));
    EXPECT_EQ(d.okButton()->text(), QStringLiteral("ОК"));
    EXPECT_EQ(d.cancelButton()->text(), QStringLiteral("Отказ"));
    // No buttons in the title bar.
    for (const Qt::WindowType hint : {Qt::WindowCloseButtonHint, Qt::WindowSystemMenuHint,
                                      Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint})
        EXPECT_FALSE(d.windowFlags().testFlag(hint)) << int(hint);
    // The label names the field for screen readers.
    const auto labels = d.findChildren<QLabel*>();
    // Exactly one label is allowed, so the buddy check below cannot pass on some other label.
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0]->buddy(), d.field());
}

TEST(PasswordDialog, KeysAndEcho) {
    struct Case {
        const char* title;
        Qt::Key key; // Enter accepts, Esc refuses
        QString entered;
    };
    const Case cases[] = {
        {"enter", Qt::Key_Return, QStringLiteral("тайна1")},
        {"escape", Qt::Key_Escape, QString()},
    };
    // One dialog serves both cases, so the second case shows that the text typed in the first is
    // gone after the next show.
    PasswordDialog d;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        d.setPasswordPrompt(QStringLiteral("Введите пароль:"));
        d.show();
        EXPECT_TRUE(d.field()->text().isEmpty()); // emptied on every show
        typeText(d.field(), QStringLiteral("тайна1"));
        // Six characters typed give six mask characters, Cyrillic ones included.
        EXPECT_EQ(d.field()->displayText(), QStringLiteral("******"));
        QTest::keyClick(d.field(), c.key);
        // Both keys close the dialog. Return keeps the typed text as enteredPassword, while Escape
        // leaves it empty.
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.enteredPassword(), c.entered);
    }
}

TEST(PasswordDialog, AskShowsThePromptAndReturnsTheEntry) {
    PasswordDialog d;
    struct Case {
        QString typed;
        bool ok;
        std::optional<QString> result;
    };
    const Case cases[] = {
        {QStringLiteral("abc"), true, QStringLiteral("abc")},
        {QStringLiteral("abc"), false, std::nullopt}, // "Отказ"
        {QString(), true, std::nullopt},              // an empty entry is no password
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        QString promptSeen;
        // The timer is queued before ask and fires inside ask's loop, so promptSeen holds the
        // prompt that ask set. With d as the context object, the call is dropped if the dialog is
        // gone.
        QTimer::singleShot(0, &d, [&] {
            promptSeen = d.passwordPrompt();
            typeText(d.field(), c.typed);
            QTest::mouseClick(c.ok ? d.okButton() : d.cancelButton(), Qt::LeftButton);
        });
        // ask gives nullopt both for a cancel and for OK pressed on an empty field.
        EXPECT_EQ(d.ask(QStringLiteral("Повторите пароль:")), c.result);
        EXPECT_EQ(promptSeen, QStringLiteral("Повторите пароль:"));
    }
}

} // namespace
