#include "ui/platform/qtext1252.h"

#include "platform/text1252.h"

namespace dw {
namespace {

char16_t unicodeOf(unsigned char byte) {
    // Every character of the code page lies in the basic plane: one UTF-16 unit.
    return static_cast<char16_t>(unicodeOf1252(static_cast<char>(byte)));
}

std::optional<char> byteOf(char16_t unit) {
    return byteOf1252(unit);  // surrogate halves have no byte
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
