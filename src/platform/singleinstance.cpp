#include "platform/singleinstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/installfiles.h"
#include "platform/lockfile.h"

namespace dw {
namespace {

// -1 with errno set when the directory cannot be opened.
int openDirectory(const std::filesystem::path& directory) {
    int fd = -1;
    do {
        fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// -1 with errno set when the lock file cannot be opened for writing (or made).
int openProgramLock(const std::filesystem::path& dataDirectory) {
    const std::string_view path = openedPath(InstallFile::ProgramLock);
    return openLockFile(dataDirectory / std::string(path.substr(path.rfind('\\') + 1)));
}

}  // namespace

DirectoryLockSingleInstance::DirectoryLockSingleInstance(
    const std::filesystem::path& dataDirectory, const std::filesystem::path& installDirectory) {
    fd_ = openProgramLock(dataDirectory);
    if (fd_ < 0 && errno == ENOENT) fd_ = openDirectory(installDirectory);
    if (fd_ < 0) return;  // Unavailable

    int locked = -1;
    do {
        locked = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked == 0) {
        state_ = State::Held;
        return;
    }
    state_ = errno == EWOULDBLOCK ? State::HeldByAnotherCopy : State::Unavailable;
    ::close(fd_);
    fd_ = -1;
}

DirectoryLockSingleInstance::~DirectoryLockSingleInstance() {
    if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
}

std::string cannotLockText(std::string_view directoryShown) {
    return "The directory " + std::string(directoryShown) +
           " cannot be locked, so the program cannot make sure that only one copy is open.  "
           "The program will exit.";
}

}  // namespace dw
