#include "userdb/password.h"

#include <cstdint>

#include "userdb/userfiles.h"

namespace dw {

std::string EncodePassword(std::string_view password) {
    // 64 bits: no password that fits in memory can overflow, and shorter passwords get exactly
    // the digits the locker computes.
    std::uint64_t sum = 0;
    for (char c : password) sum += static_cast<unsigned char>(c);
    std::string field(1, kPasswordSeparator);
    field += std::to_string(sum * 20);
    return field;
}

}  // namespace dw
