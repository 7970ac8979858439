#pragma once
// The rules on what an administrator types before it reaches the files: a user's name and
// password, the welcome message and the folder of a backup. The windows and the command line
// both ask here, so that one front end never accepts what the other refuses; each words the
// reason in its own way.

#include <optional>
#include <string>
#include <string_view>

namespace dw {

enum class Field {
    UserName,        // a line of usernams.ini and of the flag files, the start of a password line
    Password,        // only its code is stored
    WelcomeMessage,  // the one line of welcome.ini
};

enum class FieldRefusal {
    Blank,             // a name or a folder that is exactly empty (blanks alone are a name)
    TooLong,           // more characters than maxLength() of the field
    ControlCharacter,  // a line break, tab, ESC or another control; in a password only NUL
    Separator,         // a name holding "µ", which separates name and code in pfile.ini
    NotWindows1252,    // a character the files' code page cannot hold
};

// The most characters a welcome message may have.
inline constexpr std::size_t kMaxWelcomeLength = 80;

// The most characters each field may hold.
std::size_t maxLength(Field field);

// The refusal of `text1252` (Windows-1252 bytes) as a value of `field`, if any.
std::optional<FieldRefusal> refusalOf(Field field, std::string_view text1252);

// Text as the front ends hold it, UTF-8: the bytes to store, or why it cannot be stored.
struct CheckedField {
    std::string text1252;
    std::optional<FieldRefusal> refusal;
    bool ok() const { return !refusal; }
};
CheckedField checkField(Field field, std::string_view utf8);

// The folder a backup goes to or a restore comes from, as typed or picked. An empty name would
// stand for the working directory, so it is refused (Blank); any other name is accepted: the
// messages show characters Windows-1252 cannot hold as "?".
std::optional<FieldRefusal> backupFolderRefusal(std::string_view folder);

}  // namespace dw
