/*
 * Golden-file helpers. compare reads the expected file and returns silently on an exact byte
 * match. Otherwise, with VELMORA_UPDATE_GOLDEN=1 it rewrites the file, and without it the test
 * fails with a missing-file notice or a line diff. expectText and expectBytes both funnel into
 * compare and differ only in how text is encoded and decoded for the diff. folderBeside finds a
 * data folder next to a test source even when __FILE__ is relative, cases lists the case
 * subfolders, and lineDiff walks a longest-common-subsequence table.
 */
#include "support/Golden.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace velmora::test::golden {

namespace {

bool updating() {
    // Only the exact value "1" turns update mode on; any other value, or none, compares.
    return qEnvironmentVariable("VELMORA_UPDATE_GOLDEN") == QLatin1String("1");
}

QByteArray readFile(const QString& path, bool* ok) {
    QFile f(path);
    *ok = f.open(QIODevice::ReadOnly);
    return *ok ? f.readAll() : QByteArray();
}

void rewrite(const QString& path, const QByteArray& bytes) {
    // Creates the parent folders, so a new case folder can get its first expected file.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // rewrite leaves the old expected file in place.
    QSaveFile f(path);
    // The checks short-circuit: a short write skips commit, and the uncommitted QSaveFile discards
    // its data when destroyed.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        ADD_FAILURE() << "cannot rewrite " << path.toStdString();
}

void compare(const QString& expectedFile, const QByteArray& actual, const QString& actualText,
             const std::function<QString(const QByteArray&)>& decode) {
    bool ok = false;
    const QByteArray expected = readFile(expectedFile, &ok);
    // The comparison is on raw bytes, so even expectText fails on a line-ending or encoding
    // difference.
    if (ok && expected == actual)
        return;
    // Update mode is checked only after a mismatch, so files that already match are never
    // rewritten.
    if (updating()) {
        rewrite(expectedFile, actual);
        return;
    }
    if (!ok) {
        ADD_FAILURE() << "missing expected file " << expectedFile.toStdString()
                      << " (VELMORA_UPDATE_GOLDEN=1 writes it)";
        return;
    }
    // The expected bytes are decoded the same way as the actual text, so both sides of the diff
    // read alike.
    ADD_FAILURE() << expectedFile.toStdString() << " differs:\n"
                  << lineDiff(decode(expected), actualText).toStdString();
}

} // namespace

QString folderBeside(const char* sourceFile, const QString& relative) {
    const QFileInfo self(QString::fromUtf8(sourceFile));
    QStringList tries;
    if (self.isAbsolute())
        tries << self.absolutePath();
    // A relative source path is relative to the build folder, which holds the test program.
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    // Walks from the program's folder up to the root. At each level it joins the source path to
    // that folder and keeps the containing folder as a candidate base.
    for (QDir dir = QFileInfo(exe).absoluteDir();;) {
        tries << QFileInfo(dir.filePath(self.filePath())).absolutePath();
        // cdUp fails at the root, which ends the walk.
        if (!dir.cdUp())
            break;
    }
    // The first candidate that exists wins, and an absolute source path is tried before any
    // guessed one.
    for (const QString& base : tries) {
        const QString candidate = QDir(base).filePath(relative);
        if (QFileInfo(candidate).isDir())
            return QDir::cleanPath(candidate) + QLatin1Char('/');
    }
    ADD_FAILURE() << "test data folder not found: " << relative.toStdString() << " beside "
                  << sourceFile;
    return {};
}

QStringList cases(const QString& folder) {
    // Only subfolders count, sorted by name; plain files in the folder are ignored.
    QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    if (names.isEmpty())
        ADD_FAILURE() << "no cases in " << folder.toStdString();
    return names;
}

void expectText(const QString& expectedFile, const QString& actual) {
    compare(expectedFile, actual.toUtf8(), actual,
            [](const QByteArray& b) { return QString::fromUtf8(b); });
}

void expectBytes(const QString& expectedFile, const QByteArray& actual) {
    // The local 8-bit decoding is used only to display the diff; the pass or fail decision is made
    // on the raw bytes.
    compare(expectedFile, actual, QString::fromLocal8Bit(actual),
            [](const QByteArray& b) { return QString::fromLocal8Bit(b); });
}

QString lineDiff(const QString& expected, const QString& actual) {
    // Text ending in a newline splits into a trailing empty line, so "a\n" against "a" shows up as
    // one extra empty line.
    const QStringList a = expected.split(QLatin1Char('\n'));
    const QStringList b = actual.split(QLatin1Char('\n'));
    // The longest common subsequence of lines; the files are small.
    const qsizetype n = a.size(), m = b.size();
    // len[i][j] is the LCS length of a[i..] and b[j..], with a zero row and column as the base
    // case. Memory grows with n*m.
    std::vector<std::vector<int>> len(size_t(n + 1), std::vector<int>(size_t(m + 1), 0));
    for (qsizetype i = n - 1; i >= 0; --i)
        for (qsizetype j = m - 1; j >= 0; --j)
            len[size_t(i)][size_t(j)] = a[i] == b[j]
                                            ? len[size_t(i + 1)][size_t(j + 1)] + 1
                                            : std::max(len[size_t(i + 1)][size_t(j)],
                                                       len[size_t(i)][size_t(j + 1)]);
    QString out;
    qsizetype i = 0, j = 0;
    auto line = [&out](QChar mark, const QString& text) {
        QString shown = text;
        // A carriage return is shown as \r, so a CRLF against LF difference is visible in the
        // diff.
        shown.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
        out += mark + QLatin1Char(' ') + shown + QLatin1Char('\n');
    };
    while (i < n || j < m) {
        if (i < n && j < m && a[i] == b[j]) {
            line(QLatin1Char(' '), a[i]);
            ++i;
            ++j;
        } else if (j < m && (i == n || len[size_t(i)][size_t(j + 1)] >= len[size_t(i + 1)][size_t(j)])) {
            line(QLatin1Char('+'), b[j++]);
        } else {
            line(QLatin1Char('-'), a[i++]);
        }
    }
    return out;
}

} // namespace velmora::test::golden
