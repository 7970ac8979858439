// list, add and delete: the users as the main window lists them, one user added as "&Next ->"
// adds it, and users deleted as the Delete command deletes them.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <istream>
#include <memory>

#include "cli/commands.h"
#include "cli/json.h"
#include "cli/listedentry.h"
#include "cli/newpassword.h"
#include "cli/newusertext.h"
#include "platform/text1252.h"
#include "userdb/adduser.h"
#include "userdb/addusers.h"
#include "userdb/deleteuser.h"
#include "userdb/listorder.h"
#include "userdb/userrights.h"

namespace dw::cli {
namespace {

// The names of usernams.ini as the main window lists them; a line of blanks is a name, only an
// empty line is not.
std::vector<std::string> inListOrder(const std::vector<std::string>& lines,
                                     const std::string& locale) {
    // Views into the caller's lines, valid only while `lines` lives; nothing is copied until the
    // ordered names are built below.
    std::vector<std::string_view> names;
    names.reserve(lines.size());
    for (const std::string& line : lines) {
        if (!line.empty()) names.push_back(line);
    }
    std::vector<std::string> listed;
    listed.reserve(names.size());
    // userListOrder gives positions in `names`, not in the file: for the lines "bob", "", "Al",
    // `names` is {"bob", "Al"}, and an order of {1, 0} yields {"Al", "bob"}.
    for (std::size_t index : userListOrder(names, locale)) listed.emplace_back(names[index]);
    return listed;
}

const char* yesNo(bool value) {
    return value ? "yes" : "no";
}

// One JSON array of every user with the five rights, for scripts.
void printJson(const Context& context, const std::vector<std::string>& listed) {
    // The rights are read once for the whole array; only the JSON output converts names from
    // Windows-1252 to UTF-8, the other two formats print the stored bytes.
    const RightsIndex flags = RightsIndex::read(context.database);
    std::ostream& out = context.env.out;
    out << '[';
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const Rights rights = flags.rightsOf(listed[i]);
        // A comma goes before every object but the first, and each object starts its own line: two
        // users print "[\n{...},\n{...}\n]".
        out << (i == 0 ? "" : ",") << "\n{\"name\":" << jsonString(utf8From1252(listed[i]))
            << ",\"administrator\":" << jsonBool(rights.administrator)
            << ",\"may_log_in\":" << jsonBool(rights.mayLogIn)
            << ",\"may_change_password\":" << jsonBool(rights.mayChangePassword)
            << ",\"must_change_password\":" << jsonBool(rights.mustChangePassword)
            << ",\"repair_account\":" << jsonBool(rights.repairAccount) << '}';
    }
    // An empty list prints "[]" on one line rather than brackets on two lines.
    out << (listed.empty() ? "]\n" : "\n]\n");
}

enum class ListFormat { Names, Rights, Json };

// An unreadable usernams.ini prints nothing and exits with kExitFileFailed, so it is never shown
// as an empty list.
int listUsers(Context& context, ListFormat format) {
    auto names = context.database.readLines(UserFile::Names);
    if (!names) {
        context.complain(Status::failure(InstallFile::UserNames, FileOperation::Read),
                         Consequence::NothingChanged);
        return kExitFileFailed;
    }
    const std::vector<std::string> listed = inListOrder(*names, context.env.collationLocale);
    if (format == ListFormat::Json) {
        printJson(context, listed);
        return kExitSuccess;
    }
    if (format == ListFormat::Names) {
        for (const std::string& name : listed) context.print(name);
        return kExitSuccess;
    }
    // Only the --rights table reads the rights here; the names-only listing never reads them.
    const RightsIndex flags = RightsIndex::read(context.database);
    // The columns follow the same order as the JSON keys, one tab between each.
    context.print("NAME\tADMINISTRATOR\tLOG IN\tCHANGE PASSWORD\tMUST CHANGE\tREPAIR");
    for (const std::string& name : listed) {
        const Rights rights = flags.rightsOf(name);
        context.print(name + '\t' + yesNo(rights.administrator) + '\t' + yesNo(rights.mayLogIn) +
                      '\t' + yesNo(rights.mayChangePassword) + '\t' +
                      yesNo(rights.mustChangePassword) + '\t' + yesNo(rights.repairAccount));
    }
    return kExitSuccess;
}

// Filled in by the parser before addUser runs: --disabled and --no-change can only clear their
// rights, the other flags only set theirs.
struct AddOptions {
    std::string name;
    Rights rights;  // the New User dialog's check boxes as they start
};

int addUser(Context& context, const AddOptions& options) {
    // checkField yields either the name as Windows-1252 text or a refusal, which is turned into
    // the same refusal text the New User path uses.
    const CheckedField name = checkField(Field::UserName, options.name);
    if (!name.ok()) {
        context.complain(refusalText(newUserRefusal(Field::UserName, *name.refusal)));
        return kExitInputRefused;
    }
    // Asked for only once the name is known to be possible.
    const std::optional<std::string> password = readNewPassword(context);
    // No password (the add command's description names no line at all on standard input) counts as
    // refused input, and nothing is written.
    if (!password) return kExitInputRefused;
    const NewUser user{name.text1252, *password, options.rights};
    const AddResult result = AddUser(context.database, context.logs, user, Placement::Last);
    switch (result.outcome) {
        case AddOutcome::Added:
            // The user stands even when its log line was missed; that is reported, yet the exit
            // status stays success.
            if (!result.status.logWritten())
                context.complain(logFailureText(context.dir, FileNaming::RealPath));
            return kExitSuccess;
        case AddOutcome::Refused:
            // A refusal that carries no reason falls back to the blank-name text.
            context.complain(refusalText(result.refusal.value_or(NewUserRefusal::BlankName)));
            return kExitInputRefused;
        case AddOutcome::AlreadyExists:
            context.complain(refusalText(NewUserRefusal::AlreadyExists));
            return kExitAlreadyExists;
        case AddOutcome::Failed:
            // Only Failed leaves the switch; every other outcome returns inside it.
            break;
    }
    context.complain(result.status, changeFailureConsequence(result.status));
    return kExitFileFailed;
}

// Each name is deleted as the Delete command deletes a selected user, its repair.ini line with
// it. A name that is not a user is reported and the others go on; a deletion that fails stops.
int deleteUsers(Context& context, const std::vector<std::string>& arguments) {
    // Lowered to kExitNoSuchUser by the callback when any name is not a user; a later name that is
    // deleted does not reset it.
    int exitStatus = kExitSuccess;
    // An unreadable list of users is named, not taken for a list without the user.
    if (!context.database.readLines(UserFile::Names)) {
        context.complain(Status::failure(InstallFile::UserNames, FileOperation::Read),
                         Consequence::NothingChanged);
        return kExitFileFailed;
    }
    // The callback runs once for each argument before it is deleted; it rewrites `name` to the
    // entry listedEntry finds, so the deletion works on that entry rather than on the typed text.
    // The index is not used.
    const DeletionRun run =
        DeleteUsers(context.database, context.logs, arguments, [&](std::size_t, std::string& name) {
            const std::optional<std::string> entry = listedEntry(context, name);
            if (!entry) {
                context.env.err << "doorwarden: '" << name << "' is not a user.\n";
                exitStatus = kExitNoSuchUser;
                // Skip lets the remaining names go on; only a failed deletion ends the run early.
                return NextDeletion::Skip;
            }
            name = *entry;
            return NextDeletion::Delete;
        });
    // A failed run returns kExitFileFailed, which takes the place of kExitNoSuchUser even when
    // some names were not users.
    if (!run.ok()) {
        context.complain(run.status, Consequence::DeletionStopped);
        return kExitFileFailed;
    }
    // Missed log lines leave the deletions in place, and the exit status still tells whether every
    // name was a user.
    if (run.logMissed) context.complain(logFailureText(context.dir, FileNaming::RealPath));
    return exitStatus;
}

}  // namespace

// Each subcommand's options live in shared_ptr state captured by its action, because the parser
// writes into them and the action runs after this function has returned.
void addUserCommands(CLI::App& app, Commands& commands) {
    auto withRights = std::make_shared<bool>(false);
    auto json = std::make_shared<bool>(false);
    CLI::App* list = addSubcommand(
        app, "list", "Prints the users",
        "Prints the users in the main window's order: alphabetical as the language of the "
        "locale (LC_ALL, LC_COLLATE or LANG) has it, case ignored, ties in file order. With "
        "--rights: a header line and one tab-separated column per right. With --json: an array "
        "of objects, each with the name and the five rights as booleans.");
    CLI::Option* rights =
        list->add_flag("--rights", *withRights, "Adds the five rights of each user");
    list->add_flag("--json", *json, "Prints every user with the five rights as JSON")
        ->excludes(rights);
    commands.push_back({list, always(false), [withRights, json](Context& c) {
                            // --json is checked before --rights, though excludes() already makes
                            // giving both a parse error.
                            const ListFormat format = *json         ? ListFormat::Json
                                                      : *withRights ? ListFormat::Rights
                                                                    : ListFormat::Names;
                            return listUsers(c, format);
                        }});

    auto add = std::make_shared<AddOptions>();
    CLI::App* addCommand = addSubcommand(
        app, "add", "Adds one user; the password comes from standard input",
        "Adds one user as the New User dialog's \"Next\" does, with the same refusals. The "
        "password is the first line of standard input (an empty line is an empty password; "
        "no line at all is refused); from a terminal it is asked for twice without echo. "
        "Without options the user may log in and "
        "change the password, as the dialog's boxes start.");
    addCommand->add_option("NAME", add->name, "The user's name (1 to 18 characters)")->required();
    addCommand->add_flag("--admin", add->rights.administrator, "Administrator");
    // These two flags use callbacks so that giving them clears a right, which the add command's
    // description says starts on; the count CLI11 passes is ignored.
    addCommand->add_flag(
        "--disabled", [add](std::int64_t) { add->rights.mayLogIn = false; }, "May not log in");
    addCommand->add_flag(
        "--no-change", [add](std::int64_t) { add->rights.mayChangePassword = false; },
        "May not change the password");
    addCommand->add_flag("--must-change", add->rights.mustChangePassword,
                         "Must change the password at the next log-in");
    addCommand->add_flag("--repair", add->rights.repairAccount, "Repair account");
    commands.push_back({addCommand, always(true), [add](Context& c) { return addUser(c, *add); }});

    auto names = std::make_shared<std::vector<std::string>>();
    CLI::App* deleteCommand = addSubcommand(
        app, "delete", "Deletes users",
        "Deletes each user as the Delete command does (one log line each, repair.ini cleared). "
        "Exit status 6 if a name is not a user; the others are deleted all the same.");
    // required() makes parsing fail when no name is given, so deleteUsers never gets an empty
    // list.
    deleteCommand->add_option("NAME", *names, "The users' names")->required();
    commands.push_back(
        {deleteCommand, always(true), [names](Context& c) { return deleteUsers(c, *names); }});
}

}  // namespace dw::cli
