// doorwarden: the command line of a Doorwarden installation, for scripts.

#include <unistd.h>

#include <iostream>

#include "cli/cli.h"
#include "platform/terminal.h"

namespace {

// The installation is the directory of the program file.
std::filesystem::path programDirectory() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : program.parent_path();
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
                             ::isatty(STDERR_FILENO) == 1};
    if (env.inIsTerminal) {
        env.setInputEcho = [](bool echo) { (void)dw::setTerminalEcho(STDIN_FILENO, echo); };
    }
    const std::vector<std::string> args(argv + 1, argv + argc);
    const int status = dw::cli::run(args, env);
    std::cout.flush();
    return status;
}
