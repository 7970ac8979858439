// The file layer on POSIX systems. Every path is walked one name at a time (pathwalk_posix.h),
// so that a link is followed only where its owner could have put it, and the last name is
// acted on from the directory the walk ended in, never through a link.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <optional>
#include <string>
#include <system_error>

#include "platform/fdfile_posix.h"
#include "platform/filesystem.h"
#include "platform/pathwalk_posix.h"

namespace dw {
namespace {

using posix::boundedInput;
using posix::closeQuietly;
using posix::fail;
using posix::FailureRecord;
using posix::LastName;
using posix::PathFailure;
using posix::WalkedPath;
using posix::walkPath;

constexpr std::size_t kBufferSize = 64 * 1024;
constexpr const char* kNotAFileReason = "it is not a regular file";

std::optional<WalkedPath> walk(const FailureRecord& record, const Path& file, LastName last) {
    PathFailure failure;
    std::optional<WalkedPath> walked = walkPath(file, last, failure);
    if (!walked) fail(record, file, failure.reason);
    return walked;
}

// For the questions: whether a walk that failed met a link that is not followed. Such a link
// still stands at its name; it counts as something there that cannot be opened, so that
// nothing is ever made in its place.
bool stoppedAtAForeignLink(const FailureRecord& record, const Path& file,
                           const PathFailure& failure) {
    if (!failure.foreignLink) return false;
    fail(record, file, failure.reason);
    return true;
}

bool removeName(const Path& file) {
    PathFailure ignored;
    const std::optional<WalkedPath> walked = walkPath(file, LastName::Keep, ignored);
    return walked && ::unlinkat(walked->directory(), walked->name(), 0) == 0;
}

// Pipes and devices are refused before they are opened: opening a pipe waits for its other
// end, and a device may never end. A link can only be met at a name that is not followed.
bool isSomethingElse(const struct stat& found) {
    return !S_ISREG(found.st_mode) && !S_ISLNK(found.st_mode);
}

// Opens a regular file without ever waiting; -1 for anything else. The last name is opened from
// the directory the walk ended in, never through a link: one swapped in since the walk is not
// followed either. The look before the open keeps devices closed; the one after it catches
// what was swapped in between.
int openFile(const FailureRecord& record, const Path& file, int flags, LastName last,
             mode_t mode = 0) {
    const std::optional<WalkedPath> walked = walk(record, file, last);
    if (!walked) return -1;
    if (walked->found() && isSomethingElse(*walked->found())) {
        fail(record, file, kNotAFileReason);
        return -1;
    }
    int fd = -1;
    do {
        fd = ::openat(walked->directory(), walked->name(),
                      flags | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        fail(record, file, errno);
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        closeQuietly(fd);
        fail(record, file, kNotAFileReason);
        return -1;
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (status >= 0) (void)::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    return fd;
}

bool copyFile(const FailureRecord& record, const Path& from, const Path& to) {
    int in = openFile(record, from, O_RDONLY, LastName::Follow);
    if (in < 0) return false;
    int out = openFile(record, to, O_WRONLY | O_CREAT | O_EXCL, LastName::Keep, kNewFileMode);
    struct stat source {};
    if (out >= 0 && (::fstat(in, &source) != 0 || !posix::keepAttributes(out, source))) {
        fail(record, to, "it could not be given the permissions of the file it copies");
        closeQuietly(out);
        removeName(to);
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
        if (got < 0) ok = fail(record, from, errno);
        if (got <= 0) break;
        if (!posix::writeAll(out, buffer.data(), static_cast<std::size_t>(got))) {
            ok = fail(record, to, errno);
            break;
        }
    }
    ok = ok && (::fsync(out) == 0 || fail(record, to, errno));
    ok = (::close(out) == 0) && ok;
    closeQuietly(in);
    if (!ok) removeName(to);
    return ok;
}

int openFlags(WriteMode mode) {
    switch (mode) {
        case WriteMode::Truncate:
            return O_WRONLY | O_CREAT | O_TRUNC;
        case WriteMode::Append:
            return O_WRONLY | O_CREAT | O_APPEND;
        case WriteMode::CreateNew:
        case WriteMode::CreateNewPrivate:
            // Never through a link, never into something already there.
            return O_WRONLY | O_CREAT | O_EXCL;
    }
    return O_WRONLY;
}

bool createsNew(WriteMode mode) {
    return mode == WriteMode::CreateNew || mode == WriteMode::CreateNewPrivate;
}

}  // namespace

std::unique_ptr<std::istream> RealFileSystem::openRead(const Path& file) {
    return boundedInput(openFile(failure_, file, O_RDONLY, LastName::Follow));
}

std::unique_ptr<std::istream> RealFileSystem::openReadNoLink(const Path& file) {
    // A link at the name itself is refused, also one planted after any check.
    return boundedInput(openFile(failure_, file, O_RDONLY, LastName::Keep));
}

std::unique_ptr<OutputFile> RealFileSystem::openWrite(const Path& file, WriteMode mode) {
    const mode_t creationMode = mode == WriteMode::CreateNewPrivate ? 0600 : kNewFileMode;
    const LastName last = createsNew(mode) ? LastName::Keep : LastName::Follow;
    const int fd = openFile(failure_, file, openFlags(mode), last, creationMode);
    if (fd < 0) return nullptr;
    return posix::outputFile(fd, file, mode == WriteMode::Append, failure_);
}

bool RealFileSystem::exists(const Path& file) {
    PathFailure failure;
    const std::optional<WalkedPath> walked = walkPath(file, LastName::Follow, failure);
    if (!walked) return stoppedAtAForeignLink(failure_, file, failure);
    return walked->found().has_value();
}

bool RealFileSystem::isSomethingElse(const Path& file) {
    PathFailure failure;
    const std::optional<WalkedPath> walked = walkPath(file, LastName::Follow, failure);
    if (!walked) return stoppedAtAForeignLink(failure_, file, failure);
    return walked->found() && !S_ISREG(walked->found()->st_mode);
}

bool RealFileSystem::remove(const Path& file) {
    PathFailure failure;
    const std::optional<WalkedPath> walked = walkPath(file, LastName::Keep, failure);
    if (!walked) return failure.error == ENOENT || fail(failure_, file, failure.reason);
    if (!walked->found()) return true;
    return ::unlinkat(walked->directory(), walked->name(), 0) == 0 || errno == ENOENT ||
           fail(failure_, file, errno);
}

bool RealFileSystem::rename(const Path& from, const Path& to) {
    const std::optional<WalkedPath> source = walk(failure_, from, LastName::Keep);
    const std::optional<WalkedPath> target =
        source ? walk(failure_, to, LastName::Keep) : std::nullopt;
    if (!target) return false;
    const int renamed =
        ::renameat(source->directory(), source->name(), target->directory(), target->name());
    return renamed == 0 || fail(failure_, to, errno);
}

bool RealFileSystem::linkOrCopy(const Path& from, const Path& to) {
    const std::optional<WalkedPath> source = walk(failure_, from, LastName::Follow);
    if (!source) return false;
    if (!source->found()) return fail(failure_, from, ENOENT);
    if (!S_ISREG(source->found()->st_mode)) return fail(failure_, from, kNotAFileReason);
    const std::optional<WalkedPath> target = walk(failure_, to, LastName::Keep);
    if (!target) return false;
    // The link is made to the file the walk found, never to a link that leads to it.
    if (::linkat(source->directory(), source->name(), target->directory(), target->name(), 0) ==
        0) {
        return true;
    }
    if (errno == EEXIST || errno == ENOENT) return fail(failure_, to, errno);
    return copyFile(failure_, source->path(), to);
}

bool RealFileSystem::syncDirectory(const Path& directory) {
    const std::optional<WalkedPath> walked = walk(failure_, directory, LastName::Follow);
    if (!walked) return false;
    int fd = -1;
    do {
        fd = ::openat(walked->directory(), walked->name(),
                      O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return fail(failure_, directory, errno);
    // Some file systems cannot sync a directory at all; they keep renames in order anyway.
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL || fail(failure_, directory, errno);
    closeQuietly(fd);
    return ok;
}

bool RealFileSystem::createDirectories(const Path& directory) {
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) fail(failure_, directory, error.value());
    return std::filesystem::is_directory(directory, error);
}

bool RealFileSystem::isReadOnly(const Path& file) {
    PathFailure failure;
    const std::optional<WalkedPath> walked = walkPath(file, LastName::Follow, failure);
    // A link that is not followed is never replaced.
    if (!walked) return stoppedAtAForeignLink(failure_, file, failure);
    if (!walked->found()) return false;
    return (walked->found()->st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
           ::faccessat(walked->directory(), walked->name(), W_OK, 0) != 0;
}

bool RealFileSystem::canCreateIn(const Path& directory) {
    const std::optional<WalkedPath> walked = walk(failure_, directory, LastName::Follow);
    if (!walked) return false;
    return ::faccessat(walked->directory(), walked->name(), W_OK | X_OK, 0) == 0 ||
           fail(failure_, directory, errno);
}

bool RealFileSystem::cutTo(const Path& file, std::uintmax_t length) {
    int fd = openFile(failure_, file, O_WRONLY, LastName::Follow);
    if (fd < 0) return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0;
    if (ok && static_cast<std::uintmax_t>(info.st_size) > length) {
        int cut = -1;
        do {
            cut = ::ftruncate(fd, static_cast<off_t>(length));
        } while (cut != 0 && errno == EINTR);
        ok = (cut == 0 && ::fsync(fd) == 0) || fail(failure_, file, errno);
    }
    closeQuietly(fd);
    return ok;
}

// The path itself when its last name is no link (or a link that is not followed, which every
// operation then refuses); else where the links lead, their directories' links resolved too:
// the directory of a relative link's target is the link's real directory, as the system takes
// it, so ".." after a linked directory leads out of the directory linked to.
Path RealFileSystem::resolveLinks(const Path& file) {
    const std::optional<WalkedPath> walked = walk(failure_, file, LastName::Follow);
    if (!walked || !walked->lastNameWasALink()) return file;
    return walked->path();
}

}  // namespace dw
