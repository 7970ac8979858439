#pragma once
// The change lock: a change holds it alone while it writes, and readers that must not see half
// a change (backup, list, check, log show) hold it together. It is a lock on a file inside the
// data directory that is opened for writing, so that only someone who may write the data can
// take it, and no reader who may merely look can keep the programs waiting.

#include <chrono>
#include <memory>
#include <string>
#include <utility>

namespace dw {

enum class LockMode {
    Exclusive,  // a change that writes
    Shared,     // a reader
};

// Held while the object lives; the system drops it when the process ends, however it ends.
class ChangeLock {
  public:
    virtual ~ChangeLock() = default;
};

// Why the lock could not be taken. Nobody ever goes ahead as if it were held: a change is
// refused, and only a reader that is not permitted to lock reads without it.
enum class LockRefusal {
    Busy,          // held by another program beyond the wait
    NotPermitted,  // this user may not open the lock file for writing (or its disk is read-only)
    Failed,        // anything else the system reports
};

// The lock as taken, or why not, with the system's own words for it where it gave any.
class LockAttempt {
  public:
    explicit LockAttempt(std::unique_ptr<ChangeLock> lock) : lock_(std::move(lock)) {}
    LockAttempt(LockRefusal refusal, std::string reason)
        : refusal_(refusal), reason_(std::move(reason)) {}

    bool taken() const { return lock_ != nullptr; }
    // Meaningful when not taken.
    LockRefusal refusal() const { return refusal_; }
    // The system's reason, e.g. "Permission denied"; empty when there is none to give.
    const std::string& reason() const { return reason_; }
    // Lets the lock go before the attempt ends.
    void release() { lock_.reset(); }

  private:
    std::unique_ptr<ChangeLock> lock_;
    LockRefusal refusal_ = LockRefusal::Failed;
    std::string reason_;
};

// How long a change or a reader waits for the lock before it gives up.
inline constexpr std::chrono::milliseconds kChangeLockWait{10000};

}  // namespace dw
