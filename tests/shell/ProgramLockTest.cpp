// One copy per folder, by the kernel's lock: what the lock file holds does
// not matter, a dead holder leaves no lock, and a folder where no lock can
// be made is reported instead of running unlocked.

#include "shell/ProgramLock.h"

#include "support/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace velmora;
using Result = ProgramLock::Result;

namespace {

void writeLockFile(const QString& folder, const QByteArray& bytes) {
    QFile f(folder + QString::fromLatin1(ProgramLock::FileName));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A child process that takes the lock, says so through a pipe and then
// waits `holdMs` (forever when negative) before it ends.
pid_t holdInChild(const QString& folder, int holdMs) {
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ready[0]);
        ProgramLock lock(folder);
        const char ok = lock.acquire(0) == Result::Locked ? 'y' : 'n';
        [[maybe_unused]] const ssize_t n = ::write(ready[1], &ok, 1);
        if (holdMs < 0)
            for (;;)
                ::pause();
        ::usleep(useconds_t(holdMs) * 1000);
        ::_exit(0);
    }
    ::close(ready[1]);
    char ok = 'n';
    [[maybe_unused]] const ssize_t n = ::read(ready[0], &ok, 1);
    ::close(ready[0]);
    EXPECT_EQ(ok, 'y');
    return pid;
}

struct LockFileCase {
    const char* name;
    bool exists;
    QByteArray contents;
};

class LockFileContents : public ::testing::TestWithParam<LockFileCase> {};

TEST_P(LockFileContents, DoNotStopAStart) {
    test::ProgramFolder folder;
    if (GetParam().exists)
        writeLockFile(folder.path(), GetParam().contents);
    ProgramLock lock(folder.path());
    EXPECT_EQ(lock.acquire(0), Result::Locked);
    // The second copy in the same folder ends.
    ProgramLock second(folder.path());
    EXPECT_EQ(second.acquire(0), Result::HeldByAnother);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LockFileContents,
    ::testing::Values(LockFileCase{"Missing", false, {}}, LockFileCase{"Empty", true, {}},
                      LockFileCase{"Garbage", true, QByteArray("\x01\xff garbage\n\n\x00zz", 14)},
                      LockFileCase{"AnotherHostsLock", true, "4242\nvelmora\nother-host\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProgramLock, ADeadHolderLeavesNoLock) {
    test::ProgramFolder folder;
    const pid_t holder = holdInChild(folder.path(), -1);
    ASSERT_GT(holder, 0);
    {
        ProgramLock lock(folder.path());
        EXPECT_EQ(lock.acquire(100), Result::HeldByAnother);
    }
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ProgramLock lock(folder.path());
    EXPECT_EQ(lock.acquire(0), Result::Locked);
}

TEST(ProgramLock, AStartWaitsForACopyThatIsClosing) {
    test::ProgramFolder folder;
    const pid_t holder = holdInChild(folder.path(), 200);
    ASSERT_GT(holder, 0);
    ProgramLock lock(folder.path());
    EXPECT_EQ(lock.acquire(ProgramLock::ClosingCopyWaitMs), Result::Locked);
    ::waitpid(holder, nullptr, 0);
}

TEST(ProgramLock, IsReleasedWithTheObjectAndNotInheritedByPrograms) {
    test::ProgramFolder folder;
    QProcess child;
    {
        ProgramLock lock(folder.path());
        ASSERT_EQ(lock.acquire(0), Result::Locked);
        // A program started while the lock is held (a file opened with the
        // system) must not keep it after this process lets go.
        child.start(QStringLiteral("sleep"), {QStringLiteral("5")});
        ASSERT_TRUE(child.waitForStarted());
    }
    ProgramLock again(folder.path());
    EXPECT_EQ(again.acquire(0), Result::Locked);
    child.kill();
    child.waitForFinished();
}

TEST(ProgramLock, AFolderWithoutALockIsReportedWithTheReason) {
    test::ProgramFolder folder;
    // A folder that cannot hold the lock file: here it does not exist.
    const QString missing = folder.path() + QStringLiteral("gone/");
    ProgramLock lock(missing);
    EXPECT_EQ(lock.acquire(0), Result::Failed);
    EXPECT_EQ(lock.failureReason(), QStringLiteral("папка не найдена"));
    EXPECT_TRUE(lock.failureMessage().contains(QStringLiteral("gone")));
    EXPECT_TRUE(lock.failureMessage().contains(QStringLiteral("папка не найдена")));
    EXPECT_TRUE(
        lock.failureMessage().startsWith(QStringLiteral("Программа не может быть запущена")));
}

} // namespace
