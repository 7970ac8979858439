#pragma once
// POSIX only: what the POSIX implementations of the platform layer share about descriptors.
// Included by *_posix.cpp files alone.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <istream>
#include <memory>
#include <string>

#include "platform/filefailure.h"
#include "platform/filesystem.h"

namespace dw::posix {

// Closes a descriptor once, retrying nothing: POSIX leaves it closed even on EINTR.
inline void closeQuietly(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// A stream over the open file `fd`, which it takes over: nullptr, and `fd` closed, when it is
// not open or the file is larger than kMaxReadableSize, so that nothing of it is read.
std::unique_ptr<std::istream> boundedInput(int fd);

// Where the file system and the files it opened note why an operation failed.
using FailureRecord = std::shared_ptr<FileFailure>;

// Notes why the operation on `file` failed, in the system's words for `error` or in `reason`,
// and gives false, for the caller to return.
bool fail(const FailureRecord& record, const std::filesystem::path& file, std::string reason);
bool fail(const FailureRecord& record, const std::filesystem::path& file, int error);

// An output file over the open file `fd` (named `file`), which it takes over; see OutputFile.
std::unique_ptr<OutputFile> outputFile(int fd, const std::filesystem::path& file, bool appending,
                                       FailureRecord failure);

// Gives the open file `fd` the owner, group and permission bits of `original`; see
// OutputFile::keepAttributesOf.
bool keepAttributes(int fd, const struct stat& original);

// Writes all of `size` bytes; false, with errno set, when it cannot.
bool writeAll(int fd, const char* data, std::size_t size);

}  // namespace dw::posix
