#pragma once
// Names and the keys of lines, upper-cased as names are compared and packed into three words,
// so that comparing two is comparing words, and hashing one is a few multiplications.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace dw {

// Keys up to this many bytes are folded; a longer one (no name the locker accepts is that
// long) must be matched some other way.
inline constexpr std::size_t kFoldedBytes = 24;

struct FoldedKey {
    std::array<std::uint64_t, 3> words;  // the bytes upper-cased, then zeros
    std::uint32_t length;
    std::uint32_t id;  // what the key stands for, as its user chooses
};

// upper1252() of every byte, as a table.
using UpperTable = std::array<unsigned char, 256>;
const UpperTable& upperTable();

// Folding and hashing run once or twice for every name and line of a million-user check:
// they stay in this header so that the sweep's loops inline them.
namespace folding {

// upper1252() on eight bytes at once; plain ASCII, the common case, without a table.
inline std::uint64_t upperWord(std::uint64_t word, const UpperTable& upper) {
    constexpr std::uint64_t kHighBits = 0x8080'8080'8080'8080ull;
    if ((word & kHighBits) == 0) {
        const std::uint64_t fromA = word + 0x1F1F'1F1F'1F1F'1F1Full;  // high bit from 'a' up
        const std::uint64_t pastZ = word + 0x0505'0505'0505'0505ull;  // high bit from '{' up
        return word ^ ((fromA & ~pastZ & kHighBits) >> 2);            // 0x80 >> 2 == 0x20
    }
    std::array<unsigned char, 8> bytes{};
    std::memcpy(bytes.data(), &word, sizeof word);
    for (unsigned char& b : bytes) b = upper[b];
    std::memcpy(&word, bytes.data(), sizeof word);
    return word;
}

// Up to eight bytes as a word, the rest zero, without a call to a copy of unknown length.
// Keys of the same length are loaded alike, which is all that comparing them needs.
inline std::uint64_t loadWord(const char* at, std::size_t bytes) {
    std::uint64_t word = 0;
    if (bytes >= 8) {
        std::memcpy(&word, at, 8);
        return word;
    }
    std::size_t done = 0;
    if ((bytes & 4) != 0) {
        std::uint32_t part = 0;
        std::memcpy(&part, at, 4);
        word = part;
        done = 4;
    }
    if ((bytes & 2) != 0) {
        std::uint16_t part = 0;
        std::memcpy(&part, at + done, 2);
        word |= std::uint64_t{part} << (8 * done);
        done += 2;
    }
    if ((bytes & 1) != 0) word |= std::uint64_t{static_cast<unsigned char>(at[done])} << (8 * done);
    return word;
}

}  // namespace folding

// `text` must be at most kFoldedBytes long.
inline FoldedKey foldKey(std::string_view text, std::uint32_t id, const UpperTable& upper) {
    FoldedKey key{{}, static_cast<std::uint32_t>(text.size()), id};
    const std::size_t bytes = std::min(text.size(), kFoldedBytes);
    for (std::size_t w = 0; w < key.words.size() && 8 * w < bytes; ++w) {
        key.words[w] =
            folding::upperWord(folding::loadWord(text.data() + 8 * w, bytes - 8 * w), upper);
    }
    return key;
}

inline std::uint64_t hashOf(const FoldedKey& key) {
    std::uint64_t h = key.words[0] * 0x9E37'79B9'7F4A'7C15ull;
    h ^= std::rotl(key.words[1] * 0xC2B2'AE3D'27D4'EB4Full, 23);
    h ^= std::rotl(key.words[2] * 0x1656'67B1'9E37'79F9ull, 43);
    h ^= key.length;
    // The finalizer of MurmurHash3: every input bit reaches the top bits that pick the group.
    h ^= h >> 33;
    h *= 0xFF51'AFD7'ED55'8CCDull;
    h ^= h >> 33;
    h *= 0xC4CE'B9FE'1A85'EC53ull;
    return h ^ (h >> 33);
}

}  // namespace dw
