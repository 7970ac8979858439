#include "platform/filesystem.h"

#include "platform/bufferedoutput.h"
#include "platform/fdfile_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <optional>
#include <string>
#include <system_error>

namespace dw {
namespace {

using posix::boundedInput;
using posix::closeQuietly;

constexpr std::size_t kBufferSize = 64 * 1024;

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Gives the open file `fd` the owner, group and permission bits of `original`; see
// OutputFile::keepAttributesOf. Works on the descriptor, so that nothing swapped in at the
// file's name can be changed instead.
bool keepAttributes(int fd, const struct stat& original) {
    struct stat self {};
    if (::fstat(fd, &self) != 0) return false;
    mode_t mode = original.st_mode & 0777;
    if (self.st_uid != original.st_uid || self.st_gid != original.st_gid) {
        if (::fchown(fd, original.st_uid, original.st_gid) != 0 &&
            ::fchown(fd, static_cast<uid_t>(-1), original.st_gid) != 0) {
            mode &= ~static_cast<mode_t>(0070);  // the group bits would name another group
        }
    }
    (void)::fchmod(fd, mode);  // a file system without modes keeps its own, checked below
    struct stat after {};
    if (::fstat(fd, &after) != 0) return false;
    return (after.st_mode & 0777 & ~(original.st_mode & 0777)) == 0;
}

bool keepAttributesOfPath(int fd, const Path& original) {
    struct stat info {};
    if (::lstat(original.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return true;
    return keepAttributes(fd, info);
}

// Writes through a buffer. Opened for appending, it remembers where its own bytes begin, so
// that a failed or abandoned append can cut the file back: the file then ends where it ended
// before, and never in half a line.
class FdOutputFile final : public BufferedOutputFile {
  public:
    FdOutputFile(int fd, bool appending) : fd_(fd), appending_(appending) {}
    ~FdOutputFile() override {
        if (fd_ >= 0) rollBack();
        closeQuietly(fd_);
    }
    FdOutputFile(const FdOutputFile&) = delete;
    FdOutputFile& operator=(const FdOutputFile&) = delete;

    bool keepAttributesOf(const Path& original) override {
        if (fd_ < 0 || failed()) return false;
        return keepAttributesOfPath(fd_, original);
    }

    bool commit() override {
        if (fd_ < 0) return false;
        bool ok = flush() && ::fsync(fd_) == 0;
        if (!ok) rollBack();
        ok = (::close(fd_) == 0) && ok;
        fd_ = -1;
        return ok;
    }

  private:
    bool isOpen() const override { return fd_ >= 0; }

    bool writeOut(const char* data, std::size_t size) override {
        if (appending_ && !start_ && size > 0) {
            // Every write of an appending descriptor goes to the end: that end, taken now, is
            // where this file's bytes begin, even if another program appended since the open.
            const off_t end = ::lseek(fd_, 0, SEEK_END);
            if (end >= 0) start_ = end;
        }
        return writeAll(fd_, data, size);
    }

    void rollBack() {
        if (!appending_ || !start_) return;
        while (::ftruncate(fd_, *start_) != 0 && errno == EINTR) {
        }
        (void)::fsync(fd_);
        start_.reset();
    }

    int fd_;
    bool appending_;
    std::optional<off_t> start_;
};

// Whether `path` names something other than a regular file. Pipes and devices are refused
// before they are opened: opening a pipe waits for its other end, and a device may never end.
bool isSomethingElse(const Path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

// Opens a regular file without ever waiting; -1 for anything else. The check before the open
// keeps devices closed; the one after it catches what was swapped in between.
int openFile(const Path& file, int flags, mode_t mode = 0) {
    if (isSomethingElse(file)) return -1;
    int fd = -1;
    do {
        fd = ::open(file.c_str(), flags | O_CLOEXEC | O_NONBLOCK, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        closeQuietly(fd);
        return -1;
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (status >= 0) (void)::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    return fd;
}

bool copyFile(const Path& from, const Path& to) {
    int in = openFile(from, O_RDONLY);
    if (in < 0) return false;
    int out = openFile(to, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, kNewFileMode);
    struct stat source {};
    if (out >= 0 && (::fstat(in, &source) != 0 || !keepAttributes(out, source))) {
        closeQuietly(out);
        ::unlink(to.c_str());
    }
    if (out < 0) {
        closeQuietly(in);
        return false;
    }
    std::array<char, kBufferSize> buffer{};
    bool ok = true;
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) ok = false;
        if (got <= 0) break;
        if (!writeAll(out, buffer.data(), static_cast<std::size_t>(got))) {
            ok = false;
            break;
        }
    }
    ok = ok && ::fsync(out) == 0;
    ok = (::close(out) == 0) && ok;
    closeQuietly(in);
    if (!ok) ::unlink(to.c_str());
    return ok;
}

int openFlags(WriteMode mode) {
    switch (mode) {
        case WriteMode::Truncate:
            return O_WRONLY | O_CREAT | O_TRUNC;
        case WriteMode::Append:
            return O_WRONLY | O_CREAT | O_APPEND;
        case WriteMode::CreateNew:
            // Never through a link, never into something already there.
            return O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW;
    }
    return O_WRONLY;
}

// A chain of links longer than this is a loop, as the system itself counts.
constexpr int kMaxLinks = 40;

}  // namespace

std::unique_ptr<std::istream> RealFileSystem::openRead(const Path& file) {
    return boundedInput(openFile(file, O_RDONLY));
}

std::unique_ptr<std::istream> RealFileSystem::openReadNoLink(const Path& file) {
    // O_NOFOLLOW refuses a link at the name itself, also one planted after any check.
    return boundedInput(openFile(file, O_RDONLY | O_NOFOLLOW));
}

std::unique_ptr<OutputFile> RealFileSystem::openWrite(const Path& file, WriteMode mode) {
    const int fd = openFile(file, openFlags(mode), kNewFileMode);
    if (fd < 0) return nullptr;
    return std::make_unique<FdOutputFile>(fd, mode == WriteMode::Append);
}

bool RealFileSystem::exists(const Path& file) {
    std::error_code error;
    return std::filesystem::exists(file, error);
}

bool RealFileSystem::isSomethingElse(const Path& file) {
    return dw::isSomethingElse(file);
}

bool RealFileSystem::remove(const Path& file) {
    return ::unlink(file.c_str()) == 0 || errno == ENOENT;
}

bool RealFileSystem::rename(const Path& from, const Path& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool RealFileSystem::linkOrCopy(const Path& from, const Path& to) {
    if (isSomethingElse(from)) return false;
    // The link is made to the file itself, never to a symbolic link that leads to it.
    if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        return true;
    }
    if (errno == EEXIST || errno == ENOENT) return false;
    return copyFile(from, to);
}

bool RealFileSystem::syncDirectory(const Path& directory) {
    int fd = -1;
    do {
        fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    // Some file systems cannot sync a directory at all; they keep renames in order anyway.
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    closeQuietly(fd);
    return ok;
}

bool RealFileSystem::createDirectories(const Path& directory) {
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    return std::filesystem::is_directory(directory, error);
}

bool RealFileSystem::isReadOnly(const Path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return false;
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(file.c_str(), W_OK) != 0;
}

bool RealFileSystem::canCreateIn(const Path& directory) {
    return ::access(directory.c_str(), W_OK | X_OK) == 0;
}

bool RealFileSystem::cutTo(const Path& file, std::uintmax_t length) {
    int fd = openFile(file, O_WRONLY);
    if (fd < 0) return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0;
    if (ok && static_cast<std::uintmax_t>(info.st_size) > length) {
        int cut = -1;
        do {
            cut = ::ftruncate(fd, static_cast<off_t>(length));
        } while (cut != 0 && errno == EINTR);
        ok = cut == 0 && ::fsync(fd) == 0;
    }
    closeQuietly(fd);
    return ok;
}

Path RealFileSystem::resolveLinks(const Path& file) {
    Path current = file;
    for (int links = 0; links < kMaxLinks; ++links) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(current, error))) {
            return current;
        }
        const Path target = std::filesystem::read_symlink(current, error);
        if (error) return current;
        if (target.is_absolute()) {
            current = target.lexically_normal();
            continue;
        }
        // A relative target starts from the link's real directory, as the system resolves it:
        // "..", taken after a linked directory, leads out of the directory linked to.
        const Path directory = std::filesystem::canonical(current.parent_path(), error);
        if (error) return current;
        current = (directory / target).lexically_normal();
    }
    return file;  // a loop: opening the path itself fails as it should
}

}  // namespace dw
