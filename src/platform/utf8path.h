#pragma once
// Paths from the UTF-8 text the command line reads. A plain std::string is taken byte for byte
// (or in the ANSI code page) by Windows' paths; as UTF-8 it names the same file on every system.

#include <filesystem>
#include <string>
#include <string_view>

namespace dw {

inline std::filesystem::path pathFromUtf8(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

}  // namespace dw
