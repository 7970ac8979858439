#pragma once
// Journals as anyone who may write the data directory could write them: any lines after the
// header, sealed as changejournal.h describes the seal, so that a test shows what the program
// makes of the lines themselves and not merely that the seal does not fit.

#include <cstdint>
#include <string>
#include <string_view>

namespace dw::test {

inline constexpr std::string_view kJournalHeader = "doorwarden change journal 2\r\n";

// `body` (the header and lines, each with CR LF) and the seal that fits it.
inline std::string sealedJournal(std::string_view body) {
    std::uint64_t hash = 0xCBF29CE484222325u;  // FNV-1a, 64 bits
    for (const char c : body) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001B3u;
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string seal(16, '0');
    for (int i = 15; i >= 0; --i, hash >>= 4) seal[static_cast<std::size_t>(i)] = kHex[hash & 0xF];
    return std::string(body) + "sealed\t" + seal + "\r\n";
}

// The same after the header, with the line that says every step is written when `done`.
inline std::string sealedJournalOf(std::string_view lines, bool done = false) {
    return sealedJournal(std::string(kJournalHeader) + std::string(lines)) +
           (done ? "done\r\n" : "");
}

}  // namespace dw::test
