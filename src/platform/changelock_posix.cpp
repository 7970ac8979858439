// The change lock on a lock file: flock, which the system drops when the process ends.

#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/filesystem.h"
#include "platform/lockfile.h"

namespace dw {
namespace {

class NoLock final : public ChangeLock {};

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

}  // namespace

std::unique_ptr<ChangeLock> RealFileSystem::lockChanges(const Path& file, LockMode mode,
                                                        std::chrono::milliseconds wait) {
    // Opened for writing: whoever cannot write the data cannot take the lock, nor hold up the
    // programs with it. Such a reader reads without it, as it cannot hold up a change either.
    int fd = openLockFile(file);
    if (fd < 0) return std::make_unique<NoLock>();
    const int operation = (mode == LockMode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    // Tried again every few milliseconds rather than waited for, so that the wait has a bound.
    while (::flock(fd, operation) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) ||
            std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            return nullptr;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::make_unique<FileLock>(fd);
}

}  // namespace dw
