#include <io.h>

#include "platform/hiddeninput.h"
#include "platform/winfile.h"

namespace dw {
namespace {

// Echo stays off only while the line is read, whatever way the reading ends.
class EchoOff {
  public:
    explicit EchoOff(HANDLE console) : console_(console) {
        if (::GetConsoleMode(console_, &saved_) == 0) return;
        active_ = ::SetConsoleMode(console_, saved_ & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)) != 0;
    }
    ~EchoOff() {
        if (active_) ::SetConsoleMode(console_, saved_);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;
    bool active() const { return active_; }

  private:
    HANDLE console_;
    DWORD saved_ = 0;
    bool active_ = false;
};

HANDLE handleOf(int fd) {
    return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

void writeText(int fd, std::string_view utf8) {
    const HANDLE out = handleOf(fd);
    const std::wstring wide = win::widen(utf8);
    DWORD written = 0;
    // A console shows the characters themselves; anything else gets the UTF-8 bytes.
    if (::WriteConsoleW(out, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) ==
        0) {
        ::WriteFile(out, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
    }
}

}  // namespace

std::optional<std::string> readLineWithoutEcho(int inFd, int promptFd, std::string_view prompt) {
    const HANDLE console = handleOf(inFd);
    const EchoOff echoOff(console);
    if (!echoOff.active()) return std::nullopt;
    writeText(promptFd, prompt);
    std::wstring line;
    wchar_t c = 0;
    for (;;) {
        DWORD got = 0;
        if (::ReadConsoleW(console, &c, 1, &got, nullptr) == 0 || got == 0) return std::nullopt;
        if (c == L'\n') break;
        if (c != L'\r') line.push_back(c);
    }
    writeText(promptFd, "\n");  // the line end the user typed, which was not shown
    return win::narrow(line);
}

}  // namespace dw
