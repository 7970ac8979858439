#include "userdb/keyset.h"

#include <bit>
#include <functional>

namespace dw {

KeySet::KeySet(std::vector<std::string_view> keys) : keys_(std::move(keys)) {
    // At most half full, so that a probe soon meets an empty slot.
    const std::size_t capacity = std::bit_ceil(std::max<std::size_t>(keys_.size() * 2, 16));
    slots_.assign(capacity, 0);
    mask_ = capacity - 1;
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        std::size_t slot = slotOf(keys_[i]);
        if (slots_[slot] == 0) slots_[slot] = static_cast<std::uint32_t>(i + 1);
    }
}

// The slot holding `key`, or the empty slot where it would go.
std::size_t KeySet::slotOf(std::string_view key) const {
    std::size_t slot = std::hash<std::string_view>{}(key)&mask_;
    while (slots_[slot] != 0 && keys_[slots_[slot] - 1] != key) slot = (slot + 1) & mask_;
    return slot;
}

bool KeySet::contains(std::string_view key) const {
    return slots_[slotOf(key)] != 0;
}

}  // namespace dw
