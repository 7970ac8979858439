#pragma once
// The change lock: a change holds it alone while it writes, and readers that must not see half
// a change (backup, list, check, log show) hold it together. It is a lock on a file inside the
// data directory that is opened for writing, so that only someone who may write the data can
// take it, and no reader who may merely look can keep the programs waiting.

#include <chrono>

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

// How long a change or a reader waits for the lock before it gives up.
inline constexpr std::chrono::milliseconds kChangeLockWait{10000};

}  // namespace dw
