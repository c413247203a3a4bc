/*
 * Builds and checks the tips table file with the same table definition that Tips uses. build reads
 * sovet.json into a fresh table and saves it. check loads the saved file into another fresh table
 * only to report a load error.
 */
#include "extras/TipsFile.h"

#include "book/BookSource.h"
#include "extras/Tips.h"
#include "store/TableFile.h"

#include <QDir>
#include <QFile>

namespace velmora::tipsfile {

bool build(const QString& sourceFolder, const QString& dataFolder) {
    const QString source = QDir(sourceFolder).filePath(QStringLiteral("sovet.json"));
    if (!QFile::exists(source))
        return false;
    Table tbS(QStringLiteral("tbS"));
    Tips::defineTable(tbS);
    booksource::readTable(tbS, source);
    // The data folder is created first so the save has a folder to write into.
    QDir().mkpath(dataFolder);
    tablefile::save(tbS, QDir(dataFolder).filePath(QString::fromLatin1(Tips::FileName)));
    return true;
}

QString check(const QString& dataFolder) {
    const QString path = QDir(dataFolder).filePath(QString::fromLatin1(Tips::FileName));
    if (!QFile::exists(path))
        return QString();
    Table tbS(QStringLiteral("tbS"));
    Tips::defineTable(tbS);
    try {
        tablefile::load(tbS, path);
    } catch (const TableError& e) {
        return e.message();
    }
    return QString();
}

} // namespace velmora::tipsfile
