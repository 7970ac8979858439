// doorwarden: the command line of a Doorwarden installation, for scripts.

#include <iostream>

#include "cli/cli.h"
#include "platform/programenv.h"

int main(int argc, char** argv) {
    // Unsyncing makes stream output faster, but printf-style output must not then be mixed with
    // these streams.
    std::ios::sync_with_stdio(false);
    dw::prepareConsole();
    dw::RealFileSystem files;
    dw::SystemClock clock;
    // Collects the standard streams, the file system, the clock and the platform functions into
    // the one value that run is given.
    dw::cli::Environment env{std::cin,
                             std::cout,
                             std::cerr,
                             files,
                             clock,
                             dw::cli::lockOfInstallation,
                             dw::programDirectory(),
                             dw::inputIsTerminal(),
                             dw::errorIsTerminal(),
                             dw::readSecret,
                             dw::collationLocale(),
                             dw::cli::holderOfInstallationLock};
    // The arguments come through programArguments rather than straight from argv.
    const std::vector<std::string> args = dw::programArguments(argc, argv);
    const int status = dw::cli::run(args, env);
    // Output is flushed explicitly before the status is returned.
    std::cout.flush();
    return status;
}
