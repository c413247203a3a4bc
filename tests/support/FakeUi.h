#pragma once

#include "book/Ui.h"

#include <deque>
#include <vector>

namespace velmora::test {

// A scripted Ui: answers come from queues filled by the test; every
// question is recorded with its kind, text and caption. A question with no
// scripted answer fails the test and is answered "No" / cancelled.
class FakeUi : public Ui {
public:
    struct Question {
        QString kind; // "message", "yesno", "yesnocancel", "input", "open", "save", "color", "password"
        QString text;
        QString caption;
    };
    std::vector<Question> asked;
    std::vector<QString> opened; // paths handed to openWithSystem
    int busyDepth = 0;

    std::deque<bool> yesNo;
    std::deque<Answer> yesNoCancel;
    std::deque<std::optional<QString>> inputs;
    std::deque<std::optional<QString>> files;
    std::deque<std::optional<int>> colors;
    std::deque<std::optional<QString>> passwords;

    void message(const QString& text, const QString& caption) override;
    bool askYesNo(const QString& text, const QString& caption) override;
    Answer askYesNoCancel(const QString& text, const QString& caption) override;
    std::optional<QString> input(const QString& caption, const QString& prompt, const QString& initial,
                                 bool password) override;
    std::optional<QString> openFile(const QString& caption, const QString& filter) override;
    std::optional<QString> saveFile(const QString& caption, const QString& suggested, const QString& filter) override;
    std::optional<int> chooseColor(int initial) override;
    void openWithSystem(const QString& path) override;
    void setBusy(bool busy) override;
    std::optional<QString> askPassword(const QString& prompt) override;

    // The texts of the messages shown, in order.
    QStringList messages() const;
};

} // namespace velmora::test
