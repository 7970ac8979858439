// The file layer's operations for a directory that others may write too: a question, a cut and
// an append that never follow a link, and a rename that never replaces anything.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string_view>

#include "platform/filesystem.h"

namespace dw {
namespace {

// A regular file opened for writing, never through a link, never a device or a pipe; -1 for
// anything else. `info` receives what it is.
int openNoLink(const Path& file, int flags, struct stat& info) {
    if (::lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
    int fd = -1;
    do {
        fd = ::open(file.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool cutAndFlush(int fd, off_t length) {
    int cut = -1;
    do {
        cut = ::ftruncate(fd, length);
    } while (cut != 0 && errno == EINTR);
    return cut == 0 && ::fsync(fd) == 0;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

bool RealFileSystem::isLink(const Path& file) {
    struct stat info {};
    return ::lstat(file.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool RealFileSystem::cutToNoLink(const Path& file, std::uintmax_t length) {
    struct stat info {};
    const int fd = openNoLink(file, O_WRONLY, info);
    if (fd < 0) return false;
    bool ok = true;
    if (static_cast<std::uintmax_t>(info.st_size) > length) {
        ok = cutAndFlush(fd, static_cast<off_t>(length));
    }
    ::close(fd);
    return ok;
}

bool RealFileSystem::appendNoLink(const Path& file, std::string_view bytes) {
    struct stat info {};
    const int fd = openNoLink(file, O_WRONLY | O_APPEND, info);
    if (fd < 0) return false;
    const bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    if (!ok) (void)cutAndFlush(fd, info.st_size);
    const bool closed = ::close(fd) == 0;
    return ok && closed;
}

bool RealFileSystem::renameNoReplace(const Path& from, const Path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without that rename: a second name, made only where none stands (a link
    // is given the name itself, not what it leads to), then the first name removed.
    if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 0) != 0) return false;
    if (::unlink(from.c_str()) == 0) return true;
    ::unlink(to.c_str());
    return false;
}

}  // namespace dw
