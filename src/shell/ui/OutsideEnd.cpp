/*
 * Closes popups and modal dialogs one round at a time, on a 10 ms timer, until the event loop is
 * back at the top level, then calls the end callback. It gives up waiting after 300 rounds, about
 * three seconds.
 */
#include "shell/ui/OutsideEnd.h"

#include <QApplication>
#include <QDialog>
#include <QThread>
#include <QTimer>
#include <QWidget>

namespace velmora {

namespace {

constexpr int RetryMs = 10;
constexpr int Attempts = 300;

void endWhenUnwound(const std::function<void()>& end, int topLevel, int attemptsLeft) {
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    // Only the innermost modal widget is active, so each round cancels one level, working outward.
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else if (modal)
        modal->close();
    // The dialog's own loop returns only after this call: come back once it has.
    const bool nested = QThread::currentThread()->loopLevel() > topLevel;
    // Example: two nested dialogs at topLevel 1 make the loop level 3; rounds repeat until it
    // falls to 1.
    if ((modal || nested) && attemptsLeft > 0) {
        QTimer::singleShot(RetryMs, qApp, [end, topLevel, attemptsLeft] {
            endWhenUnwound(end, topLevel, attemptsLeft - 1);
        });
        return;
    }
    // An empty end function is skipped; the wait still happens.
    if (end)
        end();
}

} // namespace

void endAfterDialogs(std::function<void()> end, int topLevel) {
    endWhenUnwound(end, topLevel, Attempts);
}

} // namespace velmora
