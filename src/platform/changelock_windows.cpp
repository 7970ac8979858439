// The change lock on a lock file: LockFileEx, which the system drops when the process ends.

#include <thread>

#include "platform/filesystem.h"
#include "platform/winfile.h"

namespace dw {
namespace {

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

LockAttempt refused(LockRefusal refusal, DWORD error) {
    return LockAttempt(refusal, win::systemMessage(error));
}

// The lock file could not be opened: whoever may not write it, on a disk that takes no writes
// included, may not change the data.
LockAttempt unopened(DWORD error) {
    if (error == ERROR_SHARING_VIOLATION) return LockAttempt(LockRefusal::Busy, {});
    const bool notPermitted = error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT;
    return refused(notPermitted ? LockRefusal::NotPermitted : LockRefusal::Failed, error);
}

}  // namespace

LockAttempt RealFileSystem::lockChanges(const Path& file, LockMode mode,
                                        std::chrono::milliseconds wait) {
    // Opened for writing: whoever cannot write the data cannot take the lock, nor hold up the
    // programs with it.
    win::Handle handle = win::openPlainFile(file, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
    if (!handle.valid()) return unopened(::GetLastError());
    const DWORD flags =
        (mode == LockMode::Exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0) | LOCKFILE_FAIL_IMMEDIATELY;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    // Tried again every few milliseconds rather than waited for, so that the wait has a bound.
    for (;;) {
        OVERLAPPED at{};
        if (::LockFileEx(handle.get(), flags, 0, 1, 0, &at) != 0) break;
        const DWORD error = ::GetLastError();
        if (error != ERROR_LOCK_VIOLATION) return refused(LockRefusal::Failed, error);
        if (std::chrono::steady_clock::now() >= deadline) return LockAttempt(LockRefusal::Busy, {});
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return LockAttempt(std::make_unique<FileLock>(std::move(handle)));
}

}  // namespace dw
