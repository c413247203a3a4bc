/*
 * Tests the options page against the options held in Settings: captions, tool tips and status
 * hints, showing stored options, and writing each change back with an optionChanged signal that
 * names the option. The start-password box is driven through FakeUi prompt answers. The fixture
 * builds the book, settings, password option and page in member order; the page is declared last,
 * so it is destroyed first, before the settings and password it was given. Two helpers send the
 * accessible Toggle action and type text as raw key events.
 */
#include "shell/ui/OptionsPage.h"
#include "book/AppHint.h"
#include "book/Book.h"
#include "users/Password.h"
#include "book/Settings.h"
#include "book/ui/Hints.h"

#include "support/FakeUi.h"
#include "support/TestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

// What a screen reader or a test client sends: the "Toggle" action.
void toggleAccessibly(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    ASSERT_TRUE(a && a->actionInterface());
    // The box must offer Toggle among its actions; a failed ASSERT here ends only this helper, but
    // the test still fails.
    ASSERT_TRUE(a->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    a->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
}

// Types text as key presses; QTest's own typing knows only ASCII keys.
void typeText(QWidget* w, const QString& text) {
    // Each character goes as a press and a release with key code 0 and the character as the event
    // text, so a non-ASCII character such as € reaches the edit.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

class OptionsPageTest : public ::testing::Test {
protected:
    OptionsPageTest()
        : book(folder.path()), settings(book), password(settings, ui),
          page(std::make_unique<OptionsPage>(settings, password)) {
        page->resize(600, 420);
    }

    test::ProgramFolder folder;
    Book book;
    Settings settings;
    test::FakeUi ui;
    StartPasswordOption password;
    std::unique_ptr<OptionsPage> page;
};

TEST_F(OptionsPageTest, CaptionsAndHints) {
    struct Case {
        QCheckBox* box;
        const char* caption;
        const char* tip;
        const char* status;
    };
    // An empty tip or status means the box is expected to have none.
    const Case cases[] = {
        {page->cbSaveFilters(), "Помнить фильтры", "Запомнить значение всех фильтров",
         "Запомнить значение всех фильтров"},
        {page->cbShowTrue(), "Разрешить напоминания", "", ""},
        {page->cbRCopy(), "Резервная копия каждые: ", "", ""},
        {page->cbRepSave(), "Помнить параметры отчета", "", ""},
        {page->cbCheckUpdate(), "Проверять обновление 1 раз в месяц", "", ""},
        {page->cbInPWD(), "Пароль при запуске программы", "Назначить пароль",
         "Пароль при запуске программы"},
        {page->cbNoTableColor(), "Не показывать цвета в таблицах", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(c.box->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(c.box->toolTip(), QString::fromUtf8(c.tip));
        // The status text comes from the hint attached to the box.
        EXPECT_EQ(statusHintText(hintAt(c.box)), QString::fromUtf8(c.status));
        EXPECT_FALSE(c.box->accessibleName().isEmpty());
    }
    EXPECT_EQ(page->eValName()->toolTip(), QStringLiteral("Наименование базовой валюты"));
    EXPECT_EQ(page->seRCopy()->minimum(), 1);
    EXPECT_EQ(page->seRCopy()->maximum(), 100);
    bool daysLabel = false;
    // Looks for a "дней" label whose buddy is the backup spin box.
    for (QLabel* l : page->findChildren<QLabel*>())
        daysLabel |= l->text() == QStringLiteral("дней") && l->buddy() == page->seRCopy();
    EXPECT_TRUE(daysLabel);
}

TEST_F(OptionsPageTest, ShowsTheOptionsAndWritesChangesBack) {
    // As built.
    EXPECT_TRUE(page->cbSaveFilters()->isChecked());
    EXPECT_FALSE(page->cbInPWD()->isChecked());
    EXPECT_EQ(page->seRCopy()->value(), 7);
    EXPECT_EQ(page->eValName()->text(), QStringLiteral("Рубли"));
    EXPECT_EQ(page->eVal()->text(), QStringLiteral("руб"));

    settings.options.cbRepSave = false;
    settings.options.seRCopy = 14;
    settings.options.eVal = QStringLiteral("грн");
    // showOptions reloads every widget from settings.options.
    page->showOptions();
    EXPECT_FALSE(page->cbRepSave()->isChecked());
    EXPECT_EQ(page->seRCopy()->value(), 14);
    EXPECT_EQ(page->eVal()->text(), QStringLiteral("грн"));

    QStringList changed;
    QObject::connect(page.get(), &OptionsPage::optionChanged,
                     [&](const QString& n) { changed << n; });
    // Each change is expected to update settings.options at once and emit optionChanged once, in
    // the order the changes were made.
    QTest::mouseClick(page->cbNoTableColor(), Qt::LeftButton);
    QTest::mouseClick(page->cbSaveFilters(), Qt::LeftButton);
    page->seRCopy()->setValue(30);
    page->eVal()->clear();
    typeText(page->eVal(), QStringLiteral("€"));
    EXPECT_TRUE(settings.options.cbNoTableColor);
    EXPECT_FALSE(settings.options.cbSaveFilters);
    EXPECT_EQ(settings.options.seRCopy, 30);
    EXPECT_EQ(settings.options.eVal, QStringLiteral("€"));
    EXPECT_EQ(changed, (QStringList{"cbNoTableColor", "cbSaveFilters", "seRCopy", "eVal"}));
}

TEST_F(OptionsPageTest, ThePasswordBox) {
    // Cancelled at the first prompt: the box is unchecked again.
    ui.passwords = {std::nullopt};
    QTest::mouseClick(page->cbInPWD(), Qt::LeftButton);
    EXPECT_FALSE(page->cbInPWD()->isChecked());
    EXPECT_EQ(ui.messages(), QStringList{"Пароль удален!"});

    // Two equal entries: checked, with the password.
    ui = test::FakeUi();
    ui.passwords = {QStringLiteral("abc"), QStringLiteral("abc")};
    QTest::mouseClick(page->cbInPWD(), Qt::LeftButton);
    EXPECT_TRUE(page->cbInPWD()->isChecked());
    EXPECT_TRUE(settings.options.ScbInPWD);
    EXPECT_EQ(settings.options.startPassword, QStringLiteral("abc"));

    // Unchecked by the user: removed.
    ui = test::FakeUi();
    // Unchecking needs no prompt: it clears the password and reports the removal.
    QTest::mouseClick(page->cbInPWD(), Qt::LeftButton);
    EXPECT_FALSE(settings.options.ScbInPWD);
    EXPECT_TRUE(settings.options.startPassword.isEmpty());
    EXPECT_EQ(ui.messages(), QStringList{"Пароль удален!"});
}

// Toggled through accessibility, by keyboard or by a click, every option
// changes; restoring the options changes the boxes without a word.
TEST_F(OptionsPageTest, EveryWayOfTogglingChangesTheOption) {
    QStringList changed;
    QObject::connect(page.get(), &OptionsPage::optionChanged,
                     [&](const QString& n) { changed << n; });
    AppOptions& o = settings.options;
    struct Case {
        QCheckBox* box;
        bool* option;
    };
    const Case cases[] = {
        {page->cbSaveFilters(), &o.cbSaveFilters}, {page->cbShowTrue(), &o.cbShowTrue},
        {page->cbRCopy(), &o.cbRCopy},             {page->cbRepSave(), &o.cbRepSave},
        {page->cbCheckUpdate(), &o.cbCheckUpdate}, {page->cbNoTableColor(), &o.cbNoTableColor},
    };
    // Each box is toggled three ways (accessibly, by Space and by a click), so it ends flipped
    // from its starting state.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box->objectName().toStdString());
        const bool before = *c.option;
        changed.clear();
        toggleAccessibly(c.box);
        EXPECT_EQ(c.box->isChecked(), !before);
        EXPECT_EQ(*c.option, !before);
        EXPECT_EQ(changed, QStringList{c.box->objectName()});
        c.box->setFocus();
        QTest::keyClick(c.box, Qt::Key_Space);
        EXPECT_EQ(*c.option, before);
        QTest::mouseClick(c.box, Qt::LeftButton);
        EXPECT_EQ(*c.option, !before);
    }

    // The password box asks for the new password, whichever way it is toggled.
    ui.passwords = {QStringLiteral("abc"), QStringLiteral("abc")};
    changed.clear();
    toggleAccessibly(page->cbInPWD());
    EXPECT_TRUE(page->cbInPWD()->isChecked());
    EXPECT_TRUE(o.ScbInPWD);
    EXPECT_EQ(o.startPassword, QStringLiteral("abc"));
    // The password box's change is reported as ScbInPWD, not under its object name cbInPWD.
    EXPECT_EQ(changed, QStringList{"ScbInPWD"});
    toggleAccessibly(page->cbInPWD());
    EXPECT_FALSE(o.ScbInPWD);
    EXPECT_TRUE(o.startPassword.isEmpty());

    // Restored options reach the boxes only.
    ui = test::FakeUi();
    changed.clear();
    // Flips every option and sets the password flag; showOptions must then update the boxes
    // without emitting signals, prompting or showing messages.
    for (const Case& c : cases)
        *c.option = !*c.option;
    o.ScbInPWD = true;
    page->showOptions();
    for (const Case& c : cases)
        EXPECT_EQ(c.box->isChecked(), *c.option) << c.box->objectName().toStdString();
    EXPECT_TRUE(page->cbInPWD()->isChecked());
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_TRUE(ui.messages().isEmpty());
    EXPECT_TRUE(o.ScbInPWD);
}

} // namespace
