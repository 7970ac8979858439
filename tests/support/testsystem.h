#pragma once
// What the tests ask of the system beyond the program's own platform layer, the same on every
// system where it can be done. Where a system cannot do it at all, the test that needs it is
// skipped with the reason (kOnWindows).

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/filefailure.h"

namespace dw::test {

#ifdef _WIN32
inline constexpr bool kOnWindows = true;
#else
inline constexpr bool kOnWindows = false;
#endif

// Why the tests of symbolic links are skipped on Windows.
inline constexpr const char* kNoLinksOnWindows =
    "symbolic links on Windows need a right that administrators' accounts seldom have; the "
    "program replaces the name it is given there and follows no link";

// The reason the real file system gives for a failure on `file` here: the system's words on
// POSIX systems; none on Windows, where it records none.
inline FileFailure systemReason(std::string file, std::string words) {
    if (kOnWindows) return {};
    return {std::move(file), std::move(words)};
}

// Takes every write permission away (on Windows: the read-only attribute). False on failure.
bool makeReadOnly(const std::filesystem::path& file);

// Marks a file hidden, a Windows attribute that a replaced file keeps; false where the system
// (or its file system, as under Wine) has no such mark.
bool markHidden(const std::filesystem::path& file);
bool isMarkedHidden(const std::filesystem::path& file);

// Makes a named pipe (a FIFO) at `file`; POSIX only.
bool makePipe(const std::filesystem::path& file);

// Limits the size of the files this process writes to `bytes`; a write beyond it fails instead
// of ending the process. POSIX only; call it in a child process (runInChild).
bool limitFileSize(std::uintmax_t bytes);

// A new pseudo-terminal, POSIX only: `terminal` is what a program reads as its terminal,
// `keyboard` the other side, where what is typed goes in and what is shown comes out.
struct PseudoTerminal {
    int terminal = -1;
    int keyboard = -1;
};
std::optional<PseudoTerminal> openPseudoTerminal();
// Whether the terminal shows what is typed.
bool terminalEchoes(int terminal);
// What the terminal has shown so far, without waiting for more.
std::string shownSoFar(const PseudoTerminal& pty);
// Sends SIGINT, as Ctrl-C does, to the calling thread after `delay`, so that a read it is blocked
// in is interrupted. POSIX only; call it in a child process (runInChild).
void interruptThisThreadAfter(std::chrono::milliseconds delay);

// Sets (or, with nullopt, removes) a variable of this process's environment.
void setEnvironment(const std::string& name, const std::optional<std::string>& value);

long processId();

// Whether `file` exists spelled exactly so, also where the system ignores case in names
// (Windows), so that a test can tell a file from its case variant.
inline bool existsAsSpelled(const std::filesystem::path& file) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), error)) {
        if (entry.path().filename() == file.filename()) return true;
    }
    return false;
}

// Gives a file or directory another spelling of its name, e.g. "data" to "DATA": through a third
// name, since a system that ignores case (Windows, Wine) may take the direct rename for none.
inline void respell(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::filesystem::path between = from;
    between += ".respelt";
    std::filesystem::rename(from, between);
    std::filesystem::rename(between, to);
}

// `withSlashes` with the system's separator, as the program shows paths: "data/pfile.ini" is
// "data\\pfile.ini" on Windows.
inline std::string native(std::string withSlashes) {
    for (char& c : withSlashes) {
        if (c == '/') c = static_cast<char>(std::filesystem::path::preferred_separator);
    }
    return withSlashes;
}

// Removes a directory and everything in it, files marked read-only too (which Windows would
// otherwise refuse to remove); nothing is thrown.
void removeTree(const std::filesystem::path& directory);

// The directory of a memory file system this process may write in, where the system has one.
std::optional<std::filesystem::path> memoryDisk();

}  // namespace dw::test
