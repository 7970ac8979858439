/*
 * Implements the test system helpers with Win32 calls where Windows has an equivalent. It answers
 * false, nullopt or nothing where Windows has none: pseudo-terminals, pipes among a directory's
 * files, file size limits and a memory disk. File attributes take the place of permissions:
 * makeReadOnly sets the read-only attribute, and removeTree clears it again before deleting.
 */
#include <windows.h>

#include <cstdlib>

#include "support/testsystem.h"

namespace dw::test {

bool makeReadOnly(const std::filesystem::path& file) {
    // The current attributes are read first and kept, so the read-only bit is the only change; a
    // file that cannot be read gives false.
    const DWORD attributes = ::GetFileAttributesW(file.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           ::SetFileAttributesW(file.c_str(), attributes | FILE_ATTRIBUTE_READONLY) != 0;
}

bool markHidden(const std::filesystem::path& file) {
    const DWORD attributes = ::GetFileAttributesW(file.c_str());
    // Reading the mark back makes a file system that accepts the call but keeps no hidden mark
    // answer false.
    return attributes != INVALID_FILE_ATTRIBUTES &&
           ::SetFileAttributesW(file.c_str(), attributes | FILE_ATTRIBUTE_HIDDEN) != 0 &&
           isMarkedHidden(file);
}

bool isMarkedHidden(const std::filesystem::path& file) {
    const DWORD attributes = ::GetFileAttributesW(file.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_HIDDEN) != 0;
}

// A Windows console is no terminal device; its hidden input is not tested here.
std::optional<PseudoTerminal> openPseudoTerminal() {
    return std::nullopt;
}

bool terminalEchoes(int) {
    return false;
}

std::string shownSoFar(const PseudoTerminal&) {
    return {};
}

void interruptThisThreadAfter(std::chrono::milliseconds) {}

// Windows keeps its named pipes in a namespace of their own, never among a directory's files.
bool makePipe(const std::filesystem::path&) {
    return false;
}

// Windows has no limit on the size of the files a process writes.
bool limitFileSize(std::uintmax_t) {
    return false;
}

void setEnvironment(const std::string& name, const std::optional<std::string>& value) {
    ::SetEnvironmentVariableA(name.c_str(), value ? value->c_str() : nullptr);
    ::_putenv_s(name.c_str(), value ? value->c_str() : "");
}

std::optional<std::filesystem::path> memoryDisk() {
    return std::nullopt;
}

void removeTree(const std::filesystem::path& directory) {
    std::error_code error;
    // Each entry loses its read-only attribute before remove_all runs. The walk stops at the first
    // error, and the error code is then reused by remove_all, whose result is ignored as well.
    for (auto entry = std::filesystem::recursive_directory_iterator(directory, error);
         !error && entry != std::filesystem::recursive_directory_iterator();
         entry.increment(error)) {
        const DWORD attributes = ::GetFileAttributesW(entry->path().c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
            ::SetFileAttributesW(entry->path().c_str(),
                                 attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
        }
    }
    std::filesystem::remove_all(directory, error);
}

long processId() {
    return static_cast<long>(::GetCurrentProcessId());
}

}  // namespace dw::test
