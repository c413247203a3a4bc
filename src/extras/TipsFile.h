#pragma once

#include <QString>

namespace velmora {

// The tips of the day delivered with the program: the readable source
// "sovet.json" beside the book's sources becomes sovet.adb in the data folder.
namespace tipsfile {

// Writes dataFolder/sovet.adb from sourceFolder/sovet.json when there is
// one; returns whether there was. Throws TableError for a faulty source.
bool build(const QString& sourceFolder, const QString& dataFolder);

// Why dataFolder/sovet.adb does not load; empty when it loads or is absent
// (the program then starts with no tips).
QString check(const QString& dataFolder);

} // namespace tipsfile
} // namespace velmora
