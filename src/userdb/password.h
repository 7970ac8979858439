#pragma once

#include <string>
#include <string_view>

namespace dw {

// The password field stored in pfile.ini: the separator "µ" followed by the decimal digits of
// 20 times the sum of the password's Windows-1252 byte values. A checksum, not a cipher.
std::string EncodePassword(std::string_view password);

}  // namespace dw
