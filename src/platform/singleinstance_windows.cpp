#include "platform/installfiles.h"
#include "platform/singleinstance.h"
#include "platform/winfile.h"

namespace dw {
namespace {

// The lock file in the data directory, made when missing; invalid with the error set when it
// cannot be opened for writing.
win::Handle openProgramLock(const std::filesystem::path& dataDirectory) {
    const std::string_view path = openedPath(InstallFile::ProgramLock);
    return win::openPlainFile(dataDirectory / std::string(path.substr(path.rfind('\\') + 1)),
                              GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
}

// A directory cannot be locked with LockFileEx. Its handle, opened for deleting while others
// may not delete it, does the same work: a second copy's open fails with a sharing violation,
// while every open that only reads or lists the directory still succeeds.
win::Handle openDirectoryAsLock(const std::filesystem::path& directory) {
    return win::Handle(::CreateFileW(directory.c_str(), DELETE | FILE_READ_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

}  // namespace

class DirectoryLockSingleInstance::Held {
  public:
    explicit Held(win::Handle handle) : handle_(std::move(handle)) {}

  private:
    win::Handle handle_;  // closing it releases the lock
};

DirectoryLockSingleInstance::DirectoryLockSingleInstance(
    const std::filesystem::path& dataDirectory, const std::filesystem::path& installDirectory) {
    win::Handle handle = openProgramLock(dataDirectory);
    // Only a data directory that is not there at all; a file in its place is no installation.
    if (!handle.valid() && ::GetLastError() == ERROR_PATH_NOT_FOUND &&
        ::GetFileAttributesW(dataDirectory.c_str()) == INVALID_FILE_ATTRIBUTES) {
        handle = openDirectoryAsLock(installDirectory);
        if (handle.valid()) {
            held_ = std::make_unique<Held>(std::move(handle));
            state_ = State::Held;
            return;
        }
        if (::GetLastError() == ERROR_SHARING_VIOLATION) state_ = State::HeldByAnotherCopy;
        return;
    }
    if (!handle.valid()) return;  // Unavailable

    OVERLAPPED at{};
    if (::LockFileEx(handle.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                     &at) != 0) {
        held_ = std::make_unique<Held>(std::move(handle));
        state_ = State::Held;
        return;
    }
    state_ =
        ::GetLastError() == ERROR_LOCK_VIOLATION ? State::HeldByAnotherCopy : State::Unavailable;
}

DirectoryLockSingleInstance::~DirectoryLockSingleInstance() = default;

}  // namespace dw
