#pragma once
// The users' names in one open-addressing table, for finding which user bears a key: the
// names of usernams.ini against every line of the other per-user files.
//
// At a million users the table is larger than a core's caches, and each lookup must fetch its
// slot and then the words of the name found there from memory. Looked up one after another,
// every key would wait for those trips in turn; so keys pass through a KeyPipeline, which asks
// for each key's slot some keys before it is looked at, and for its bearer's words half as
// many before, and the trips of many keys overlap.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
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
    // Room for `users` names, each inserted at most once, users numbered from 0.
    explicit NameTable(std::size_t users);

    // Adds key.id as the bearer of the key. Returns key.id, or the user who bears an equal key
    // already (and then the table is unchanged).
    std::uint32_t insert(const HashedKey& key) {
        std::size_t slot = homeOf(key.hash);
        const std::uint32_t tag = tagOf(key);
        for (; slots_[slot] != 0; slot = (slot + 1) & mask_) {
            const std::uint32_t user = bearerIn(slot, tag);
            if (user != kNobody && sameWords(user, key.key)) return user;
        }
        slots_[slot] = (std::uint64_t{tag} << 32) | (std::uint64_t{key.key.id} + 1);
        words_[key.key.id] = key.key.words;
        return key.key.id;
    }

    // The user who bears the key, or kNobody.
    std::uint32_t find(const HashedKey& key) const {
        const std::uint32_t tag = tagOf(key);
        for (std::size_t slot = homeOf(key.hash); slots_[slot] != 0; slot = (slot + 1) & mask_) {
            const std::uint32_t user = bearerIn(slot, tag);
            if (user != kNobody && sameWords(user, key.key)) return user;
        }
        return kNobody;
    }

    static constexpr std::uint32_t kNobody = 0xFFFF'FFFFu;

    // Hints that the key will soon be looked up.
    void fetchSlot(const HashedKey& key) const { prefetch(&slots_[homeOf(key.hash)]); }
    // Hints, once its slot has arrived, that the words of the name in it will be compared.
    void fetchBearer(const HashedKey& key) const {
        const std::uint32_t user = bearerIn(homeOf(key.hash), tagOf(key));
        if (user != kNobody) prefetch(&words_[user]);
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
    // The user in the slot when its tag is `tag`, or kNobody.
    std::uint32_t bearerIn(std::size_t slot, std::uint32_t tag) const {
        const std::uint64_t entry = slots_[slot];
        if (entry == 0 || static_cast<std::uint32_t>(entry >> 32) != tag) return kNobody;
        return static_cast<std::uint32_t>(entry) - 1;
    }
    // Equal tags mean equal lengths, so the words decide.
    bool sameWords(std::uint32_t user, const FoldedKey& key) const {
        const std::array<std::uint64_t, 3>& words = words_[user];
        return words[0] == key.words[0] && words[1] == key.words[1] && words[2] == key.words[2];
    }

    static_assert(kFoldedBytes < 0x20, "a key's length must fit below the tag's hash bits");

    unsigned shift_;
    std::size_t mask_;
    std::vector<std::uint64_t> slots_;  // the tag above the bearer plus one; 0 when empty
    std::unique_ptr<std::array<std::uint64_t, 3>[]> words_;  // per user, once inserted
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
