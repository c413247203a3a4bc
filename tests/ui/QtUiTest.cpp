/*
 * Checks that QtUi::message takes its message box icon from the caption text, and that an empty
 * caption still gives the box a title. Each message is shown for real. A zero-delay timer queued
 * beforehand finds the visible box among the top-level widgets, records its icon and title, and
 * accepts it, so message returns.
 */
#include "shell/ui/QtUi.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

// Shows a message through the real Ui and reports the box's icon and title.
std::pair<QMessageBox::Icon, QString> shown(const QString& caption) {
    std::pair<QMessageBox::Icon, QString> seen{QMessageBox::NoIcon, QString()};
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                seen = {box->icon(), box->windowTitle()};
                box->accept();
            }
    });
    QtUi ui;
    ui.message(QStringLiteral("Текст"), caption);
    return seen;
}

TEST(QtUi, MessagesTakeTheIconOfTheirCaption) {
    const std::pair<const char*, QMessageBox::Icon> cases[] = {
        {"Ошибка", QMessageBox::Critical},
        {"Критическая ошибка", QMessageBox::Critical},
        {"Предупреждение", QMessageBox::Warning},
        {"Информация", QMessageBox::Information},
    };
    for (const auto& [caption, icon] : cases) {
        const auto [seenIcon, title] = shown(QString::fromUtf8(caption));
        EXPECT_EQ(seenIcon, icon) << caption;
        EXPECT_EQ(title, QString::fromUtf8(caption));
    }
    // An empty caption comes out as the information title.
    EXPECT_EQ(shown(QString()).second, QStringLiteral("Информация"));
}

} // namespace
