/*
 * Writes files so that a crash leaves either the old or the new whole file. writeNewFile writes
 * and fsyncs a temporary. commitTempFile syncs it again, renames it over the target and syncs the
 * folder so the rename itself is kept. Failures travel as errno values, which failureReason turns
 * into phrases for SaveError.
 */
#include "store/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace velmora {

SaveError::SaveError(const QString& path, const QString& reason)
    : TableError(QStringLiteral("Не удалось сохранить %1: %2").arg(path, reason)), path_(path),
      reason_(reason) {}

// Several codes share one phrase, such as ENOSPC and EDQUOT; any other code falls back to the
// system's strerror text.
QString failureReason(int errorNumber) {
    switch (errorNumber) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("нет места на диске");
    case EACCES:
    case EPERM:
        return QStringLiteral("нет прав на запись");
    case EROFS:
        return QStringLiteral("диск доступен только для чтения");
    case EIO:
        return QStringLiteral("ошибка ввода-вывода");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("папка не найдена");
    case EISDIR:
        return QStringLiteral("на месте файла находится папка");
    default:
        return QString::fromLocal8Bit(std::strerror(errorNumber));
    }
}

// A folder is opened read-only with O_DIRECTORY so its entries can be fsynced; the descriptor is
// closed whether or not fsync succeeded.
int flushToDisk(const QString& path, bool directory) {
    const int fd = ::open(QFile::encodeName(path).constData(),
                          (directory ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int result = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return result;
}

bool commitTempFile(const QString& tmp, const QString& path, int* errorNumber) {
    int error = flushToDisk(tmp, false);
    if (error == 0 &&
        ::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(path).constData()) != 0)
        error = errno;
    if (error != 0) {
        QFile::remove(tmp);
        if (errorNumber)
            *errorNumber = error;
        return false;
    }
    // The folder's flush result is ignored: the rename has already happened, so the call returns
    // true either way.
    flushToDisk(QFileInfo(path).absolutePath(), true);
    return true;
}

int writeNewFile(const QString& path, const QByteArray& data) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno;
    const char* p = data.constData();
    qsizetype left = data.size();
    int error = 0;
    // write() may take fewer bytes than asked; the loop advances by what it took and retries after
    // EINTR.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            break;
        }
        p += n;
        left -= n;
    }
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    // close() can report a delayed write error; it counts only when nothing failed earlier.
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

bool writeFileAtomically(const QString& path, const QByteArray& data, int* errorNumber) {
    const QString tmp = path + QStringLiteral(".tmp");
    if (const int error = writeNewFile(tmp, data)) {
        QFile::remove(tmp);
        if (errorNumber)
            *errorNumber = error;
        return false;
    }
    return commitTempFile(tmp, path, errorNumber);
}

} // namespace velmora
