#pragma once
// The commands of the command line, each one registered on the parser with its options and
// run once the parser has chosen it.

#include <functional>
#include <vector>

#include "cli/context.h"

namespace CLI {
class App;
}

namespace dw::cli {

struct Command {
    CLI::App* parsed;  // the subcommand on the parser
    // Commands that change files take the installation lock; readers do not, so that they
    // work while the administration program is open.
    bool changesFiles;
    std::function<int(Context&)> run;
};

using Commands = std::vector<Command>;

void addUserCommands(CLI::App& app, Commands& commands);   // list, add, delete
void addImportCommand(CLI::App& app, Commands& commands);  // import
void addLogCommands(CLI::App& app, Commands& commands);    // log show, log clear

}  // namespace dw::cli
