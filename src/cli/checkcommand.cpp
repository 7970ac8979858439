// check: the Check Database passes through the data-side engine, one finding a line.

#include <CLI/CLI.hpp>
#include <istream>
#include <memory>
#include <ostream>

#include "cli/commands.h"
#include "platform/text1252.h"
#include "userdb/checkdatabase.h"

namespace dw::cli {
namespace {

constexpr const char* kCheckHelp =
    "Runs the Check Database passes: administrators, users, a password entry for every user, "
    "name lengths. Prints each finding on one line, as \"Title: message\". Without options no "
    "user is deleted (every question is answered No); --fix deletes each user the dialog would "
    "delete on Yes; --interactive asks Yes, No or Cancel for each one on the terminal. Exit "
    "status 0 when nothing is found, 1 when findings are left (or the run was cancelled), 2 "
    "when a file could not be read.";

struct CheckOptions {
    bool fix = false;
    bool interactive = false;
};

// Asks on the terminal until the answer is one of the three; the end of input is a Cancel.
Answer askOnTerminal(Context& context) {
    std::string reply;
    while (true) {
        context.env.err << "Delete the user? [y]es, [n]o, [c]ancel: " << std::flush;
        if (!std::getline(context.env.in, reply)) return Answer::Cancel;
        if (!reply.empty() && reply.back() == '\r') reply.pop_back();
        if (reply == "y" || reply == "yes") return Answer::Yes;
        if (reply == "n" || reply == "no") return Answer::No;
        if (reply == "c" || reply == "cancel") return Answer::Cancel;
    }
}

int runCheck(Context& context, const CheckOptions& options) {
    std::size_t findingsLeft = 0;
    CheckCallbacks callbacks;
    callbacks.report = [&](const Finding& finding) {
        context.print(std::string(findingTitle(finding.kind)) + ": " + findingText(finding));
        Answer answer = Answer::No;
        if (isQuestion(finding.kind)) {
            if (options.interactive) {
                answer = askOnTerminal(context);
            } else if (options.fix) {
                answer = Answer::Yes;
            }
        }
        if (answer != Answer::Yes) ++findingsLeft;
        return answer;
    };
    const CheckResult result = CheckDatabase(context.database, context.logs, callbacks);
    if (result.unloggedDeletion) context.complain(logFailureText(context.dir));
    switch (result.outcome) {
        case CheckOutcome::Finished:
            context.print(kCheckFinishedText);
            return findingsLeft == 0 ? kExitSuccess : kExitFindings;
        case CheckOutcome::NoUsers:
        case CheckOutcome::Cancelled:
            return kExitFindings;
        case CheckOutcome::Failed:
            break;
    }
    if (result.status.operation() == FileOperation::Read) {
        context.complain(result.status, Consequence::NothingChanged);
        return kExitFileFailed;
    }
    context.complain(result.status, Consequence::DeletionStopped);
    return kExitFileFailed;
}

}  // namespace

void addCheckCommand(CLI::App& app, Commands& commands) {
    auto options = std::make_shared<CheckOptions>();
    CLI::App* check = addSubcommand(app, "check", "Checks the user database", kCheckHelp);
    CLI::Option* fix = check->add_flag("--fix", options->fix, "Deletes every user found");
    check->add_flag("--interactive", options->interactive, "Asks for each user found")
        ->excludes(fix);
    commands.push_back({check, [options] { return options->fix || options->interactive; },
                        [options](Context& c) { return runCheck(c, *options); }});
}

}  // namespace dw::cli
