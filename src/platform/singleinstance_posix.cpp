#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/installfiles.h"
#include "platform/lockfile.h"
#include "platform/singleinstance.h"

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

class DirectoryLockSingleInstance::Held {
  public:
    explicit Held(int fd) : fd_(fd) {}
    ~Held() { ::close(fd_); }  // closing the last descriptor releases the lock
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

  private:
    int fd_;
};

DirectoryLockSingleInstance::DirectoryLockSingleInstance(
    const std::filesystem::path& dataDirectory, const std::filesystem::path& installDirectory) {
    int fd = openProgramLock(dataDirectory);
    if (fd < 0 && errno == ENOENT) fd = openDirectory(installDirectory);
    if (fd < 0) return;  // Unavailable

    int locked = -1;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked == 0) {
        held_ = std::make_unique<Held>(fd);
        state_ = State::Held;
        return;
    }
    state_ = errno == EWOULDBLOCK ? State::HeldByAnotherCopy : State::Unavailable;
    ::close(fd);
}

DirectoryLockSingleInstance::~DirectoryLockSingleInstance() = default;

}  // namespace dw
