#include "platform/hiddeninput.h"

#include <termios.h>
#include <unistd.h>

namespace dw {
namespace {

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
    const EchoOff echoOff(inFd);
    if (!echoOff.active()) return std::nullopt;
    writeAll(promptFd, prompt);
    std::string line;
    char c = 0;
    while (true) {
        const ssize_t got = ::read(inFd, &c, 1);
        if (got <= 0) return std::nullopt;
        if (c == '\n') break;
        line += c;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace dw
