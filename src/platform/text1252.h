#pragma once
// Byte-level helpers for Windows-1252 text, the code page of every file the program shares
// with the locker.

#include <string>
#include <string_view>

namespace dw {

// Upper case on Windows-1252 bytes: a-z, à-þ except ÷, and š, œ, ž, ÿ. "µ" and "ß" stay as they
// are, so a password line's separator is never changed by upper-casing.
char upper1252(char byte);
std::string upper1252(std::string_view text);

// The inverse mapping, used to name files that do not exist yet in lower case.
char lower1252(char byte);
std::string lower1252(std::string_view text);

}  // namespace dw
