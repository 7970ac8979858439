#pragma once
// The file a lock is taken on (POSIX): opened for writing, so that only someone who may write
// the data can lock it.

#include <filesystem>

namespace dw {

// A regular file opened for reading and writing, made (mode 0660, narrowed by the umask) when
// missing, never through a link; -1 with errno set for anything else.
int openLockFile(const std::filesystem::path& file);

}  // namespace dw
