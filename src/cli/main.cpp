// doorwarden: the command line of a Doorwarden installation, for scripts.

#include <unistd.h>

#include <cstdlib>
#include <iostream>

#include "cli/cli.h"
#include "platform/hiddeninput.h"
#include "userdb/listorder.h"

namespace {

// The installation is the directory of the program file.
std::filesystem::path programDirectory() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : program.parent_path();
}

// The locale the user list is ordered for, as the C library would choose it for collation.
std::string collationLocale() {
    for (const char* variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return dw::collationLocaleOf(value);
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    dw::RealFileSystem files;
    dw::SystemClock clock;
    dw::cli::Environment env{std::cin,
                             std::cout,
                             std::cerr,
                             files,
                             clock,
                             dw::cli::lockOfInstallation,
                             programDirectory(),
                             ::isatty(STDIN_FILENO) == 1,
                             ::isatty(STDERR_FILENO) == 1,
                             [](std::string_view prompt) {
                                 return dw::readLineWithoutEcho(STDIN_FILENO, STDERR_FILENO,
                                                                prompt);
                             },
                             collationLocale(),
                             dw::cli::holderOfInstallationLock};
    const std::vector<std::string> args(argv + 1, argv + argc);
    const int status = dw::cli::run(args, env);
    std::cout.flush();
    return status;
}
