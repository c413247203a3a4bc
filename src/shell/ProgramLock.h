#pragma once

#include <QString>

namespace velmora {

// One copy of the program per folder. The lock is the kernel's (flock) on
// the file `velmora.lock` in that folder, so it goes with the process that
// holds it: a copy that crashed or lost power leaves no lock behind, and
// what the file contains (empty, garbage, another machine's id) does not
// matter.
class ProgramLock {
public:
    static constexpr const char* FileName = "velmora.lock";
    // How long a start waits for a copy that is still closing (as after an
    // update): only when the lock is held at all.
    static constexpr int ClosingCopyWaitMs = 600;

    enum class Result {
        Locked,        // this process holds the folder
        HeldByAnother, // another copy runs here
        Failed,        // no lock can be taken: failureReason() says why
    };

    explicit ProgramLock(const QString& folder);
    ~ProgramLock(); // releases the lock
    ProgramLock(const ProgramLock&) = delete;
    ProgramLock& operator=(const ProgramLock&) = delete;

    // Takes the lock, waiting up to `waitMs` while another process holds it.
    Result acquire(int waitMs = ClosingCopyWaitMs);
    const QString& failureReason() const { return reason_; }
    // The message shown when the program cannot start: the folder and why.
    QString failureMessage() const;

private:
    QString folder_;
    QString reason_;
    int fd_ = -1;
};

} // namespace velmora
