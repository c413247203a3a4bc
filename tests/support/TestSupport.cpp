/*
 * Gives tests a temporary program folder with an empty `base` subfolder, a file reader that yields
 * an empty array on failure, and a fixed Russian locale.
 */
#include "TestSupport.h"

#include <QFile>
#include <QLocale>

namespace velmora::test {

ProgramFolder::ProgramFolder() {
    QDir(dir_.path()).mkpath(QStringLiteral("base"));
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    // A missing or unreadable file gives the same empty array as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void useRussianLocale() {
    // Sets the process-wide default, so every QLocale() constructed afterwards uses Russian rules.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}

} // namespace velmora::test
