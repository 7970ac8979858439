// import: many users from a file as one change, none of them unless every line is accepted.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <unordered_map>

#include "cli/commands.h"
#include "cli/importfile.h"
#include "cli/newusertext.h"
#include "platform/text1252.h"
#include "platform/utf8path.h"
#include "userdb/addusers.h"

namespace dw::cli {
namespace {

// The help printed for the command; its promises (every line checked before anything is added,
// each refusal reported with its line number, the byte-order mark and the header skipped) are kept
// by importUsers and readImportFile, so a change to either should be matched here.
constexpr const char* kImportHelp =
    "Adds many users from FILE (- for standard input) as one change: the files end as adding "
    "them one by one with the New User dialog's \"Next\" would leave them. Every line is checked "
    "first; if any line is refused, each refusal is reported with its line number and no user "
    "is added.\n"
    "A line is name,password[,rights] in CSV (UTF-8, or Windows-1252 with --encoding "
    "windows-1252; a field in double quotes may hold the separator, \"\" stands for a quote; "
    "blanks are kept). --separator ';' reads a file a spreadsheet saved with semicolons. A "
    "UTF-8 byte-order mark, a first line name,password[,rights] (in any case) and exactly "
    "empty lines are skipped. FILE may be any readable file, a pipe or /dev/stdin. The rights are "
    "letters in any order: a administrator, d may not log in, n may not change the password, "
    "m must change the password, r repair account; without letters the user may log in and "
    "change the password.";

// The refusals of the checks against the database, worded with their line numbers.
std::vector<LineProblem> databaseRefusals(const std::vector<ImportedUser>& imported,
                                          const std::vector<BatchRefusal>& refusals) {
    std::unordered_map<std::string, std::size_t> firstLine;  // upper-cased name -> line
    for (const ImportedUser& entry : imported) {
        firstLine.emplace(upper1252(entry.user.name), entry.lineNumber);
    }
    std::vector<LineProblem> problems;
    for (const BatchRefusal& refusal : refusals) {
        // refusal.index counts into the users vector handed to the check, which importUsers builds
        // from file.users in the same order, so it also indexes imported.
        const ImportedUser& entry = imported[refusal.index];
        std::string text = refusalText(refusal.reason);
        // A repeated name gets a text naming its earlier line instead of the generic one; at()
        // finds the key because every imported name was inserted above under the same upper1252
        // form.
        if (refusal.reason == NewUserRefusal::RepeatedInBatch) {
            text = "The name is already on line " +
                   std::to_string(firstLine.at(upper1252(entry.user.name))) + ".";
        }
        problems.push_back({entry.lineNumber, std::move(text)});
    }
    return problems;
}

void reportProblems(const Context& context, std::vector<LineProblem> problems) {
    // Merges the file's own problems with the database refusals into file order; the stable sort
    // keeps problems of one line in the order they were appended.
    std::stable_sort(
        problems.begin(), problems.end(),
        [](const LineProblem& a, const LineProblem& b) { return a.lineNumber < b.lineNumber; });
    for (const LineProblem& problem : problems) {
        context.complain("line " + std::to_string(problem.lineNumber) + ": " + problem.text);
    }
    // Ends every report, whether the refusal came from the check before adding or from AddUsers
    // itself.
    context.complain("No user was added.");
}

// A file refused only for names that are users already says so, as useradd does; any other
// refusal makes it refused input.
int refusedStatus(const std::vector<LineProblem>& lineProblems,
                  const std::vector<BatchRefusal>& refusals) {
    // kExitAlreadyExists only when no line failed to read and every database refusal is
    // AlreadyExists; one existing name plus one RepeatedInBatch gives kExitInputRefused.
    const bool onlyExisting =
        lineProblems.empty() && std::all_of(refusals.begin(), refusals.end(), [](const auto& r) {
            return r.reason == NewUserRefusal::AlreadyExists;
        });
    return onlyExisting ? kExitAlreadyExists : kExitInputRefused;
}

// A bar on the terminal, redrawn in place after each file of the change.
BatchProgress progressBar(std::ostream& terminal) {
    // The callback holds the stream by reference, so the stream must outlive it. The \r returns to
    // the start of the line so each call overwrites the last, and a newline is written only when
    // done reaches steps. For 3 of 10 files, filled is 30*3/10 = 9, giving 9 hashes and 21 blanks.
    return [&terminal](std::size_t done, std::size_t steps) {
        constexpr std::size_t kWidth = 30;
        const std::size_t filled = kWidth * done / steps;
        terminal << "\rImporting [" << std::string(filled, '#') << std::string(kWidth - filled, ' ')
                 << "] " << done << '/' << steps << " files" << (done == steps ? "\n" : "")
                 << std::flush;
    };
}

// Filled in by CLI11 while parsing; the defaults apply when an option is not given.
struct ImportOptions {
    std::string source;
    std::string encoding = "utf-8";
    std::string separator = ",";
};

// The file the administrator names: unlike the installation's own files, a pipe or a device
// such as /dev/stdin is as good as a regular file. Only a directory cannot be read.
std::unique_ptr<std::istream> openNamedInput(const std::string& source) {
    const std::filesystem::path file = pathFromUtf8(source);
    std::error_code error;
    // The error_code overload does not throw; if the query fails it returns false and the open
    // below decides.
    if (std::filesystem::is_directory(file, error)) return nullptr;
    // Binary mode hands the bytes over unchanged, so the byte-order mark reaches readImportFile,
    // which removes it itself.
    auto in = std::make_unique<std::ifstream>(file, std::ios::binary);
    if (!*in) return nullptr;
    return in;
}

// Order: open, read every line, check all users against the database, report every problem, and
// only then add, so nothing is written unless both the file and the check are clean.
int importUsers(Context& context, const ImportOptions& options) {
    const std::string& source = options.source;
    std::unique_ptr<std::istream> opened;
    // For "-", opened stays null and the read below falls back to context.env.in.
    if (source != "-") {
        opened = openNamedInput(source);
        if (!opened) {
            context.env.err << "doorwarden: the file " << source << " could not be opened.\n";
            return kExitFileFailed;
        }
    }
    ImportFormat format;
    // Any value other than exactly "utf-8" selects Windows-1252.
    format.encoding =
        options.encoding == "utf-8" ? ImportEncoding::Utf8 : ImportEncoding::Windows1252;
    // front() relies on the validator admitting exactly one character; the default is a comma.
    format.separator = options.separator.front();
    const ImportFile file = readImportFile(opened ? *opened : context.env.in, format);

    std::vector<NewUser> users;
    users.reserve(file.users.size());
    // Copied in file order, so an index into users is also an index into file.users.
    for (const ImportedUser& entry : file.users) users.push_back(entry.user);
    const auto refusals = CheckNewUsers(context.database, users);
    // nullopt means the check could not read the user names file; it is reported as a read failure
    // with nothing changed.
    if (!refusals) {
        context.complain(Status::failure(InstallFile::UserNames, FileOperation::Read),
                         Consequence::NothingChanged);
        return kExitFileFailed;
    }
    // Both kinds of problem are reported in one run. refusedStatus gets file.problems rather than
    // the merged list, so a file with an unreadable line is never classed as only naming existing
    // users.
    if (!file.problems.empty() || !refusals->empty()) {
        std::vector<LineProblem> problems = file.problems;
        for (LineProblem& problem : databaseRefusals(file.users, *refusals)) {
            problems.push_back(std::move(problem));
        }
        reportProblems(context, std::move(problems));
        return refusedStatus(file.problems, *refusals);
    }

    // The bar is drawn only when standard error is a terminal; otherwise an empty BatchProgress is
    // passed.
    const BatchProgress progress =
        context.env.errIsTerminal ? progressBar(context.env.err) : BatchProgress();
    const AddUsersResult result = AddUsers(context.database, context.logs, users, progress);
    // AddUsers can refuse on its own when the database differs from what the check saw; those
    // refusals are reported the same way, with no file problems.
    if (!result.refusals.empty()) {  // the database changed since the check
        reportProblems(context, databaseRefusals(file.users, result.refusals));
        return refusedStatus({}, result.refusals);
    }
    if (!result.status.ok()) {
        // A newline first, so the message does not continue the bar's unfinished line.
        if (context.env.errIsTerminal) context.env.err << '\n';
        context.complain(result.status, changeFailureConsequence(result.status));
        return kExitFileFailed;
    }
    // The users were added but the log line was not written; this is said without changing the
    // success status.
    if (!result.status.logWritten())
        context.complain(logFailureText(context.dir, FileNaming::RealPath));
    return kExitSuccess;
}

}  // namespace

void addImportCommand(CLI::App& app, Commands& commands) {
    // Shared so that the option bindings and the command's callback refer to the same values after
    // this function returns.
    auto options = std::make_shared<ImportOptions>();
    CLI::App* import =
        addSubcommand(app, "import", "Adds many users from a CSV file as one change", kImportHelp);
    import->add_option("FILE", options->source, "The file of users, or - for standard input")
        ->required();
    import->add_option("--encoding", options->encoding, "utf-8 (the default) or windows-1252")
        ->check(CLI::IsMember({"utf-8", "windows-1252"}, CLI::ignore_case));
    import->add_option("--separator", options->separator, "The separator (default: a comma)")
        ->check(CLI::Validator(
            [](const std::string& value) {
                // A quote, CR or LF cannot be the separator, since a quote opens a quoted field
                // and line ends split lines. An empty string tells CLI11 the value is accepted;
                // any other string is the error text.
                const bool usable = value.size() == 1 && value != "\"" && value != "\r" &&
                                    value != "\n";
    return usable ? std::string() : std::string("one character, not a quote");
},
            "CHAR"));
// The callback captures the shared options, which parsing has filled in before it runs.
commands.push_back({import, always(true),
                    [options](Context& c) { return importUsers(c, *options); }});
}  // namespace dw::cli

}  // namespace dw::cli
