/*
 * Implements the test system helpers on POSIX with direct system calls, and reports failure as
 * false, nullopt or nothing instead of throwing. Files cannot be marked hidden here, so both
 * hidden calls answer false. The pseudo-terminal calls work as a set: openPseudoTerminal gives
 * both descriptors, terminalEchoes reads the modes of the terminal side, and shownSoFar drains the
 * keyboard side.
 */
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <thread>

#include "support/testsystem.h"

namespace dw::test {

bool makeReadOnly(const std::filesystem::path& file) {
    // Mode 0444 gives read permission to everyone and clears every write bit and every execute
    // bit.
    return ::chmod(file.c_str(), 0444) == 0;
}

bool markHidden(const std::filesystem::path&) {
    return false;
}

bool isMarkedHidden(const std::filesystem::path&) {
    return false;
}

bool makePipe(const std::filesystem::path& file) {
    return ::mkfifo(file.c_str(), 0644) == 0;
}

bool limitFileSize(std::uintmax_t bytes) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

std::optional<PseudoTerminal> openPseudoTerminal() {
    // The O_NOCTTY flag keeps this side from becoming the controlling terminal. grantpt and
    // unlockpt must both succeed before the side named by ptsname can be opened, and if any step
    // fails the opened descriptor is closed.
    const int keyboard = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (keyboard < 0) return std::nullopt;
    const char* name =
        ::grantpt(keyboard) == 0 && ::unlockpt(keyboard) == 0 ? ::ptsname(keyboard) : nullptr;
    const int terminal = name != nullptr ? ::open(name, O_RDWR | O_NOCTTY) : -1;
    if (terminal < 0) {
        ::close(keyboard);
        return std::nullopt;
    }
    return PseudoTerminal{terminal, keyboard};
}

bool terminalEchoes(int terminal) {
    termios modes{};
    // The answer is false when tcgetattr fails, so a descriptor that is not a terminal reads as
    // not echoing.
    return ::tcgetattr(terminal, &modes) == 0 && (modes.c_lflag & ECHO) != 0;
}

std::string shownSoFar(const PseudoTerminal& pty) {
    // The keyboard side is non-blocking only during this drain. The read loop stops at the first 0
    // or -1 (nothing waiting), and the saved flags are then restored.
    const int flags = ::fcntl(pty.keyboard, F_GETFL);
    ::fcntl(pty.keyboard, F_SETFL, flags | O_NONBLOCK);
    std::string shown;
    std::array<char, 256> buffer{};
    for (ssize_t got; (got = ::read(pty.keyboard, buffer.data(), buffer.size())) > 0;) {
        shown.append(buffer.data(), static_cast<std::size_t>(got));
    }
    ::fcntl(pty.keyboard, F_SETFL, flags);
    return shown;
}

void interruptThisThreadAfter(std::chrono::milliseconds delay) {
    const pthread_t reader = ::pthread_self();
    // The detached thread holds the caller's thread id, so SIGINT reaches that thread. SIGINT's
    // default action ends the whole process, which is why the header asks for a child process.
    std::thread([reader, delay] {
        std::this_thread::sleep_for(delay);
        ::pthread_kill(reader, SIGINT);
    }).detach();
}

void setEnvironment(const std::string& name, const std::optional<std::string>& value) {
    if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
    } else {
        ::unsetenv(name.c_str());
    }
}

std::optional<std::filesystem::path> memoryDisk() {
    const char* const memory = "/dev/shm";
    // The directory counts only if this process can create entries in it and reach them.
    if (::access(memory, W_OK | X_OK) != 0) return std::nullopt;
    return memory;
}

void removeTree(const std::filesystem::path& directory) {
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
}

long processId() {
    return static_cast<long>(::getpid());
}

}  // namespace dw::test
