/*
 * Scripts the Ui for tests. Each question is first appended to `asked` with a kind tag, then
 * answered by popping the front of the queue for its kind, which the test fills beforehand. When
 * that queue is empty, take records a non-fatal gtest failure and returns a fallback (false,
 * Cancel or an empty optional), so the code under test keeps running. openFile and saveFile share
 * the `files` queue, so a test must enqueue paths in the order the dialogs open. setBusy only
 * counts nesting, and messages filters the log back to the texts shown.
 */
#include "FakeUi.h"

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

// `answer` arrives as the fallback. When the queue has an entry it is overwritten by moving the
// front out, so the scripted value is moved rather than copied.
template <class T>
T take(std::deque<T>& queue, T answer, const QString& what) {
    if (queue.empty()) {
        // ADD_FAILURE does not abort the test, so the caller still gets the fallback and the run
        // continues to its other checks.
        ADD_FAILURE() << "unscripted question: " << what.toStdString();
        return answer;
    }
    answer = std::move(queue.front());
    queue.pop_front();
    return answer;
}

} // namespace

void FakeUi::message(const QString& text, const QString& caption) {
    asked.push_back({QStringLiteral("message"), text, caption});
}

bool FakeUi::askYesNo(const QString& text, const QString& caption) {
    asked.push_back({QStringLiteral("yesno"), text, caption});
    return take(yesNo, false, text);
}

Ui::Answer FakeUi::askYesNoCancel(const QString& text, const QString& caption) {
    asked.push_back({QStringLiteral("yesnocancel"), text, caption});
    return take(yesNoCancel, Answer::Cancel, text);
}

std::optional<QString> FakeUi::input(const QString& caption, const QString& prompt, const QString&, bool) {
    asked.push_back({QStringLiteral("input"), prompt, caption});
    return take(inputs, std::optional<QString>(), prompt);
}

std::optional<QString> FakeUi::openFile(const QString& caption, const QString&) {
    // File dialogs have no question text, so only the caption is logged and used to name an
    // unscripted question.
    asked.push_back({QStringLiteral("open"), QString(), caption});
    return take(files, std::optional<QString>(), caption);
}

std::optional<QString> FakeUi::saveFile(const QString& caption, const QString&, const QString&) {
    asked.push_back({QStringLiteral("save"), QString(), caption});
    return take(files, std::optional<QString>(), caption);
}

std::optional<int> FakeUi::chooseColor(int) {
    asked.push_back({QStringLiteral("color"), QString(), QString()});
    // A colour request has neither text nor caption, so a fixed word names it in the failure.
    return take(colors, std::optional<int>(), QStringLiteral("colour"));
}

void FakeUi::openWithSystem(const QString& path) {
    opened.push_back(path);
}

void FakeUi::setBusy(bool busy) {
    // True adds one and false subtracts one, so balanced calls leave zero. An extra false drives
    // the depth negative, since it is not clamped.
    busyDepth += busy ? 1 : -1;
}

std::optional<QString> FakeUi::askPassword(const QString& prompt) {
    // askPassword takes no caption, so a fixed one is logged for it.
    asked.push_back({QStringLiteral("password"), prompt, QStringLiteral("Ввод пароля")});
    return take(passwords, std::optional<QString>(), prompt);
}

QStringList FakeUi::messages() const {
    QStringList out;
    for (const Question& q : asked)
        if (q.kind == QLatin1String("message"))
            out << q.text;
    return out;
}

} // namespace velmora::test
