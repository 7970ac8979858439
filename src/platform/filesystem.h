#pragma once
// The file layer under every reader and writer of the data side. Every operation that can fail
// reports it, so that a rewrite can stop before it damages a file; tests put a decorator here
// that fails a chosen operation.

#include <filesystem>
#include <istream>
#include <memory>
#include <string_view>

namespace dw {

using Path = std::filesystem::path;

// A file opened for writing. Nothing is promised to be on disk until commit() succeeds.
class OutputFile {
  public:
    virtual ~OutputFile() = default;
    virtual bool write(std::string_view bytes) = 0;
    // Flushes the written bytes to the disk and closes the file.
    virtual bool commit() = 0;
};

enum class WriteMode { Truncate, Append };

class FileSystem {
  public:
    virtual ~FileSystem() = default;
    // nullptr when the file cannot be opened for reading.
    virtual std::unique_ptr<std::istream> openRead(const Path& file) = 0;
    // Creates the file when it does not exist; nullptr when it cannot be opened.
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
};

// The operating system's files.
class RealFileSystem final : public FileSystem {
  public:
    std::unique_ptr<std::istream> openRead(const Path& file) override;
    std::unique_ptr<OutputFile> openWrite(const Path& file, WriteMode mode) override;
    bool exists(const Path& file) override;
    bool remove(const Path& file) override;
    bool rename(const Path& from, const Path& to) override;
    bool linkOrCopy(const Path& from, const Path& to) override;
    bool syncDirectory(const Path& directory) override;
    bool createDirectories(const Path& directory) override;
    bool isReadOnly(const Path& file) override;
};

}  // namespace dw
