#pragma once
// A set of byte strings for a million lookups: one flat table of positions, probed in place, so
// that neither making it nor asking it allocates per key. The keys are views into text the
// caller keeps alive for as long as the set.

#include <cstdint>
#include <string_view>
#include <vector>

namespace dw {

class KeySet {
  public:
    explicit KeySet(std::vector<std::string_view> keys);
    bool contains(std::string_view key) const;
    std::size_t size() const { return keys_.size(); }

  private:
    std::size_t slotOf(std::string_view key) const;

    std::vector<std::string_view> keys_;
    std::vector<std::uint32_t> slots_;  // 0: empty, else a position in keys_ plus one
    std::size_t mask_ = 0;
};

}  // namespace dw
