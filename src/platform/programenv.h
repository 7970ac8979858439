#pragma once
// What the command line learns from the system it runs on: its arguments, its own directory,
// the language its list is ordered for, and whether it talks to a person.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dw {

// Makes the console take and show UTF-8 text, as the command line reads and prints it.
void prepareConsole();

// The arguments after the program's name, as UTF-8.
std::vector<std::string> programArguments(int argc, char** argv);

// The directory of the program file: the installation the command line works on.
std::filesystem::path programDirectory();

// The ICU locale name the user list is ordered for, "" for the common order.
std::string collationLocale();

// The ICU locale name of a POSIX locale setting: "de_DE.UTF-8@euro" gives "de_DE".
inline std::string collationLocaleOf(std::string_view posixLocale) {
    return std::string(posixLocale.substr(0, posixLocale.find_first_of(".@")));
}

bool inputIsTerminal();
bool errorIsTerminal();

// Asks for a secret on the terminal without showing what is typed; nullopt when there is no
// terminal to ask on.
std::optional<std::string> readSecret(std::string_view prompt);

}  // namespace dw
