// The change lock on a lock file: flock, which the system drops when the process ends.

#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <thread>

#include "platform/filesystem.h"
#include "platform/lockfile.h"

namespace dw {
namespace {

// The lock of a descriptor; closing it releases the lock.
class FileLock final : public ChangeLock {
  public:
    explicit FileLock(int fd) : fd_(fd) {}
    ~FileLock() override { ::close(fd_); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

  private:
    int fd_;
};

LockAttempt refused(LockRefusal refusal, int error) {
    return LockAttempt(refusal, std::generic_category().message(error));
}

// The lock file could not be opened: whoever may not write it, on a disk that takes no writes
// included, may not change the data.
LockAttempt unopened(int error) {
    const bool notPermitted = error == EACCES || error == EPERM || error == EROFS;
    return refused(notPermitted ? LockRefusal::NotPermitted : LockRefusal::Failed, error);
}

}  // namespace

LockAttempt RealFileSystem::lockChanges(const Path& file, LockMode mode,
                                        std::chrono::milliseconds wait) {
    // Opened for writing: whoever cannot write the data cannot take the lock, nor hold up the
    // programs with it.
    int fd = openLockFile(file);
    if (fd < 0) return unopened(errno);
    const int operation = (mode == LockMode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    // Tried again every few milliseconds rather than waited for, so that the wait has a bound.
    while (::flock(fd, operation) != 0) {
        const int error = errno;
        const bool held = error == EWOULDBLOCK || error == EINTR;
        if (!held || std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            return held ? LockAttempt(LockRefusal::Busy, {}) : refused(LockRefusal::Failed, error);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return LockAttempt(std::make_unique<FileLock>(fd));
}

}  // namespace dw
