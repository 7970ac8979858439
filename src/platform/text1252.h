#pragma once
// Byte-level helpers for Windows-1252 text, the code page of every file the program shares
// with the locker.

#include <optional>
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

namespace dw {

// The Unicode character a Windows-1252 byte stands for. The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1 controls of the same value, so that
// every byte survives a trip through Unicode and back.
char32_t unicodeOf1252(char byte);
// The byte for a Unicode character; nullopt when Windows-1252 cannot hold it.
std::optional<char> byteOf1252(char32_t character);

// Windows-1252 bytes as UTF-8.
std::string utf8From1252(std::string_view bytes);
// UTF-8 as Windows-1252 bytes; nullopt when the text is not valid UTF-8 or holds a character
// the code page cannot hold. Nothing is replaced silently, so callers can refuse such text.
std::optional<std::string> utf8To1252(std::string_view utf8);
// The same for showing text: each character the code page lacks, and each malformed byte,
// becomes "?".
std::string utf8To1252Lossy(std::string_view utf8);

}  // namespace dw
