#include "extras/Backup.h"

#include "book/Book.h"
#include "book/Ui.h"
#include "store/TableFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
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
const QString TmpSuffix = QStringLiteral(".tmp");
const QString FlagFile = QStringLiteral("nac.adb");

QString recordName() {
    return QString::fromLatin1(BookCommit::RecordName);
}

// The files that make up the book: the table files in their load order and
// the account flags.
QStringList bookFileNames(Book& book) {
    QStringList names;
    for (const Tables::FileEntry& f : book.files())
        names << QString::fromLatin1(f.file);
    return names << FlagFile;
}

void removeFilesIn(const QString& folder) {
    QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        dir.remove(name);
}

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
        if (name.startsWith(QLatin1Char('.')) &&
            (name.contains(PartMarker) || name.contains(OldMarker)))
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

QString Backups::stampOf(const QString& path, const QString& like) {
    if (like.startsWith(QLatin1String("sha1:"))) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return BookCommit::textStamp(f.readAll());
    }
    return tablefile::readStamp(path).value_or(QString());
}

std::optional<std::vector<Backups::Source>>
Backups::sourcesFor(const std::optional<BookCommit::Record>& record) const {
    const QDir data(book_.dataFolder());
    QStringList book = bookFileNames(book_);
    if (record)
        for (const auto& [file, stamp] : record->stamps)
            if (!book.contains(file))
                book << file;

    std::vector<Source> sources;
    for (const QString& name : book) {
        const QString path = data.filePath(name);
        const auto named =
            record ? record->stamps.find(name) : std::map<QString, QString>::const_iterator{};
        if (!record || named == record->stamps.end()) {
            // Written before the book had a record, or by a tool: the load
            // takes it as it is, and so does the copy.
            if (QFileInfo(path).isFile())
                sources.push_back({name, path, QString()});
            continue;
        }
        const QString& stamp = named->second;
        if (stampOf(path, stamp) == stamp)
            sources.push_back({name, path, stamp});
        else if (stampOf(path + TmpSuffix, stamp) == stamp)
            // Recorded, but its rename was cut short: this is the file.
            sources.push_back({name, path + TmpSuffix, stamp});
        else
            return std::nullopt;
    }
    for (const QString& name : data.entryList(QDir::Files | QDir::Hidden, QDir::Name))
        if (name.size() > 4 && !name.endsWith(TmpSuffix) && name != recordName() &&
            !book.contains(name))
            sources.push_back({name, data.filePath(name), QString()});
    return sources;
}

bool Backups::copyFileChecked(const QString& from, const QString& to) {
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // A copy is no easier to read than its file: the settings, which hold
    // the mailbox password, stay the owner's alone.
    QFile out(to);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate, QFileInfo(from).permissions()))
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

// One attempt at copying the book as the record on disk names it. The
// record is copied first and the copy of it is what the files are checked
// against, so a save that runs meanwhile can only make the attempt start
// again, never mix two saves in one copy.
Backups::Copy Backups::copyInto(const QString& workFolder) {
    const QDir data(book_.dataFolder());
    const QDir work(workFolder);
    std::optional<BookCommit::Record> record;
    if (QFileInfo(data.filePath(recordName())).isFile()) {
        if (!copyFile || !copyFile(data.filePath(recordName()), work.filePath(recordName())))
            return Copy::Failed;
        try {
            record = BookCommit::readRecord(workFolder);
        } catch (const TableError&) {
            return Copy::Failed;
        }
    }
    const auto sources = sourcesFor(record);
    if (!sources)
        return Copy::BookMoved;
    for (const Source& s : *sources) {
        const QString to = work.filePath(s.name);
        if (!copyFile || !copyFile(s.from, to)) {
            if (QFileInfo::exists(s.from))
                return Copy::Failed;
            // Gone since the folder was read: a temporary renamed into
            // place by a save, or a file of another kind that was removed.
            if (!s.stamp.isEmpty())
                return Copy::BookMoved;
            QFile::remove(to);
            continue;
        }
        if (!s.stamp.isEmpty() && stampOf(to, s.stamp) != s.stamp)
            return Copy::BookMoved;
    }
    return syncPath(workFolder, true) ? Copy::Done : Copy::Failed;
}

bool Backups::copyGeneration(const QString& workFolder) {
    const int tries = std::max(1, attempts);
    for (int i = 0; i < tries; ++i) {
        if (i > 0) {
            removeFilesIn(workFolder);
            QThread::msleep(50 * i); // let the save that moved the book finish
        }
        switch (copyInto(workFolder)) {
        case Copy::Done:
            return true;
        case Copy::Failed:
            return false;
        case Copy::BookMoved:
            break;
        }
    }
    return false;
}

// Puts the finished working folder under its dated name. A copy made
// earlier the same day is replaced as a whole: a file of it kept beside the
// files of this one could come from another save (an old change log) and
// stop the copy from loading as a book.
bool Backups::putInPlace(const QString& workFolder, const QString& target) {
    const QString copies = copiesFolder();
    if (!QFileInfo::exists(target)) {
        if (!renamePath(workFolder, target))
            return false;
        syncPath(copies, true);
        return true;
    }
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
        made = work.isValid() && copyGeneration(work.path()) && putInPlace(work.path(), target);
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
