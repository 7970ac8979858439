#pragma once
// The file layer under every reader and writer of the data side. Every operation that can fail
// reports it, so that a rewrite can stop before it damages a file; tests put a decorator here
// that fails a chosen operation.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/changelock.h"
#include "platform/filefailure.h"

namespace dw {

using Path = std::filesystem::path;

// A file opened for writing. Nothing is promised to be on disk until commit() succeeds. A file
// opened for appending is all or nothing: when the appended bytes cannot all be written and
// flushed (commit fails, or the file is dropped without a commit) it is cut back to the length
// it had when it was opened, so no half line is ever left at its end.
class OutputFile {
  public:
    virtual ~OutputFile() = default;
    virtual bool write(std::string_view bytes) = 0;
    // Flushes the written bytes to the disk and closes the file.
    virtual bool commit() = 0;
    // Before this file is renamed over `original`: gives it the owner, group and permission
    // bits of `original`, so that a replaced file keeps who may read and write it. Where the
    // owner cannot be kept (not running as root) it stays this process's, with the same bits,
    // and the group bits are dropped when the group cannot be kept either. False when this file
    // would end up with a permission `original` does not have. When `original` is not a
    // regular file (missing, or a link), nothing is kept and the file keeps the mode it was
    // made with, kNewFileMode.
    virtual bool keepAttributesOf(const Path& original) {
        (void)original;
        return true;
    }
    // For a copy of `original` made afresh (a backup's copy on a disk), before it is committed:
    // it stays this process's user's and takes the permission bits of `original`, less
    // `withheld`, and never more; the group bits only together with `original`'s group, and
    // none when that group cannot be given. False when the file would end up with a permission
    // it must not have (a file system that keeps modes of its own).
    virtual bool keepPermissionsOf(const Path& original, unsigned withheld) {
        (void)original;
        (void)withheld;
        return true;
    }
};

// The permissions of a file the program makes where none was (and of a temporary before it
// takes those of the file it replaces): the owner reads and writes, the group reads, others
// nothing, since pfile.ini holds password codes. The umask may narrow it further.
inline constexpr unsigned kNewFileMode = 0640;

enum class WriteMode {
    Truncate,   // created when missing, emptied when present
    Append,     // created when missing; the new bytes go after the old ones
    CreateNew,  // must not exist (not even as a link): for temporary files
    // The same, but only its owner may open it until keepPermissionsOf opens it to others: for
    // a temporary in a folder of someone else's, who could otherwise open it while it is made.
    // (POSIX; on Windows it gets the access list its folder hands down, as every new file.)
    CreateNewPrivate,
};

// The largest file the program reads. The installation's files stay far below it (100,000
// users take 2 MB); a larger one, however it came there, is refused as a file that cannot be
// opened, so that no reader ever tries to hold more than memory can.
inline constexpr std::uintmax_t kMaxReadableSize = 256u * 1024 * 1024;

// The operating system's files (RealFileSystem) on POSIX systems walk every path one name at a
// time and follow a symbolic link only when it belongs to the user running the program or to
// the owner of the directory it stands in: in a directory that others may write too, such as a
// data directory shared by a group, anyone else's link could lead the program, run by root,
// to any file. Every other link is refused as a file that cannot be opened, for this reason,
// and nothing is read, written, made or removed through it. (Windows follows its rare links.)
inline constexpr const char* kForeignLinkReason =
    "it is a symbolic link owned by another user, which is not followed";

// Only regular files are ever read or written: a pipe, a device or a directory in place of a file
// counts as a file that cannot be opened, and opening one never waits.
class FileSystem {
  public:
    virtual ~FileSystem() = default;
    // nullptr when the file cannot be opened for reading, or is larger than kMaxReadableSize.
    virtual std::unique_ptr<std::istream> openRead(const Path& file) = 0;
    // The same, but a symbolic link at `file` counts as a file that cannot be opened: for a
    // directory that is anyone's, where a link could lead to a file of someone else.
    virtual std::unique_ptr<std::istream> openReadNoLink(const Path& file) {
        if (resolveLinks(file) != file) return nullptr;
        return openRead(file);
    }
    // nullptr when the file cannot be opened (for CreateNew also when anything is there).
    virtual std::unique_ptr<OutputFile> openWrite(const Path& file, WriteMode mode) = 0;
    virtual bool exists(const Path& file) = 0;
    // Succeeds when the file is gone afterwards, also when it was never there.
    virtual bool remove(const Path& file) = 0;
    // Replaces `to` by `from` in one atomic step.
    virtual bool rename(const Path& from, const Path& to) = 0;
    // Makes `to` (which must not exist) a hard link to `from`, or a copy where links fail.
    virtual bool linkOrCopy(const Path& from, const Path& to) = 0;
    // Makes the renames inside `directory` durable.
    virtual bool syncDirectory(const Path& directory) = 0;
    virtual bool createDirectories(const Path& directory) = 0;
    // Whether an existing file is marked read-only (no write permission bit at all), which the
    // program respects as the product's file system does: such a file is never replaced.
    virtual bool isReadOnly(const Path& file) {
        (void)file;
        return false;
    }
    // Whether new files can be made and renamed in an existing `directory` (a question, so that
    // a change of several files can stop before it writes the first one).
    virtual bool canCreateIn(const Path& directory) {
        (void)directory;
        return true;
    }
    // The file a symbolic link leads to (through every link of a chain); the path itself when
    // it is no link. A rewrite replaces this file, so that a link stays a link.
    virtual Path resolveLinks(const Path& file) { return file; }
    // Whether something other than a regular file (a pipe, a device, a directory) stands at
    // `file`, links followed; false when nothing is there. Such a thing is never replaced.
    virtual bool isSomethingElse(const Path& file) {
        (void)file;
        return false;
    }
    // The system's reason for the last operation that failed, in words (Windows-1252), e.g.
    // "permission denied" or kForeignLinkReason, with the file it was about; no reason when
    // none is known. It stays until the next failure or forgetFailure(), which an action calls
    // before it begins, so that a failure of its own is never explained by an older one. The
    // base class knows none.
    virtual FileFailure failureReason() const { return {}; }
    virtual void forgetFailure() {}
    // The length of an existing file in bytes; nullopt when it cannot be told.
    virtual std::optional<std::uintmax_t> sizeOf(const Path& file);
    // Cuts a longer file back to `length` bytes and flushes it (which needs no free space);
    // a file no longer than that is left alone. False when it could not be cut.
    virtual bool cutTo(const Path& file, std::uintmax_t length);
    // Takes the change lock on `file` (made when missing, never through a link), waiting up to
    // `wait` while it is held otherwise; else says why it could not. The base class, for test
    // files that have no locks, grants a lock that locks nothing.
    virtual LockAttempt lockChanges(const Path& file, LockMode mode,
                                    std::chrono::milliseconds wait);

    // For a directory that others may write too (the data of a shared installation), where
    // what stands at a name may change between a question and an operation:
    // Whether `file` itself is a symbolic link (or another link the system follows).
    virtual bool isLink(const Path& file);
    // cutTo, but a link at `file` is refused rather than followed, also one planted after any
    // check.
    virtual bool cutToNoLink(const Path& file, std::uintmax_t length);
    // Renames `from` (whatever it is: a link is renamed itself) to `to` in one step; false,
    // with nothing changed, when anything stands at `to`.
    virtual bool renameNoReplace(const Path& from, const Path& to);
    // Appends `bytes` to the existing regular file `file` and flushes them, all or nothing: a
    // link at `file` is refused, never followed, and an append that fails is cut back off.
    virtual bool appendNoLink(const Path& file, std::string_view bytes);
};

// The operating system's files.
class RealFileSystem final : public FileSystem {
    // The reason of the last failure, shared with the files it opens, whose writes can fail too.
    std::shared_ptr<FileFailure> failure_ = std::make_shared<FileFailure>();

  public:
    std::unique_ptr<std::istream> openRead(const Path& file) override;
    std::unique_ptr<std::istream> openReadNoLink(const Path& file) override;
    std::unique_ptr<OutputFile> openWrite(const Path& file, WriteMode mode) override;
    bool exists(const Path& file) override;
    bool remove(const Path& file) override;
    bool rename(const Path& from, const Path& to) override;
    bool linkOrCopy(const Path& from, const Path& to) override;
    // Recorded on POSIX systems; Windows' failures leave no reason yet.
    FileFailure failureReason() const override { return *failure_; }
    void forgetFailure() override { *failure_ = {}; }
    bool syncDirectory(const Path& directory) override;
    bool createDirectories(const Path& directory) override;
    bool isReadOnly(const Path& file) override;
    bool canCreateIn(const Path& directory) override;
    Path resolveLinks(const Path& file) override;
    bool isSomethingElse(const Path& file) override;
    bool cutTo(const Path& file, std::uintmax_t length) override;
    LockAttempt lockChanges(const Path& file, LockMode mode,
                            std::chrono::milliseconds wait) override;
    bool isLink(const Path& file) override;
    bool cutToNoLink(const Path& file, std::uintmax_t length) override;
    bool renameNoReplace(const Path& from, const Path& to) override;
    bool appendNoLink(const Path& file, std::string_view bytes) override;
};

}  // namespace dw
