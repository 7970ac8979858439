/*
 * Answers the command line's questions about the system on POSIX: arguments as given, the
 * program's directory from /proc/self/exe, the collation locale from the environment, and whether
 * standard input and error are terminals.
 */
#include <unistd.h>

#include <cstdlib>

#include "platform/hiddeninput.h"
#include "platform/programenv.h"

namespace dw {

void prepareConsole() {}

std::vector<std::string> programArguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

std::filesystem::path programDirectory() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    // When the link cannot be read, the working directory is returned instead.
    return error ? std::filesystem::current_path() : program.parent_path();
}

// As the C library would choose it for collation.
std::string collationLocale() {
    for (const char* variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first variable that is set and not empty decides: LC_ALL empty and LANG
        // "de_DE.UTF-8" give "de_DE".
        if (value != nullptr && *value != '\0') return collationLocaleOf(value);
    }
    return {};
}

bool inputIsTerminal() {
    return ::isatty(STDIN_FILENO) == 1;
}

bool errorIsTerminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

std::optional<std::string> readSecret(std::string_view prompt) {
    return readLineWithoutEcho(STDIN_FILENO, STDERR_FILENO, prompt);
}

}  // namespace dw
