#pragma once
// Names and the keys of lines, upper-cased as names are compared and packed into three words,
// so that comparing two is comparing words; and dealt into groups by their hash, so that each
// group can be matched within the processor's cache.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace dw {

// Keys up to this many bytes are folded; a longer one (no name the locker accepts is that
// long) must be matched some other way.
inline constexpr std::size_t kFoldedBytes = 24;

struct FoldedKey {
    std::array<std::uint64_t, 3> words;  // the bytes upper-cased, then zeros
    std::uint32_t length;
    std::uint32_t id;  // what the key stands for, as its user chooses
};

inline bool sameKey(const FoldedKey& a, const FoldedKey& b) {
    return a.length == b.length && a.words == b.words;
}

// upper1252() of every byte, as a table.
using UpperTable = std::array<unsigned char, 256>;
const UpperTable& upperTable();

// `text` must be at most kFoldedBytes long.
FoldedKey foldKey(std::string_view text, std::uint32_t id, const UpperTable& upper);
std::uint64_t hashOf(const FoldedKey& key);

// Keys dealt into 2^bits groups by the top bits of their hash, each group's keys together.
struct KeyGroups {
    std::unique_ptr<FoldedKey[]> keys;
    std::vector<std::size_t> starts;  // group g holds keys[starts[g], starts[g + 1])
};

inline std::uint32_t groupOf(const FoldedKey& key, unsigned bits) {
    return bits == 0 ? 0 : static_cast<std::uint32_t>(hashOf(key) >> (64 - bits));
}

// Keys gathered per group before they are written to their group's place a few cache lines at
// a time: written one by one, each key to another of many places, every write would wait for
// memory.
class DealBuffer {
  public:
    DealBuffer(FoldedKey* out, const std::vector<std::size_t>& starts);
    void add(std::uint32_t group, const FoldedKey& key) {
        keys_[group * kKeysPerBurst + filled_[group]] = key;
        if (++filled_[group] == kKeysPerBurst) flush(group);
    }
    void flushAll();

  private:
    static constexpr std::size_t kKeysPerBurst = 8;  // four cache lines
    void flush(std::uint32_t group);

    std::vector<FoldedKey> keys_;
    std::vector<std::size_t> filled_;
    std::vector<std::size_t> next_;
    FoldedKey* out_;
};

// Deals the keys foldAt(0) to foldAt(count - 1). Each key is folded twice, once to count its
// group and once to place it: cheaper than writing every key to memory one more time.
template <typename FoldAt>
KeyGroups dealKeys(std::size_t count, unsigned bits, const FoldAt& foldAt) {
    const std::size_t groups = std::size_t{1} << bits;
    KeyGroups dealt;
    dealt.starts.assign(groups + 1, 0);
    // Every key is written before it is read: no need to clear them first.
    dealt.keys = std::make_unique_for_overwrite<FoldedKey[]>(count);
    if (bits == 0) {
        for (std::size_t i = 0; i < count; ++i) dealt.keys[i] = foldAt(i);
        dealt.starts[1] = count;
        return dealt;
    }
    for (std::size_t i = 0; i < count; ++i) ++dealt.starts[groupOf(foldAt(i), bits) + 1];
    for (std::size_t g = 0; g < groups; ++g) dealt.starts[g + 1] += dealt.starts[g];
    DealBuffer buffer(dealt.keys.get(), dealt.starts);
    for (std::size_t i = 0; i < count; ++i) {
        const FoldedKey key = foldAt(i);
        buffer.add(groupOf(key, bits), key);
    }
    buffer.flushAll();
    return dealt;
}

}  // namespace dw
