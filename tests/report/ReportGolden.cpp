#include "ReportGolden.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <gtest/gtest.h>

namespace velmora::test {

QString reportData() {
    const QString tail = QStringLiteral("tests/report/data/");
    const QFileInfo self(QString::fromUtf8(__FILE__));
    if (self.isAbsolute() && QFileInfo::exists(self.absolutePath() + QStringLiteral("/data")))
        return self.absolutePath() + QStringLiteral("/data/");
    for (QDir dir = QDir::current();;) {
        if (QFileInfo::exists(dir.filePath(tail)))
            return dir.filePath(tail);
        if (!dir.cdUp())
            break;
    }
    ADD_FAILURE() << "tests/report/data not found";
    return QStringLiteral("/nonexistent/");
}

QString compareGolden(const QString& expectedPath, const QStringList& actual) {
    const QString text = actual.join(QLatin1Char('\n')) + QLatin1Char('\n');
    if (qEnvironmentVariableIntValue("VELMORA_UPDATE_GOLDEN") == 1) {
        QFile out(expectedPath);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QStringLiteral("cannot write ") + expectedPath;
        out.write(text.toUtf8());
        return {};
    }
    QFile in(expectedPath);
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("missing expected file ") + expectedPath +
               QStringLiteral(" (VELMORA_UPDATE_GOLDEN=1 writes it)\nactual:\n") + text;
    const QString expected = QString::fromUtf8(in.readAll());
    if (expected == text)
        return {};
    const QStringList e = expected.split(QLatin1Char('\n'));
    const QStringList a = text.split(QLatin1Char('\n'));
    QString diff;
    QTextStream s(&diff);
    for (qsizetype i = 0; i < std::max(e.size(), a.size()); ++i) {
        if (e.value(i) == a.value(i) && i < e.size() && i < a.size())
            continue;
        s << "first difference at line " << i + 1 << ":\n  expected: " << e.value(i)
          << "\n  actual:   " << a.value(i) << '\n';
        break;
    }
    s << "--- expected\n" << expected << "--- actual\n" << text;
    return diff;
}

} // namespace velmora::test
