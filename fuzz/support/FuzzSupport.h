#pragma once

// What every harness needs: a scratch folder of its own for the files the
// readers insist on opening by name, and a Ui that answers every question
// as a cancelled dialog would (no dialog may wait for a user here).

#include "book/Ui.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace velmora::fuzz {

inline QByteArray bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The process's scratch folder, removed at a normal exit.
inline const QString& scratchFolder() {
    static QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no scratch folder\n");
        std::abort();
    }
    static const QString path = dir.path() + QLatin1Char('/');
    return path;
}

inline QString scratchPath(const QString& name) {
    return scratchFolder() + name;
}

// Replaces the file with exactly these bytes; a harness that cannot do so
// would test nothing, so it stops.
inline QString writeScratch(const QString& name, const uint8_t* data, size_t size) {
    const QString path = scratchPath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::abort();
    }
    return path;
}

// A property of the reader did not hold: libFuzzer keeps the input.
[[noreturn]] inline void fail(const char* what) {
    std::fprintf(stderr, "property failed: %s\n", what);
    std::abort();
}

class QuietUi : public Ui {
public:
    void message(const QString&, const QString&) override { ++messages; }
    bool askYesNo(const QString&, const QString&) override { return false; }
    Answer askYesNoCancel(const QString&, const QString&) override { return Answer::Cancel; }
    std::optional<QString> input(const QString&, const QString&, const QString&, bool) override {
        return std::nullopt;
    }
    std::optional<QString> openFile(const QString&, const QString&) override {
        return std::nullopt;
    }
    std::optional<QString> saveFile(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    std::optional<int> chooseColor(int) override { return std::nullopt; }
    void openWithSystem(const QString&) override {}
    void setBusy(bool) override {}
    std::optional<QString> askPassword(const QString&) override { return std::nullopt; }

    int messages = 0;
};

} // namespace velmora::fuzz
