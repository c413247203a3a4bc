#pragma once

#include "book/Ui.h"

#include <QStringList>

namespace velmora::bench {

// The Ui of a measurement: no window. Messages are kept for the checks that
// follow a run; every question gets the same answer, yes or no.
struct BenchUi : Ui {
    explicit BenchUi(bool answerYes = false) : answerYes(answerYes) {}

    const bool answerYes;
    QStringList messages;

    void message(const QString& text, const QString&) override { messages << text; }
    bool askYesNo(const QString&, const QString&) override { return answerYes; }
    Answer askYesNoCancel(const QString&, const QString&) override {
        return answerYes ? Answer::Yes : Answer::Cancel;
    }
    std::optional<QString> input(const QString&, const QString&, const QString&, bool) override {
        return {};
    }
    std::optional<QString> openFile(const QString&, const QString&) override { return {}; }
    std::optional<QString> saveFile(const QString&, const QString&, const QString&) override {
        return {};
    }
    std::optional<int> chooseColor(int) override { return {}; }
    void openWithSystem(const QString&) override {}
    void setBusy(bool) override {}
    std::optional<QString> askPassword(const QString&) override { return {}; }
};

} // namespace velmora::bench
