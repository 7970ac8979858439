#pragma once
// Reading a secret from the terminal: the characters typed are not shown.

#include <optional>
#include <string>
#include <string_view>

namespace dw {

// Writes `prompt` to `promptFd`, reads one line from the terminal `inFd` with echo turned off,
// and turns echo back on. nullopt at the end of input or when `inFd` is not a terminal. The
// line end is not part of the line.
std::optional<std::string> readLineWithoutEcho(int inFd, int promptFd, std::string_view prompt);

}  // namespace dw
