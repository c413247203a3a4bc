#pragma once

#include <QString>
#include <QStringList>

namespace velmora::test::golden {

// Golden files: a folder per case holding its input and its expected
// output. A mismatch fails with a readable line diff; with the environment
// variable VELMORA_UPDATE_GOLDEN=1 the expected file is rewritten instead
// (review the change with git diff before committing it).

// The folder `relative` (e.g. "data/import") beside the test source file
// `sourceFile` (pass __FILE__), also when the compiler was given a path
// relative to the build folder. Empty, with a test failure, when missing.
QString folderBeside(const char* sourceFile, const QString& relative);

// The names of the case folders in `folder`, sorted.
QStringList cases(const QString& folder);

// Compares `actual` with the text of the file `expectedFile` (UTF-8).
void expectText(const QString& expectedFile, const QString& actual);

// Compares bytes (for files whose encoding and line ends matter); the diff
// shows them decoded as `actual` was.
void expectBytes(const QString& expectedFile, const QByteArray& actual);

// The line diff of two texts, for a readable failure: "-" expected, "+" actual.
QString lineDiff(const QString& expected, const QString& actual);

} // namespace velmora::test::golden
