#pragma once
// Whether another copy of the program works on the same installation.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace dw {

class SingleInstance {
  public:
    virtual ~SingleInstance() = default;
    virtual bool anotherCopyRunning() = 0;
};

// An exclusive lock (flock; LockFileEx on Windows) on a lock file inside the installation's data
// directory, taken when the object is made and held for its whole life. The file is opened for
// writing, so that only someone who may write the data can take the lock: a user who may merely
// read the directory can no longer keep the programs out. The system drops the lock when the
// process ends, however it ends. Programs this one starts do not inherit it.
class DirectoryLockSingleInstance final : public SingleInstance {
  public:
    enum class State {
        Held,               // this copy is the only one
        HeldByAnotherCopy,  // another copy holds the lock
        Unavailable,        // the lock could not be taken for another reason
    };

    // Locks the lock file in `dataDirectory`, made when missing. When the directory does not
    // exist at all (a broken installation, which the
    // start-up checks report next) the installation directory is locked instead, so that even
    // then no second copy runs alongside.
    DirectoryLockSingleInstance(const std::filesystem::path& dataDirectory,
                                const std::filesystem::path& installDirectory);
    ~DirectoryLockSingleInstance() override;
    DirectoryLockSingleInstance(const DirectoryLockSingleInstance&) = delete;
    DirectoryLockSingleInstance& operator=(const DirectoryLockSingleInstance&) = delete;

    State state() const { return state_; }
    bool anotherCopyRunning() override { return state_ == State::HeldByAnotherCopy; }

  private:
    class Held;  // the open lock file (or directory), as the system knows it
    std::unique_ptr<Held> held_;
    State state_ = State::Unavailable;
};

}  // namespace dw
