// check: the Check Database passes through the data-side engine, one finding a line.

#include <CLI/CLI.hpp>
#include <istream>
#include <memory>
#include <ostream>

#include "cli/commands.h"
#include "cli/json.h"
#include "platform/text1252.h"
#include "userdb/checkdatabase.h"

namespace dw::cli {
namespace {

constexpr const char* kCheckHelp =
    "Runs the Check Database passes: administrators, users, a password entry for every user, "
    "name lengths, then entries in aprefs.ini, disable.ini, cpass.ini, mcpass.ini, repair.ini "
    "and pfile.ini of names that are not users. Prints each finding on one line, as \"Title: "
    "finding\". Without options nothing is changed; --fix deletes each user the dialog would "
    "delete on Yes and removes every entry of a name that is not a user, as one change; "
    "--interactive asks Yes, No or Cancel for each one on the terminal. -q prints nothing; "
    "--json prints every finding as one JSON object. Exit status 0 when nothing is found, 1 "
    "when findings are left (or the run was cancelled), 2 when a file could not be read or "
    "written.";

enum class Output { Lines, Quiet, Json };

struct CheckOptions {
    bool fix = false;
    bool interactive = false;
    bool quiet = false;
    bool json = false;
    // The output mode comes from the flags: -q gives Quiet, else --json gives Json, else Lines;
    // for example, --fix --json gives Json.
    Output output() const { return quiet ? Output::Quiet : json ? Output::Json : Output::Lines; }
};

// Asks on the terminal until the answer is one of the three; the end of input is a Cancel.
Answer askOnTerminal(Context& context) {
    std::string reply;
    while (true) {
        // The prompt goes to standard error so that standard output keeps only findings. Any other
        // reply, such as "Y" or an empty line, asks again, because the comparison is exact.
        context.env.err << "[y]es, [n]o, [c]ancel: " << std::flush;
        if (!std::getline(context.env.in, reply)) return Answer::Cancel;
        // A trailing carriage return is dropped, so a reply typed with a Windows line end, "y\r",
        // still counts as yes.
        if (!reply.empty() && reply.back() == '\r') reply.pop_back();
        if (reply == "y" || reply == "yes") return Answer::Yes;
        if (reply == "n" || reply == "no") return Answer::No;
        if (reply == "c" || reply == "cancel") return Answer::Cancel;
    }
}

// Gives the kind names the JSON output uses; an orphan entry is named entry-without-user.
const char* kindName(FindingKind kind) {
    switch (kind) {
        case FindingKind::NoAdministrators:
            return "no-administrators";
        case FindingKind::NoUsers:
            return "no-users";
        case FindingKind::NoPasswordEntry:
            return "no-password-entry";
        case FindingKind::NameTooLong:
            return "name-too-long";
        case FindingKind::OrphanEntry:
            return "entry-without-user";
    }
    // Reached only for a value outside the enumeration, and then gives an empty kind.
    return "";
}

// Texts are Windows-1252 and are converted to UTF-8 before jsonString quotes them. Only findings
// that are questions get name and fixed, and only an orphan entry adds file, e.g.
// {"kind":"entry-without-user",...,"name":...,"file":...,"fixed":false}.
std::string jsonFinding(const Finding& finding, const std::string& fileShown, bool fixed) {
    std::string object = "{\"kind\":\"" + std::string(kindName(finding.kind)) + "\"";
    object += ",\"title\":" + jsonString(utf8From1252(findingTitle(finding.kind)));
    object += ",\"message\":" + jsonString(utf8From1252(findingStatement(finding, fileShown)));
    if (isQuestion(finding.kind)) {
        object += ",\"name\":" + jsonString(utf8From1252(finding.name));
        if (finding.kind == FindingKind::OrphanEntry) {
            object += ",\"file\":" + jsonString(utf8From1252(fileShown));
        }
        object += std::string(",\"fixed\":") + jsonBool(fixed);
    }
    return object + "}";
}

const char* outcomeName(CheckOutcome outcome) {
    switch (outcome) {
        case CheckOutcome::Finished:
            return "finished";
        case CheckOutcome::NoUsers:
            return "no-users";
        case CheckOutcome::Cancelled:
            return "cancelled";
        case CheckOutcome::Failed:
            return "failed";
    }
    return "";
}

// One run: the findings as they come, the answers from the options.
class CheckReport {
  public:
    // Holds references to the context and options, so it is used only inside runCheck, where both
    // outlast it.
    CheckReport(Context& context, const CheckOptions& options)
        : context_(context), options_(options) {}

    // Called by the engine for each finding; the answer returned tells the engine whether to
    // delete or remove. The default No leaves the data as it is.
    Answer onFinding(const Finding& finding) {
        // Files are named by their real paths on a terminal.
        const std::string fileShown = context_.dir.display(relativePath(finding.file));
        const std::string title = std::string(findingTitle(finding.kind)) + ": ";
        Answer answer = Answer::No;
        // Questions asked interactively use findingText, the question wording. The flags exclude
        // --json and -q with --interactive, so findings that are not questions fall to the else
        // branch and print as statements.
        if (options_.interactive && isQuestion(finding.kind)) {
            context_.print(title + findingText(finding, fileShown));
            answer = askOnTerminal(context_);
        } else {
            // With --fix every question is answered Yes, even under -q or --json, which print
            // nothing here.
            if (options_.fix && isQuestion(finding.kind)) answer = Answer::Yes;
            if (options_.output() == Output::Lines) {
                context_.print(title + findingStatement(finding, fileShown));
            }
        }
        // Each finding not answered Yes counts as left, including findings that are not questions
        // and any answered No or Cancel; for example, three findings with one fixed leave 2.
        if (answer != Answer::Yes) ++findingsLeft_;
        if (options_.output() == Output::Json)
            json_.push_back(jsonFinding(finding, fileShown, answer == Answer::Yes));
        return answer;
    }

    // Prints the collected objects as one document after the engine returns, with the outcome, so
    // even a cancelled or failed run gives a complete document.
    void printJson(CheckOutcome outcome) const {
        std::string document = "{\"findings\":[";
        for (std::size_t i = 0; i < json_.size(); ++i) document += (i ? "," : "") + json_[i];
        document += "],\"outcome\":\"" + std::string(outcomeName(outcome)) + "\"}";
        context_.env.out << document << '\n';
    }

    std::size_t findingsLeft() const { return findingsLeft_; }

  private:
    Context& context_;
    const CheckOptions& options_;
    std::size_t findingsLeft_ = 0;
    std::vector<std::string> json_;
};

int runCheck(Context& context, const CheckOptions& options) {
    CheckReport report(context, options);
    CheckCallbacks callbacks;
    // The lambda holds report by reference, which holds because CheckDatabase returns before
    // report goes out of scope.
    callbacks.report = [&report](const Finding& finding) { return report.onFinding(finding); };
    const CheckResult result = CheckDatabase(context.database, context.logs, callbacks);
    // A deletion that was made but not logged is told, whatever the outcome.
    if (result.unloggedDeletion)
        context.complain(logFailureText(context.dir, FileNaming::RealPath));
    // The JSON is printed before the exit status is chosen and before any failure complaint on
    // standard error.
    if (options.output() == Output::Json) report.printJson(result.outcome);
    switch (result.outcome) {
        case CheckOutcome::Finished:
            if (options.output() == Output::Lines) context.print(kCheckFinishedText);
            // Finished gives 0 only when every finding was fixed, and 1 otherwise.
            return report.findingsLeft() == 0 ? kExitSuccess : kExitFindings;
        case CheckOutcome::NoUsers:
        case CheckOutcome::Cancelled:
            return kExitFindings;
        case CheckOutcome::Failed:
            break;
    }
    // The wording depends on whether anything was already done: a failure after one user was
    // deleted is worded DeletionStopped, and one before any deletion NothingChanged.
    const bool nothingDone = result.deletedUsers == 0 && result.removedEntries == 0;
    context.complain(result.status,
                     nothingDone ? Consequence::NothingChanged : Consequence::DeletionStopped);
    return kExitFileFailed;
}

}  // namespace

// --interactive excludes --fix, -q excludes --interactive, and --json excludes both -q and
// --interactive, so --fix can go with -q or --json, while an interactive run prints plain lines.
void addCheckCommand(CLI::App& app, Commands& commands) {
    auto options = std::make_shared<CheckOptions>();
    CLI::App* check = addSubcommand(app, "check", "Checks the user database", kCheckHelp);
    CLI::Option* fix = check->add_flag("--fix", options->fix, "Deletes and removes what is found");
    CLI::Option* interactive =
        check->add_flag("--interactive", options->interactive, "Asks for each finding")
            ->excludes(fix);
    CLI::Option* quiet =
        check->add_flag("-q,--quiet", options->quiet, "Prints nothing; only the exit status tells")
            ->excludes(interactive);
    check->add_flag("--json", options->json, "Prints the findings as JSON")
        ->excludes(interactive)
        ->excludes(quiet);
    // changesFiles is asked after parsing: only --fix or --interactive makes check a change that
    // takes the installation lock, and a plain check runs as a reader even while the
    // administration program is open.
    commands.push_back({check, [options] { return options->fix || options->interactive; },
                        [options](Context& c) { return runCheck(c, *options); }});
}

}  // namespace dw::cli
