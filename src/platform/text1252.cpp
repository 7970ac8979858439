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
    if (b >= 'a' && b <= 'z') return fromByte(b - 0x20);
    // à-þ map onto À-Þ; ÷ (0xF7) has no capital (× sits at 0xD7).
    if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return fromByte(b - 0x20);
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
