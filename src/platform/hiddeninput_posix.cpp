#include "platform/hiddeninput.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace dw {
namespace {

// The signals that end a program from the terminal or from outside while it waits for a line.
constexpr std::array kEndingSignals{SIGINT, SIGQUIT, SIGHUP, SIGTERM};
volatile sig_atomic_t endingSignal = 0;

extern "C" void noteEndingSignal(int signal) {
    endingSignal = signal;
}

// While the line is read, an ending signal only interrupts the read; once echo is back on, the
// signal is raised again with its own handling. Ended at once, the program would leave the
// terminal without echo, and the shell's next commands would be typed unseen.
class EndingSignalsHeld {
  public:
    EndingSignalsHeld() {
        endingSignal = 0;
        struct sigaction noting {};
        noting.sa_handler = noteEndingSignal;
        sigemptyset(&noting.sa_mask);
        noting.sa_flags = 0;  // no SA_RESTART: the read must return
        for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
            ::sigaction(kEndingSignals[i], &noting, &previous_[i]);
        }
    }
    ~EndingSignalsHeld() {
        for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
            ::sigaction(kEndingSignals[i], &previous_[i], nullptr);
        }
        if (endingSignal != 0) ::raise(endingSignal);
    }
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

  private:
    std::array<struct sigaction, kEndingSignals.size()> previous_{};
};

// Echo stays off only while the line is read, whatever way the reading ends.
class EchoOff {
  public:
    explicit EchoOff(int fd) : fd_(fd) {
        if (::tcgetattr(fd_, &saved_) != 0) return;
        termios quiet = saved_;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        quiet.c_lflag |= ECHONL;
        active_ = ::tcsetattr(fd_, TCSAFLUSH, &quiet) == 0;
    }
    ~EchoOff() {
        if (active_) ::tcsetattr(fd_, TCSAFLUSH, &saved_);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;
    bool active() const { return active_; }

  private:
    int fd_;
    termios saved_{};
    bool active_ = false;
};

void writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written <= 0) return;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace

std::optional<std::string> readLineWithoutEcho(int inFd, int promptFd, std::string_view prompt) {
    // Held before echo goes off, so that echo is back on before a held signal is raised.
    const EndingSignalsHeld signalsHeld;
    const EchoOff echoOff(inFd);
    if (!echoOff.active()) return std::nullopt;
    writeAll(promptFd, prompt);
    std::string line;
    char c = 0;
    while (true) {
        const ssize_t got = ::read(inFd, &c, 1);
        if (got < 0 && errno == EINTR && endingSignal == 0) continue;
        if (got <= 0) return std::nullopt;
        if (c == '\n') break;
        line += c;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace dw
