#include "store/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace velmora {

namespace {

bool syncPath(const QByteArray& path, bool directory) {
    const int fd = ::open(path.constData(), directory ? O_RDONLY | O_DIRECTORY : O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

bool commitTempFile(const QString& tmp, const QString& path) {
    const QByteArray tmpName = QFile::encodeName(tmp);
    if (!syncPath(tmpName, false) || ::rename(tmpName.constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(tmp);
        return false;
    }
    syncPath(QFile::encodeName(QFileInfo(path).absolutePath()), true);
    return true;
}

bool writeFileAtomically(const QString& path, const QByteArray& data) {
    const QString tmp = path + QStringLiteral(".tmp");
    QFile f(tmp);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool written = f.write(data) == data.size() && f.flush();
    f.close();
    if (!written) {
        QFile::remove(tmp);
        return false;
    }
    return commitTempFile(tmp, path);
}

} // namespace velmora
