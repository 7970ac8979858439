#include "userdb/fieldrules.h"

#include <algorithm>

#include "platform/text1252.h"
#include "userdb/adduser.h"
#include "userdb/checkdatabase.h"
#include "userdb/userfiles.h"

namespace dw {
namespace {

// C0, DEL and C1, the five bytes the code page leaves undefined (read as C1) included.
bool isControl(char byte) {
    const char32_t c = unicodeOf1252(byte);
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

bool holdsControl(Field field, std::string_view text) {
    if (field == Field::Password) {
        // The code is a sum, so a NUL would add nothing: "p\0w" would be "pw" under another name.
        return text.find('\0') != std::string_view::npos;
    }
    return std::any_of(text.begin(), text.end(), isControl);
}

// The same rule on UTF-8: C0 and DEL are single bytes, C1 is 0xC2 followed by 0x80-0x9F.
bool holdsControlUtf8(Field field, std::string_view utf8) {
    if (field == Field::Password) return utf8.find('\0') != std::string_view::npos;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x20 || b == 0x7F) return true;
        if (b == 0xC2 && i + 1 < utf8.size()) {
            const auto next = static_cast<unsigned char>(utf8[i + 1]);
            if (next >= 0x80 && next <= 0x9F) return true;
        }
    }
    return false;
}

}  // namespace

std::size_t maxLength(Field field) {
    switch (field) {
        case Field::UserName:
            return kMaxUserNameLength;
        case Field::Password:
            return kMaxPasswordLength;
        case Field::WelcomeMessage:
            break;
    }
    return kMaxWelcomeLength;
}

std::optional<FieldRefusal> refusalOf(Field field, std::string_view text) {
    if (field == Field::UserName && text.empty()) return FieldRefusal::Blank;
    if (holdsControl(field, text)) return FieldRefusal::ControlCharacter;
    if (field == Field::UserName && text.find(kPasswordSeparator) != std::string_view::npos) {
        return FieldRefusal::Separator;
    }
    // One byte is one character in Windows-1252.
    if (text.size() > maxLength(field)) return FieldRefusal::TooLong;
    return std::nullopt;
}

CheckedField checkField(Field field, std::string_view utf8) {
    // A control character is named as such even where the code page has no byte for it (C1).
    if (holdsControlUtf8(field, utf8)) return {{}, FieldRefusal::ControlCharacter};
    std::optional<std::string> text = utf8To1252(utf8);
    if (!text) return {{}, FieldRefusal::NotWindows1252};
    std::optional<FieldRefusal> refusal = refusalOf(field, *text);
    return {std::move(*text), refusal};
}

std::optional<FieldRefusal> backupFolderRefusal(std::string_view folder) {
    if (folder.empty()) return FieldRefusal::Blank;
    return std::nullopt;
}

}  // namespace dw
