/*
 * Maps Windows-1252 bytes to upper or lower case and converts text between Windows-1252 and UTF-8
 * through Unicode code points. Case mapping works byte by byte: a fixed offset of 0x20 covers most
 * letters, and a short switch covers the letters whose other case lies in 0x80-0x9F. Conversion in
 * both directions goes through the same 32-entry table for 0x80-0x9F. Every other byte equals its
 * code point. utf8To1252 fails on the first character it cannot convert, while utf8To1252Lossy
 * puts "?" in its place and goes on.
 */
#include "platform/text1252.h"

namespace dw {
namespace {

unsigned char toByte(char c) {
    return static_cast<unsigned char>(c);
}
char fromByte(unsigned value) {
    return static_cast<char>(static_cast<unsigned char>(value));
}

}  // namespace

char upper1252(char byte) {
    const unsigned b = toByte(byte);
    // ASCII letters differ from their capitals by 0x20, so 'a' (0x61) becomes 'A' (0x41).
    if (b >= 'a' && b <= 'z') return fromByte(b - 0x20);
    // à-þ map onto À-Þ; ÷ (0xF7) has no capital (× sits at 0xD7).
    if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return fromByte(b - 0x20);
    // These letters pair with capitals in 0x80-0x9F, not at a fixed offset, so each pair is
    // listed.
    switch (b) {
        case 0x9A:
            return fromByte(0x8A);  // š -> Š
        case 0x9C:
            return fromByte(0x8C);  // œ -> Œ
        case 0x9E:
            return fromByte(0x8E);  // ž -> Ž
        case 0xFF:
            return fromByte(0x9F);  // ÿ -> Ÿ
        default:
            return byte;  // µ and ß have no capital in this code page
    }
}

std::string upper1252(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = upper1252(c);
    return result;
}

char lower1252(char byte) {
    const unsigned b = toByte(byte);
    if (b >= 'A' && b <= 'Z') return fromByte(b + 0x20);
    // 0xDF is outside the range and stays as it is, because it has no capital to come from; for
    // example, 0xC9 becomes 0xE9.
    if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return fromByte(b + 0x20);
    switch (b) {
        case 0x8A:
            return fromByte(0x9A);
        case 0x8C:
            return fromByte(0x9C);
        case 0x8E:
            return fromByte(0x9E);
        case 0x9F:
            return fromByte(0xFF);
        default:
            return byte;
    }
}

std::string lower1252(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = lower1252(c);
    return result;
}

}  // namespace dw

namespace dw {
namespace {

// Windows-1252 differs from Latin-1 only in 0x80-0x9F.
constexpr char32_t kHighCharacters[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

void appendUtf8(std::string& out, char32_t c) {
    const auto unit = [](char32_t value) { return static_cast<char>(value); };
    if (c < 0x80) {
        out.push_back(unit(c));
    } else if (c < 0x800) {
        // Two-byte form: 0xE9 gives 0xC0|(0xE9>>6)=0xC3 and 0x80|(0xE9&0x3F)=0xA9.
        out.push_back(unit(0xC0 | (c >> 6)));
        out.push_back(unit(0x80 | (c & 0x3F)));
    } else {  // every character of the code page lies in the basic plane
        out.push_back(unit(0xE0 | (c >> 12)));
        out.push_back(unit(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(unit(0x80 | (c & 0x3F)));
    }
}

// Decodes one character at `pos` and moves past it; nullopt for a malformed, overlong or
// surrogate sequence.
std::optional<char32_t> decodeUtf8(std::string_view text, std::size_t& pos) {
    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // The caller must keep `pos` below text.size(); the loops in utf8To1252 and utf8To1252Lossy
    // do.
    const unsigned char lead = byteAt(pos);
    std::size_t length = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        // For C3 A9, length is 2 and c starts at 0x03; the loop makes it (0x03<<6)|0x29 = 0xE9,
        // which is not below the minimum 0x80.
        length = 2, c = lead & 0x1Fu, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, c = lead & 0x0Fu, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, c = lead & 0x07u, minimum = 0x10000;
    } else {
        return std::nullopt;
    }
    // A sequence cut off by the end of the text is refused before any continuation byte is read.
    if (pos + length > text.size()) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byteAt(pos + i);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (next & 0x3Fu);
    }
    // The minimum refuses overlong forms: C0 80 decodes to 0, which is below 0x80.
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    // `pos` moves only on success, so a caller that goes on after a failure must step past the
    // byte itself.
    pos += length;
    return c;
}

}  // namespace

char32_t unicodeOf1252(char byte) {
    const unsigned b = toByte(byte);
    // Only 0x80-0x9F need the table, indexed from 0: byte 0x8A reads entry 10.
    if (b >= 0x80 && b <= 0x9F) return kHighCharacters[b - 0x80];
    return b;
}

std::optional<char> byteOf1252(char32_t character) {
    // These ranges are their own code points in both Latin-1 and Windows-1252.
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) {
        return fromByte(static_cast<unsigned>(character));
    }
    // Any other character, a C1 control included, maps back only if the table lists it, found by a
    // linear search of 32 entries.
    for (unsigned i = 0; i < 32; ++i) {
        if (kHighCharacters[i] == character) return fromByte(0x80 + i);
    }
    return std::nullopt;
}

std::string utf8From1252(std::string_view bytes) {
    std::string out;
    // Each byte gives at least one UTF-8 byte, so the input size is a lower bound.
    out.reserve(bytes.size());
    for (char byte : bytes) appendUtf8(out, unicodeOf1252(byte));
    return out;
}

std::optional<std::string> utf8To1252(std::string_view utf8) {
    std::string out;
    // Each character takes at least one UTF-8 byte and gives exactly one byte, so the output never
    // outgrows the input.
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const std::optional<char32_t> character = decodeUtf8(utf8, pos);
        // The bytes built so far are dropped: a caller gets the whole text or nothing.
        if (!character) return std::nullopt;
        const std::optional<char> byte = byteOf1252(*character);
        if (!byte) return std::nullopt;
        out.push_back(*byte);
    }
    return out;
}

std::string utf8To1252Lossy(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const std::optional<char32_t> character = decodeUtf8(utf8, pos);
        if (!character) ++pos;  // one "?" for each byte that starts no character
        // A well-formed character the code page lacks also becomes a single "?".
        out.push_back(character ? byteOf1252(*character).value_or('?') : '?');
    }
    return out;
}

}  // namespace dw
