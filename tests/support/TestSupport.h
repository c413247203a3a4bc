#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

namespace velmora::test {

// A temporary program folder with an empty data folder `base/` inside.
class ProgramFolder {
public:
    ProgramFolder();
    QString path() const { return dir_.path() + QLatin1Char('/'); }
    QString base() const { return path() + QStringLiteral("base/"); }
    QString file(const QString& relative) const { return path() + relative; }

private:
    QTemporaryDir dir_;
};

// The bytes of a file, or an empty array when it is missing.
QByteArray readAll(const QString& path);

// Fixes the locale for a test: Russian, so separators and dates are as a user sees them.
void useRussianLocale();

} // namespace velmora::test
