#include "userdb/foldedkey.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/text1252.h"

namespace dw {
namespace {

// upper1252() on eight bytes at once; plain ASCII, the common case, without a table.
std::uint64_t upperWord(std::uint64_t word, const UpperTable& upper) {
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
std::uint64_t loadWord(const char* at, std::size_t bytes) {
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

}  // namespace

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

FoldedKey foldKey(std::string_view text, std::uint32_t id, const UpperTable& upper) {
    FoldedKey key{{}, static_cast<std::uint32_t>(text.size()), id};
    const std::size_t bytes = std::min(text.size(), kFoldedBytes);
    for (std::size_t w = 0; w < key.words.size() && 8 * w < bytes; ++w) {
        key.words[w] = upperWord(loadWord(text.data() + 8 * w, bytes - 8 * w), upper);
    }
    return key;
}

std::uint64_t hashOf(const FoldedKey& key) {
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
