#include "store/BookCommit.h"

#include "store/AtomicFile.h"
#include "store/TableFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace velmora {

namespace {

const QByteArray Header = "velmora book commit 1";

QString tmpOf(const QString& path) {
    return path + QStringLiteral(".tmp");
}

bool isTextStamp(const QString& stamp) {
    return stamp.startsWith(QLatin1String("sha1:"));
}

QByteArray checkOf(const QByteArray& body) {
    return QCryptographicHash::hash(body, QCryptographicHash::Sha1).toHex();
}

QByteArray recordBytes(const BookCommit::Record& record) {
    QByteArray body = Header + '\n';
    body += "generation " + QByteArray::number(record.generation) + '\n';
    for (const auto& [file, stamp] : record.stamps)
        body += "file " + file.toUtf8() + ' ' + stamp.toUtf8() + '\n';
    return body + "check " + checkOf(body) + '\n';
}

// The stamp a finished temporary carries; empty when it is unreadable.
QString stampOfFile(const QString& path, bool text) {
    if (text) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return BookCommit::textStamp(f.readAll());
    }
    return tablefile::readStamp(path).value_or(QString());
}

void renameOver(const QString& from, const QString& to, const QString& reported) {
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw SaveError(reported, failureReason(errno));
}

} // namespace

BookCommit::BookCommit(const QString& folder, const QStringList& bookFiles)
    : folder_(folder), bookFiles_(bookFiles) {
    if (!folder_.endsWith(QLatin1Char('/')))
        folder_ += QLatin1Char('/');
    // A save that was cut short is finished (or undone) before another one
    // starts, so that its temporaries are never overwritten half-renamed.
    previous_ = recover(folder_, bookFiles_);
    generation_ = (previous_ ? previous_->generation : 0) + 1;
    stamp_ = QStringLiteral("g%1-%2")
                 .arg(generation_)
                 .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
}

BookCommit::~BookCommit() {
    if (committed_)
        return;
    for (const auto& [file, stamp] : added_)
        QFile::remove(tmpOf(path(file)));
}

QString BookCommit::textStamp(const QByteArray& bytes) {
    return QStringLiteral("sha1:") +
           QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

quint64 BookCommit::generationOf(const QString& stamp) {
    if (!stamp.startsWith(QLatin1Char('g')))
        return 0;
    return stamp.mid(1, stamp.indexOf(QLatin1Char('-')) - 1).toULongLong();
}

std::optional<BookCommit::Record> BookCommit::readRecord(const QString& folder) {
    const QString path = QDir(folder).filePath(QString::fromLatin1(RecordName));
    QFile f(path);
    if (!f.exists())
        return std::nullopt;
    const auto damaged = [&path](const QString& why) {
        return TableError(QStringLiteral("Не удалось загрузить %1: %2").arg(path, why));
    };
    if (!f.open(QIODevice::ReadOnly))
        throw damaged(f.errorString());
    const QByteArray bytes = f.readAll();
    const qsizetype checkAt = bytes.lastIndexOf("check ");
    if (!bytes.startsWith(Header + '\n') || checkAt < 0 ||
        bytes.mid(checkAt + 6).trimmed() != checkOf(bytes.left(checkAt)))
        throw damaged(QStringLiteral("запись о сохранении повреждена"));
    Record record;
    for (const QByteArray& line : bytes.left(checkAt).split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 2 && parts[0] == "generation")
            record.generation = parts[1].toULongLong();
        else if (parts.size() == 3 && parts[0] == "file")
            record.stamps[QString::fromUtf8(parts[1])] = QString::fromUtf8(parts[2]);
    }
    return record;
}

std::optional<BookCommit::Record> BookCommit::recover(const QString& folder,
                                                      const QStringList& bookFiles) {
    QString dir = folder;
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    std::optional<Record> record = readRecord(dir);
    bool changed = false;
    for (const QString& file : bookFiles) {
        const QString tmp = tmpOf(dir + file);
        if (!QFileInfo(tmp).isFile())
            continue; // none, or something that is not ours to remove
        const QString expected =
            record && record->stamps.count(file) ? record->stamps.at(file) : QString();
        if (!expected.isEmpty() && stampOfFile(tmp, isTextStamp(expected)) == expected) {
            // Written and recorded, but not yet in place: the save had
            // happened, so it is finished.
            renameOver(tmp, dir + file, file);
        } else {
            // Never recorded: the old file stands. One that cannot be
            // removed is harmless, as it is never taken for the file.
            QFile::remove(tmp);
        }
        changed = true;
    }
    // The record's own temporary: a record that never reached its place
    // was never a save.
    const QString recordTmp = tmpOf(dir + QString::fromLatin1(RecordName));
    if (QFileInfo(recordTmp).isFile() && QFile::remove(recordTmp))
        changed = true;
    if (changed)
        flushToDisk(dir, true);
    return record;
}

void BookCommit::checkReplaceable(const QString& file) const {
    // A rename after the record is written must not fail for a reason that
    // could be seen before: a folder standing where the file goes.
    struct stat st {};
    if (::lstat(QFile::encodeName(path(file)).constData(), &st) == 0 && S_ISDIR(st.st_mode))
        throw SaveError(file, failureReason(EISDIR));
}

QString BookCommit::addTable(const Table& table, const QString& file, bool ownerOnly) {
    checkReplaceable(file);
    const QString tmp = tmpOf(path(file));
    added_.emplace_back(file, stamp_); // removed again should the write fail
    return tablefile::writeFile(table, tmp, stamp_, file, ownerOnly);
}

void BookCommit::addText(const QString& file, const QByteArray& bytes) {
    checkReplaceable(file);
    const QString tmp = tmpOf(path(file));
    added_.emplace_back(file, textStamp(bytes));
    if (const int e = writeNewFile(tmp, bytes))
        throw SaveError(file, failureReason(e));
}

void BookCommit::commit() {
    if (added_.empty())
        return;
    Record record = previous_.value_or(Record{});
    record.generation = generation_;
    for (const auto& [file, stamp] : added_)
        record.stamps[file] = stamp;
    int error = 0;
    const QString recordName = QString::fromLatin1(RecordName);
    if (!writeFileAtomically(path(recordName), recordBytes(record), &error))
        throw SaveError(recordName, failureReason(error));
    committed_ = true;
    std::vector<QString> files;
    for (const auto& [file, stamp] : added_)
        files.push_back(file);
    finishRenames(files);
}

void BookCommit::finishRenames(const std::vector<QString>& files) const {
    for (const QString& file : files)
        renameOver(tmpOf(path(file)), path(file), file);
    flushToDisk(folder_, true);
}

} // namespace velmora
