/*
 * Tests the single-byte code-page helpers: upper1252 and lower1252 on one byte and on whole text,
 * and the conversions between those bytes and UTF-8. The case tables fix chosen mappings. The
 * loops over all 256 byte values check that no other byte changes under upper1252, that lower1252
 * undoes every change, and that every byte survives a trip to UTF-8 and back.
 */
#include "platform/text1252.h"

#include <gtest/gtest.h>

namespace dw {
namespace {

TEST(Upper1252Test, MapsEachByteAsTheCodePageDoes) {
    struct Case {
        unsigned char in;
        unsigned char out;
    };
    // Besides letters that change, the table lists neighbours of the changing ranges that must
    // stay, such as '@', '[', '`' and '{' around the ASCII letters.
    const Case cases[] = {
        {'a', 'A'},   {'z', 'Z'},   {'A', 'A'},   {'0', '0'},   {'@', '@'},   {'[', '['},
        {'`', '`'},   {'{', '{'},   {0xE0, 0xC0}, {0xE9, 0xC9}, {0xFE, 0xDE}, {0xF7, 0xF7},
        {0xF6, 0xD6}, {0xF8, 0xD8}, {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9E, 0x8E}, {0xFF, 0x9F},
        {0xB5, 0xB5}, {0xDF, 0xDF}, {0xC0, 0xC0}, {0xD7, 0xD7}, {0x8A, 0x8A}, {0x00, 0x00},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<unsigned char>(upper1252(static_cast<char>(c.in))), c.out)
            << "byte 0x" << std::hex << int{c.in};
    }
}

TEST(Upper1252Test, NoOtherByteChanges) {
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        const bool lowerAscii = byte >= 'a' && byte <= 'z';
        const bool lowerLatin = byte >= 0xE0 && byte <= 0xFE && byte != 0xF7;
        const bool special = byte == 0x9A || byte == 0x9C || byte == 0x9E || byte == 0xFF;
        // The skipped bytes are exactly those the case table expects to change; every other byte,
        // high ones included, must come back as it was.
        if (lowerAscii || lowerLatin || special) continue;
        EXPECT_EQ(upper1252(static_cast<char>(byte)), static_cast<char>(byte)) << b;
    }
}

TEST(Upper1252Test, UpperCasesWholeText) {
    // The literal is split after \xB5 so that the 5 stays a separate character and does not join
    // the escape.
    EXPECT_EQ(upper1252(std::string_view("bob\xB5"
                                         "5880 \xE9t\xE9")),
              "BOB\xB5"
              "5880 \xC9T\xC9");
    EXPECT_EQ(upper1252(std::string_view("")), "");
}

TEST(Lower1252Test, InvertsUpperForLetters) {
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        const char upper = upper1252(byte);
        // Only changed bytes are checked. For example, upper1252('A') is 'A', while lower1252('A')
        // must be 'a', so an unchanged byte need not come back from lower1252.
        if (upper != byte) {
            EXPECT_EQ(lower1252(upper), byte) << b;
        }
    }
}

}  // namespace
}  // namespace dw

namespace dw {
namespace {

TEST(Utf8Test, EveryByteGoesToUtf8AndBack) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    // All 256 bytes, including those with no defined character, must round-trip, so utf8From1252
    // gives each of them a form that utf8To1252 accepts.
    const std::string utf8 = utf8From1252(all);
    EXPECT_EQ(utf8To1252(utf8), all);
}

TEST(Utf8Test, ConvertsTheCodePageCharactersAndRefusesOthers) {
    struct Case {
        std::string utf8;
        std::optional<std::string> bytes;
    };
    const Case cases[] = {
        {"abc", "abc"},
        {"\xC3\x89mile", "\xC9mile"},        // É, as in Latin-1
        {"\xE2\x82\xAC", "\x80"},            // €, one of the 0x80-0x9F characters
        {"\xC2\xB5", "\xB5"},                // µ, the password separator
        {"\xC2\x81", "\x81"},                // an undefined byte's stand-in
        {"\xE5\x90\x8D", std::nullopt},      // a character the code page lacks
        {"\xF0\x9F\x98\x80", std::nullopt},  // beyond the basic plane
        {"\xC3", std::nullopt},              // cut short
        {"\xC0\xAF", std::nullopt},          // overlong "/"
        {"\xED\xA0\x80", std::nullopt},      // a surrogate half
        {"\x80", std::nullopt},              // a continuation byte alone
    };
    // utf8To1252 gives nullopt both for malformed UTF-8 and for a well-formed character the code
    // page lacks.
    for (const Case& c : cases) EXPECT_EQ(utf8To1252(c.utf8), c.bytes) << c.utf8;
    EXPECT_EQ(utf8From1252("\x80\xC9\xB5"), "\xE2\x82\xAC\xC3\x89\xC2\xB5");
}

}  // namespace
}  // namespace dw
