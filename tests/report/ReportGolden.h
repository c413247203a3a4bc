#pragma once

#include <QString>
#include <QStringList>

namespace velmora::test {

// tests/report/data, found from this file's path or, when the compiler was
// given a relative one, upwards from the working folder.
QString reportData();

// Compares `actual` with the expected file: empty when equal, otherwise a
// readable difference (the first differing line, then both texts). With
// VELMORA_UPDATE_GOLDEN=1 in the environment the file is rewritten instead.
QString compareGolden(const QString& expectedPath, const QStringList& actual);

} // namespace velmora::test
