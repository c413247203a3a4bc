// An end from outside (a signal, the end of the session) while modal
// dialogs are open: they are cancelled, innermost first, and the end runs
// only once their loops have returned.
#include "shell/ui/OutsideEnd.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

// The tests run no loop of their own: a dialog's loop is the first level.
constexpr int TestTopLevel = 0;

void waitFor(const bool& done) {
    QElapsedTimer t;
    t.start();
    while (!done && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

TEST(OutsideEnd, CancelsNestedDialogsThenEnds) {
    QStringList log;
    bool ended = false;
    auto end = [&] {
        log << QStringLiteral("end");
        ended = true;
    };
    QDialog outer;
    QTimer::singleShot(0, &outer, [&] {
        // A message box over the dialog, as a question asked from it would be.
        QTimer::singleShot(0, [&] {
            EXPECT_NE(QApplication::activeModalWidget(), &outer);
            endAfterDialogs(end, TestTopLevel);
            EXPECT_FALSE(ended) << "the end waits for the dialogs";
        });
        QMessageBox question(QMessageBox::Question, QStringLiteral("Удаление"),
                             QStringLiteral("Удалить запись?"),
                             QMessageBox::Yes | QMessageBox::No, &outer);
        const int answer = question.exec();
        log << (answer == QMessageBox::Yes ? QStringLiteral("question yes")
                                           : QStringLiteral("question declined"));
    });
    const int result = outer.exec();
    log << (result == QDialog::Rejected ? QStringLiteral("dialog cancelled")
                                        : QStringLiteral("dialog accepted"));
    waitFor(ended);
    EXPECT_EQ(log, (QStringList{"question declined", "dialog cancelled", "end"}));
}

TEST(OutsideEnd, WithoutADialogEndsAtOnce) {
    bool ended = false;
    endAfterDialogs([&] { ended = true; }, TestTopLevel);
    EXPECT_TRUE(ended);
}

} // namespace
