/*
 * Turns a terminal's echo on or off, keeping its other settings; the change waits for pending
 * output and drops unread input.
 */
#include "platform/terminal.h"

#include <termios.h>

namespace dw {

bool setTerminalEcho(int fd, bool echo) {
    termios settings{};
    if (::tcgetattr(fd, &settings) != 0) return false;
    if (echo) {
        settings.c_lflag |= ECHO;
    } else {
        settings.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    }
    return ::tcsetattr(fd, TCSAFLUSH, &settings) == 0;
}

}  // namespace dw
