#pragma once
// The file a lock is taken on (POSIX): opened for reading and writing, so that only someone who
// may write the data can lock it, and kept open to nobody else.

#include <filesystem>

namespace dw {

// A regular file in the data directory opened for reading and writing, made when missing, never
// through a link; -1 with errno set for anything else. When this process's user owns it, or is
// root, it is given exactly the permissions of the data for writing: read and write for each
// class of users (owner, group, others) that may write usernams.ini beside it (or, while that
// is missing, the directory), nothing for the others, and the directory's group; whatever the
// umask, each time it is opened. A reader who cannot write the data can then not even open it,
// and so cannot hold up a change. A lock file of someone else's is used as it is.
int openLockFile(const std::filesystem::path& file);

}  // namespace dw
