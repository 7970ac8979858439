#pragma once
// The users' names in one open-addressing table, for finding which user bears a key: the
// names of usernams.ini against every line of the other per-user files.
//
// The table keeps no copy of the names: a name is known by where it begins in the bytes of
// usernams.ini, and a key is compared with the bytes there. At a million users the table is
// larger than a core's caches, and each lookup must fetch its slot and then the name found
// there from memory. Looked up one after another,
// every key would wait for those trips in turn; so keys pass through a KeyPipeline, which asks
// for each key's slot some keys before it is looked at, and for its bearer's name half as
// many before, and the trips of many keys overlap.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "userdb/foldedkey.h"

namespace dw {

// A key on its way through the table, with its hash worked out once.
struct HashedKey {
    FoldedKey key;
    std::uint64_t hash;
};

class NameTable {
  public:
    // Room for `count` names, each a run of at most kFoldedBytes of `names`, which must outlive
    // the table. A name's key has for its id where the name begins in `names`.
    NameTable(std::string_view names, std::size_t count);

    // Adds the name key.id. Returns key.id, or where an equal name already in the table begins
    // (and then the table is unchanged).
    std::uint32_t insert(const HashedKey& key) {
        std::size_t slot = homeOf(key.hash);
        const std::uint32_t tag = tagOf(key);
        for (; slots_[slot] != 0; slot = (slot + 1) & mask_) {
            const std::uint32_t name = nameIn(slot, tag);
            if (name != kNobody && sameName(name, key.key)) return name;
        }
        slots_[slot] = (std::uint64_t{tag} << 32) | (std::uint64_t{key.key.id} + 1);
        return key.key.id;
    }

    // Where the name equal to the key begins, or kNobody.
    std::uint32_t find(const HashedKey& key) const {
        const std::uint32_t tag = tagOf(key);
        for (std::size_t slot = homeOf(key.hash); slots_[slot] != 0; slot = (slot + 1) & mask_) {
            const std::uint32_t name = nameIn(slot, tag);
            if (name != kNobody && sameName(name, key.key)) return name;
        }
        return kNobody;
    }

    static constexpr std::uint32_t kNobody = 0xFFFF'FFFFu;

    // Hints that the key will soon be looked up.
    void fetchSlot(const HashedKey& key) const { prefetch(&slots_[homeOf(key.hash)]); }
    // Hints, once its slot has arrived, that the name in it will be compared.
    void fetchBearer(const HashedKey& key) const {
        const std::uint32_t name = nameIn(homeOf(key.hash), tagOf(key));
        if (name != kNobody) prefetch(names_.data() + name);
    }

  private:
    static void prefetch(const void* at) {
#if defined(__GNUC__)
        __builtin_prefetch(at);
#else
        static_cast<void>(at);
#endif
    }

    std::size_t homeOf(std::uint64_t hash) const {
        return static_cast<std::size_t>(hash >> shift_);
    }
    // Bits of the hash other than those that chose the home slot, and the length: keys whose
    // tags differ differ, so most slots are passed over without reading a name.
    static std::uint32_t tagOf(const HashedKey& key) {
        return (static_cast<std::uint32_t>(key.hash) & ~0x1Fu) | key.key.length;
    }
    // Where the name in the slot begins when its tag is `tag`, or kNobody.
    std::uint32_t nameIn(std::size_t slot, std::uint32_t tag) const {
        const std::uint64_t entry = slots_[slot];
        if (entry == 0 || static_cast<std::uint32_t>(entry >> 32) != tag) return kNobody;
        return static_cast<std::uint32_t>(entry) - 1;
    }
    // Equal tags mean equal lengths, so the name's bytes there, folded, decide.
    bool sameName(std::uint32_t name, const FoldedKey& key) const {
        const FoldedKey there = foldKey(names_.substr(name, key.length), 0, upper_);
        return there.words[0] == key.words[0] && there.words[1] == key.words[1] &&
               there.words[2] == key.words[2];
    }

    static_assert(kFoldedBytes < 0x20, "a key's length must fit below the tag's hash bits");

    std::string_view names_;
    const UpperTable& upper_ = upperTable();
    unsigned shift_;
    std::size_t mask_;
    std::vector<std::uint64_t> slots_;  // the tag above the name's start plus one; 0 when empty
};

// Keys in flight through a table: each key's slot is asked for kInFlight keys before `complete`
// looks it up, its bearer's words half as many before. Keys are completed in the order added.
template <typename Complete>
class KeyPipeline {
  public:
    KeyPipeline(const NameTable& table, Complete complete)
        : table_(table), complete_(std::move(complete)) {}

    void add(const FoldedKey& key) {
        HashedKey& place = ring_[added_ % kInFlight];
        if (added_ >= kInFlight) complete_(place);
        place = {key, hashOf(key)};
        table_.fetchSlot(place);
        if (added_ >= kHalfway) table_.fetchBearer(ring_[(added_ - kHalfway) % kInFlight]);
        ++added_;
    }

    // Completes every key still in flight.
    void finish() {
        const std::size_t first = added_ > kInFlight ? added_ - kInFlight : 0;
        for (std::size_t i = first; i < added_; ++i) complete_(ring_[i % kInFlight]);
        added_ = 0;
    }

  private:
    static constexpr std::size_t kInFlight = 16;
    static constexpr std::size_t kHalfway = kInFlight / 2;

    const NameTable& table_;
    Complete complete_;
    std::array<HashedKey, kInFlight> ring_{};
    std::size_t added_ = 0;
};

}  // namespace dw
