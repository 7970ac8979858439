#pragma once
// The terminal a password is typed on.

namespace dw {

// Turns the echo of typed characters on the terminal at `fd` on or off; false when `fd` is no
// terminal or its settings cannot be changed.
bool setTerminalEcho(int fd, bool echo);

}  // namespace dw
