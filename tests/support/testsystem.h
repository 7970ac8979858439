#pragma once
// What the tests ask of the system beyond the program's own platform layer, the same on every
// system where it can be done. Where a system cannot do it at all, the test that needs it is
// skipped with the reason (kOnWindows).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace dw::test {

#ifdef _WIN32
inline constexpr bool kOnWindows = true;
#else
inline constexpr bool kOnWindows = false;
#endif

// Takes every write permission away (on Windows: the read-only attribute). False on failure.
bool makeReadOnly(const std::filesystem::path& file);

// Makes a named pipe (a FIFO) at `file`; POSIX only.
bool makePipe(const std::filesystem::path& file);

// Limits the size of the files this process writes to `bytes`; a write beyond it fails instead
// of ending the process. POSIX only; call it in a child process (runInChild).
bool limitFileSize(std::uintmax_t bytes);

// Sets (or, with nullopt, removes) a variable of this process's environment.
void setEnvironment(const std::string& name, const std::optional<std::string>& value);

long processId();

// The directory of a memory file system this process may write in, where the system has one.
std::optional<std::filesystem::path> memoryDisk();

}  // namespace dw::test
