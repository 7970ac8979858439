/*
 * Turns the reasons for refusing a new user into message text. Every listed enum case returns from
 * inside the switch, so the text after it is reached only for a value outside those cases.
 */
#include "cli/newusertext.h"

#include "platform/text1252.h"

namespace dw::cli {

std::string refusalText(NewUserRefusal refusal) {
    switch (refusal) {
        case NewUserRefusal::BlankName:
            return "Can't create a blank user.";
        case NewUserRefusal::NameTooLong:
            // The limit is written into the text from kMaxUserNameLength, so the message follows
            // the constant.
            return "The name is longer than " + std::to_string(kMaxUserNameLength) + " characters.";
        case NewUserRefusal::NameHasControl:
            return "The name holds a control character.";
        case NewUserRefusal::NameHasSeparator:
            return "The name holds the character \xB5, which separates the name from the "
                   "password in the password file.";
        case NewUserRefusal::NameNotWindows1252:
            return std::string(kNameNotStorable);
        case NewUserRefusal::PasswordHasNul:
            return "The password holds a NUL character.";
        case NewUserRefusal::PasswordNotWindows1252:
            return std::string(kPasswordNotStorable);
        case NewUserRefusal::PasswordTooLong:
            return "The password is longer than " + std::to_string(kMaxPasswordLength) +
                   " characters.";
        case NewUserRefusal::AlreadyExists:
            return "That user already exists.  Please user another name.";
        case NewUserRefusal::RepeatedInBatch:
            return "The name is already on an earlier line.";
    }
    return "The user cannot be added.";
}

std::string rightsRefusalText(std::string_view letters) {
    // The letters are converted to Windows-1252 for the message; if that fails they are shown as
    // "?".
    return "The rights \"" + utf8To1252(letters).value_or("?") +
           "\" are not among the letters a, d, n, m and r.";
}

}  // namespace dw::cli
