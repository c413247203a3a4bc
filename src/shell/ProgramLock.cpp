#include "shell/ProgramLock.h"

#include "store/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace velmora {

ProgramLock::ProgramLock(const QString& folder) : folder_(folder) {}

ProgramLock::~ProgramLock() {
    if (fd_ >= 0)
        ::close(fd_); // closing the last descriptor releases the lock
}

ProgramLock::Result ProgramLock::acquire(int waitMs) {
    if (fd_ >= 0)
        return Result::Locked;
    const QByteArray path =
        QFile::encodeName(QDir(folder_).filePath(QString::fromLatin1(FileName)));
    // Close-on-exec: a program started from here (a file opened with the
    // system, the update) must not inherit the lock and outlive us with it.
    fd_ = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
    bool writable = fd_ >= 0;
    if (fd_ < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        // A lock file that exists but cannot be written still locks.
        fd_ = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    }
    if (fd_ < 0) {
        reason_ = velmora::failureReason(errno);
        return Result::Failed;
    }
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0)
            break;
        const int error = errno;
        if (error == EINTR)
            continue;
        if (error != EWOULDBLOCK) {
            reason_ = velmora::failureReason(error);
            ::close(fd_);
            fd_ = -1;
            return Result::Failed;
        }
        if (Clock::now() >= deadline) {
            ::close(fd_);
            fd_ = -1;
            return Result::HeldByAnother;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Who holds it, for a person looking at the folder; nobody reads it back.
    if (writable && ::ftruncate(fd_, 0) == 0) {
        const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
        [[maybe_unused]] const ssize_t n = ::pwrite(fd_, pid.constData(), size_t(pid.size()), 0);
    }
    return Result::Locked;
}

QString ProgramLock::failureMessage() const {
    return QStringLiteral("Программа не может быть запущена: не удалось создать файл блокировки "
                          "%1 в папке %2 (%3).\nПроверьте, что папка программы доступна для "
                          "записи.")
        .arg(QString::fromLatin1(FileName), QDir::toNativeSeparators(folder_), reason_);
}

} // namespace velmora
