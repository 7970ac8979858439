#pragma once
// The commands of the command line, each one registered on the parser with its options and
// run once the parser has chosen it.

#include <functional>
#include <string>
#include <vector>

#include "cli/context.h"

namespace CLI {
class App;
}

namespace dw::cli {

struct Command {
    CLI::App* parsed;  // the subcommand on the parser
    // Commands that change files take the installation lock; readers do not, so that they
    // work while the administration program is open. Asked once the options are parsed.
    std::function<bool()> changesFiles;
    std::function<int(Context&)> run;
};

using Commands = std::vector<Command>;

void addUserCommands(CLI::App& app, Commands& commands);    // list, add, delete
void addChangeCommands(CLI::App& app, Commands& commands);  // passwd, modify
void addImportCommand(CLI::App& app, Commands& commands);   // import
void addLogCommands(CLI::App& app, Commands& commands);     // log show, log clear
void addPrefsCommand(CLI::App& app, Commands& commands);    // prefs
void addCheckCommand(CLI::App& app, Commands& commands);    // check
void addBackupCommands(CLI::App& app, Commands& commands);  // backup, restore

// A command of `parent`: `summary` in the list of commands, `details` in its own --help.
CLI::App* addSubcommand(CLI::App& parent, const std::string& name, const std::string& summary,
                        const std::string& details);

// For commands that always or never change files.
inline std::function<bool()> always(bool changes) {
    return [changes] { return changes; };
}

}  // namespace dw::cli
