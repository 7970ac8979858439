// log show and log clear: a log printed as UTF-8, or cleared with its "Log cleared" line as
// the Logs dialog and Clear All Logs clear them.

#include <CLI/CLI.hpp>
#include <map>
#include <memory>

#include "cli/commands.h"
#include "logs/messages.h"
#include "platform/textfile.h"
#include "userdb/clearlogs.h"

namespace dw::cli {
namespace {

// at() on this map cannot throw: the IsMember checks admit only these keys, and "all" is handled
// before the lookup.
const std::map<std::string, LogFile> kLogNames = {
    {"admin", LogFile::Admin}, {"locker", LogFile::Locker}, {"error", LogFile::Error}};

int showLog(Context& context, const std::string& which) {
    const LogFile log = kLogNames.at(which);
    // Each line is printed through context.print as it is read; a false result is reported as a
    // read failure in which only reading was done.
    const bool opened = forEachLine(context.env.files, context.dir.resolve(relativePath(log)),
                                    [&context](const std::string& line) { context.print(line); });
    if (!opened) {
        context.complain(Status::failure(installFile(log), FileOperation::Read),
                         Consequence::OnlyRead);
        return kExitFileFailed;
    }
    return kExitSuccess;
}

int clearLog(Context& context, const std::string& which) {
    // "all" goes through ClearAllLogs rather than three separate clears.
    if (which == "all") {
        // All three or none: the failure names the log that failed.
        const Status status = ClearAllLogs(context.database, context.logs);
        if (status.ok()) return kExitSuccess;
        context.complain(status, changeFailureConsequence(status));
        return kExitFileFailed;
    }
    const LogFile log = kLogNames.at(which);
    // A single log is cleared through context.logs; a failure is reported as a write failure with
    // nothing changed.
    if (!context.logs.clear(log)) {
        context.complain(Status::failure(installFile(log), FileOperation::Write),
                         Consequence::NothingChanged);
        return kExitFileFailed;
    }
    return kExitSuccess;
}

}  // namespace

void addLogCommands(CLI::App& app, Commands& commands) {
    CLI::App* logCommand = app.add_subcommand("log", "Shows or clears an event log");
    // Exactly one of show or clear must follow "log".
    logCommand->require_subcommand(1);

    // Shared so the option binding and the callback use the same string after this function
    // returns.
    auto shown = std::make_shared<std::string>();
    CLI::App* show = addSubcommand(
        *logCommand, "show", "Prints a log",
        "Prints a log as UTF-8: admin (administration), locker (login events), error.");
    show->add_option("LOG", *shown, "admin, locker or error")
        ->required()
        ->check(CLI::IsMember({"admin", "locker", "error"}));
    // As with prefs, the second member tells whether the command changes the installation: show
    // only reads, clear writes.
    commands.push_back({show, always(false), [shown](Context& c) { return showLog(c, *shown); }});

    auto cleared = std::make_shared<std::string>();
    CLI::App* clear = addSubcommand(
        *logCommand, "clear", "Clears a log, or all three",
        "Replaces a log by its one \"Log cleared\" line; all clears the three logs with the "
        "same line, as Clear All Logs does.");
    clear->add_option("LOG", *cleared, "admin, locker, error or all")
        ->required()
        ->check(CLI::IsMember({"admin", "locker", "error", "all"}));
    commands.push_back(
        {clear, always(true), [cleared](Context& c) { return clearLog(c, *cleared); }});
}

}  // namespace dw::cli
