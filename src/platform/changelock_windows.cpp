// The change lock on a lock file: LockFileEx, which the system drops when the process ends.

#include <thread>

#include "platform/filesystem.h"
#include "platform/winfile.h"

namespace dw {
namespace {

class NoLock final : public ChangeLock {};

// The lock of a handle on the file's first byte (a lock may lie beyond the end of the empty
// file); closing the handle releases it.
class FileLock final : public ChangeLock {
  public:
    explicit FileLock(win::Handle handle) : handle_(std::move(handle)) {}
    ~FileLock() override {
        OVERLAPPED at{};
        ::UnlockFileEx(handle_.get(), 0, 1, 0, &at);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

  private:
    win::Handle handle_;
};

}  // namespace

std::unique_ptr<ChangeLock> RealFileSystem::lockChanges(const Path& file, LockMode mode,
                                                        std::chrono::milliseconds wait) {
    // Opened for writing: whoever cannot write the data cannot take the lock, nor hold up the
    // programs with it. Such a reader reads without it, as it cannot hold up a change either.
    win::Handle handle = win::openPlainFile(file, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
    if (!handle.valid()) return std::make_unique<NoLock>();
    const DWORD flags =
        (mode == LockMode::Exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0) | LOCKFILE_FAIL_IMMEDIATELY;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    // Tried again every few milliseconds rather than waited for, so that the wait has a bound.
    for (;;) {
        OVERLAPPED at{};
        if (::LockFileEx(handle.get(), flags, 0, 1, 0, &at) != 0) break;
        if (::GetLastError() != ERROR_LOCK_VIOLATION ||
            std::chrono::steady_clock::now() >= deadline) {
            return nullptr;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::make_unique<FileLock>(std::move(handle));
}

}  // namespace dw
