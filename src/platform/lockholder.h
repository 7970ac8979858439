#pragma once
// Who holds the lock on a directory, to tell a person what to close.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace dw {

// The name of the program (its process name) that holds a lock on `directory`; nullopt when
// none can be found, or the system does not tell.
std::optional<std::string> lockHolderProgram(const std::filesystem::path& directory);

// The same, from the system's table of locks in the text of /proc/locks: the first holder of a
// lock on the file with `device` numbers and `inode`, as a process id.
std::optional<long> lockHolderProcess(std::string_view locksTable, unsigned deviceMajor,
                                      unsigned deviceMinor, unsigned long inode);

}  // namespace dw
