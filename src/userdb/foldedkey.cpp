#include "userdb/foldedkey.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/text1252.h"

namespace dw {
const UpperTable& upperTable() {
    static const UpperTable table = [] {
        UpperTable upper{};
        for (unsigned b = 0; b < upper.size(); ++b) {
            upper[b] = static_cast<unsigned char>(upper1252(static_cast<char>(b)));
        }
        return upper;
    }();
    return table;
}

DealBuffer::DealBuffer(FoldedKey* out, const std::vector<std::size_t>& starts)
    : keys_((starts.size() - 1) * kKeysPerBurst),
      filled_(starts.size() - 1, 0),
      next_(starts.begin(), starts.end() - 1),
      out_(out) {}

void DealBuffer::flushAll() {
    for (std::size_t g = 0; g < filled_.size(); ++g) flush(static_cast<std::uint32_t>(g));
}

void DealBuffer::flush(std::uint32_t group) {
    std::memcpy(out_ + next_[group], &keys_[group * kKeysPerBurst],
                filled_[group] * sizeof(FoldedKey));
    next_[group] += filled_[group];
    filled_[group] = 0;
}

}  // namespace dw
