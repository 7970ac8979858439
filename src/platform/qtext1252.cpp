#include "platform/qtext1252.h"

#include <array>

namespace dw {
namespace {

// Windows-1252 differs from Latin-1 only in 0x80-0x9F. The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1 controls of the same value, so that
// every byte survives a trip through QString and back.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

char16_t unicodeOf(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80u];
    return byte;
}

std::optional<char> byteOf(char16_t unit) {
    const bool sameAsLatin1 = unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF);
    if (sameAsLatin1) return static_cast<char>(static_cast<unsigned char>(unit));
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == unit)
            return static_cast<char>(static_cast<unsigned char>(0x80 + i));
    }
    return std::nullopt;  // surrogate halves land here too: no character beyond U+FFFF fits
}

}  // namespace

QString fromCp1252(std::string_view bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (char byte : bytes) text.append(QChar(unicodeOf(static_cast<unsigned char>(byte))));
    return text;
}

std::optional<std::string> toCp1252(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (QChar unit : text) {
        const std::optional<char> byte = byteOf(unit.unicode());
        if (!byte) return std::nullopt;
        bytes.push_back(*byte);
    }
    return bytes;
}

std::string toCp1252Lossy(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text.at(i);
        // A character beyond U+FFFF is one "?", not one per surrogate half.
        if (unit.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ++i;
        bytes.push_back(byteOf(unit.unicode()).value_or('?'));
    }
    return bytes;
}

}  // namespace dw
