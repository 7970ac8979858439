// Writing a file through its descriptor, and giving it the owner and mode it is to have; see
// fdfile_posix.h.

#include <cerrno>
#include <optional>

#include "platform/bufferedoutput.h"
#include "platform/fdfile_posix.h"
#include "platform/pathwalk_posix.h"
#include "platform/text1252.h"

namespace dw::posix {
namespace {

// Gives `original`'s attributes to the file replacing it, when it is a regular file.
bool keepAttributesOfPath(int fd, const Path& original) {
    struct stat info {};
    if (::lstat(original.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return true;
    return keepAttributes(fd, info);
}

// Gives the open file `fd`, which stays this process's user's, the permission bits of
// `original` less `withheld`; see OutputFile::keepPermissionsOf.
bool keepPermissions(int fd, const struct stat& original, mode_t withheld) {
    mode_t mode = original.st_mode & 0777 & ~withheld;
    struct stat self {};
    if (::fstat(fd, &self) != 0) return false;
    if (self.st_gid != original.st_gid &&
        ::fchown(fd, static_cast<uid_t>(-1), original.st_gid) != 0) {
        mode &= ~static_cast<mode_t>(0070);  // the group bits would name another group
    }
    (void)::fchmod(fd, mode);  // a file system without modes keeps its own, checked below
    struct stat after {};
    return ::fstat(fd, &after) == 0 && (after.st_mode & 0777 & ~mode) == 0;
}

// Writes through a buffer. Opened for appending, it remembers where its own bytes begin, so
// that a failed or abandoned append can cut the file back: the file then ends where it ended
// before, and never in half a line.
class FdOutputFile final : public BufferedOutputFile {
  public:
    FdOutputFile(int fd, const Path& file, bool appending, FailureRecord failure)
        : fd_(fd), file_(file), appending_(appending), failure_(std::move(failure)) {}
    ~FdOutputFile() override {
        if (fd_ >= 0) rollBack();
        closeQuietly(fd_);
    }
    FdOutputFile(const FdOutputFile&) = delete;
    FdOutputFile& operator=(const FdOutputFile&) = delete;

    bool keepAttributesOf(const Path& original) override {
        if (fd_ < 0 || failed()) return false;
        if (keepAttributesOfPath(fd_, original)) return true;
        return fail(failure_, file_,
                    "its file system gives it permissions the file it replaces lacks");
    }

    bool keepPermissionsOf(const Path& original, unsigned withheld) override {
        if (fd_ < 0 || failed()) return false;
        PathFailure failure;
        const std::optional<WalkedPath> walked = walkPath(original, LastName::Follow, failure);
        if (!walked) return fail(failure_, original, failure.reason);
        if (!walked->found()) return fail(failure_, original, ENOENT);
        if (keepPermissions(fd_, *walked->found(), static_cast<mode_t>(withheld))) return true;
        return fail(failure_, file_,
                    "its file system gives it permissions wider than those of " +
                        utf8To1252Lossy(walked->path().string()));
    }

    bool commit() override {
        if (fd_ < 0) return false;
        bool ok = flush();
        if (ok && ::fsync(fd_) != 0) ok = fail(failure_, file_, errno);
        if (!ok) rollBack();
        if (::close(fd_) != 0 && ok) ok = fail(failure_, file_, errno);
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
        return writeAll(fd_, data, size) || fail(failure_, file_, errno);
    }

    void rollBack() {
        if (!appending_ || !start_) return;
        while (::ftruncate(fd_, *start_) != 0 && errno == EINTR) {
        }
        (void)::fsync(fd_);
        start_.reset();
    }

    int fd_;
    Path file_;
    bool appending_;
    FailureRecord failure_;
    std::optional<off_t> start_;
};

}  // namespace

bool fail(const FailureRecord& record, const std::filesystem::path& file, std::string reason) {
    *record = FileFailure{utf8To1252Lossy(file.filename().string()), std::move(reason)};
    return false;
}

bool fail(const FailureRecord& record, const std::filesystem::path& file, int error) {
    // O_NOFOLLOW met a link at the name itself.
    if (error == ELOOP) return fail(record, file, "it is a symbolic link, not followed here");
    return fail(record, file, reasonOf(error));
}

std::unique_ptr<OutputFile> outputFile(int fd, const std::filesystem::path& file, bool appending,
                                       FailureRecord failure) {
    return std::make_unique<FdOutputFile>(fd, file, appending, std::move(failure));
}

// Works on the descriptor, so that nothing swapped in at the file's name can be changed instead.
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

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written == 0) errno = ENOSPC;
        if (written <= 0) return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace dw::posix
