#include "extras/Backup.h"

#include "book/Book.h"
#include "book/Ui.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace velmora {

namespace {

constexpr qint64 BlockSize = 65535;

// Working folders of a copy under way start with a dot, so they are never
// taken for a copy; ".part-" holds a copy being written, ".old-" a replaced
// copy of the same day.
const QString PartMarker = QStringLiteral(".part-");
const QString OldMarker = QStringLiteral(".old-");

bool syncPath(const QString& path, bool directory) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), directory ? O_RDONLY | O_DIRECTORY : O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool renamePath(const QString& from, const QString& to) {
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Swaps two existing folders in one step where the system can.
bool exchangePaths(const QString& a, const QString& b) {
#ifdef RENAME_EXCHANGE
    return ::renameat2(AT_FDCWD, QFile::encodeName(a).constData(), AT_FDCWD,
                       QFile::encodeName(b).constData(), RENAME_EXCHANGE) == 0;
#else
    Q_UNUSED(a);
    Q_UNUSED(b);
    return false;
#endif
}

QByteArray hashOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (!hash.addData(&f))
        return {};
    return hash.result();
}

// Working folders left by a copy that was interrupted (the program was
// killed or the machine stopped): never a copy, so they go.
void removeLeftovers(const QString& copies) {
    const QDir dir(copies);
    const QStringList names = dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : names)
        if (name.startsWith(QLatin1Char('.')) && (name.contains(PartMarker) || name.contains(OldMarker)))
            QDir(dir.filePath(name)).removeRecursively();
}

} // namespace

Backups::Backups(Book& book, Ui& ui)
    : lastBackupDate(book.today()), copyFile(&Backups::copyFileChecked), book_(book), ui_(ui) {}

QString Backups::copyFolderName(const QDate& day) {
    return QStringLiteral("%1-%2-%3")
        .arg(day.year())
        .arg(day.month(), 2, 10, QLatin1Char('0'))
        .arg(day.day(), 2, 10, QLatin1Char('0'));
}

QString Backups::copiesFolder() const {
    return book_.programPath(QStringLiteral("RCopy"));
}

QString Backups::copyFolder(const QDate& day) const {
    return copiesFolder() + QLatin1Char('/') + copyFolderName(day);
}

QStringList Backups::filesToCopy() const {
    const QDir data(book_.dataFolder());
    QStringList names;
    for (const QString& name : data.entryList(QDir::Files | QDir::Hidden, QDir::Name))
        if (name.size() > 4)
            names << name;
    return names;
}

bool Backups::copyFileChecked(const QString& from, const QString& to) {
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QFile out(to);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QCryptographicHash read(QCryptographicHash::Md5);
    QByteArray block(BlockSize, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const qint64 n = in.read(block.data(), BlockSize);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (out.write(block.constData(), n) != n)
            return false;
        read.addData(QByteArrayView(block.constData(), n));
        total += n;
    }
    if (!out.flush() || ::fsync(out.handle()) != 0)
        return false;
    out.close();
    if (out.error() != QFileDevice::NoError)
        return false;
    // The copy as the disk gives it back must be the file that was read.
    return QFileInfo(to).size() == total && hashOf(to) == read.result();
}

bool Backups::copyInto(const QString& workFolder, const QStringList& names) {
    const QDir data(book_.dataFolder());
    const QDir work(workFolder);
    for (const QString& name : names)
        if (!copyFile || !copyFile(data.filePath(name), work.filePath(name)))
            return false;
    return syncPath(workFolder, true);
}

// Puts the finished working folder under its dated name. A copy made
// earlier the same day is replaced as a whole; files of it that this copy
// does not have are kept, as overwriting file by file would keep them.
bool Backups::putInPlace(const QString& workFolder, const QString& target) {
    const QString copies = copiesFolder();
    if (!QFileInfo::exists(target)) {
        if (!renamePath(workFolder, target))
            return false;
        syncPath(copies, true);
        return true;
    }
    const QDir old(target);
    const QDir work(workFolder);
    for (const QString& name : old.entryList(QDir::Files | QDir::Hidden))
        if (!work.exists(name) && !renamePath(old.filePath(name), work.filePath(name)))
            return false;
    syncPath(workFolder, true);
    if (exchangePaths(workFolder, target)) {
        // The working folder now holds the earlier copy.
        syncPath(copies, true);
        return true;
    }
    const QString aside = copies + QStringLiteral("/.") + QFileInfo(target).fileName() + OldMarker +
                          QString::number(::getpid());
    if (!renamePath(target, aside))
        return false;
    if (!renamePath(workFolder, target)) {
        renamePath(aside, target);
        return false;
    }
    syncPath(copies, true);
    QDir(aside).removeRecursively();
    return true;
}

Backups::Result Backups::RunRCopy(bool onRequest) {
    if (book_.loadFailed)
        return Result::Skipped;
    const QDate today = book_.today();
    if (!onRequest) {
        if (!cbRCopy)
            return Result::Skipped;
        if (!lastBackupDate.isValid() || seRCopy > lastBackupDate.daysTo(today))
            return Result::Skipped;
    }
    lastBackupDate = today;

    const QStringList names = filesToCopy();
    const QString copies = copiesFolder();
    const QString target = copyFolder(today);
    QDir().mkpath(copies);
    removeLeftovers(copies);

    bool made = false;
    {
        QTemporaryDir work(copies + QStringLiteral("/.") + copyFolderName(today) + PartMarker +
                           QStringLiteral("XXXXXX"));
        // Whatever is left under the working name goes when `work` does: a
        // copy that failed, or the earlier copy of the day it replaced.
        made = work.isValid() && copyInto(work.path(), names) && putInPlace(work.path(), target);
    }
    if (!made) {
        ui_.message(QStringLiteral("Не удалось создать резервную копию базы!"),
                    QStringLiteral("Ошибка"));
        return Result::Failed;
    }
    ui_.message(QStringLiteral("Создана резервная копия базы.\r\nКопия находится в папке: ") +
                    QDir::toNativeSeparators(QFileInfo(target).absoluteFilePath()),
                QStringLiteral("Информация"));
    return Result::Made;
}

void Backups::openCopiesFolder() {
    QDir().mkpath(copiesFolder());
    ui_.openWithSystem(copiesFolder());
}

} // namespace velmora
