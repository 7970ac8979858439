// list, add and delete: the users as the main window lists them, one user added as "&Next ->"
// adds it, and users deleted as the Delete command deletes them.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <istream>
#include <memory>

#include "cli/commands.h"
#include "cli/newusertext.h"
#include "platform/text1252.h"
#include "userdb/adduser.h"
#include "userdb/addusers.h"
#include "userdb/deleteuser.h"
#include "userdb/userrights.h"

namespace dw::cli {
namespace {

// The main window's order: alphabetical without regard to case, ties in file order. The
// window collates with Qt; here each Windows-1252 character is folded to lower case and
// compared by its Unicode code point, which agrees for the letters of the code page.
bool listedBefore(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return unicodeOf1252(lower1252(x)) < unicodeOf1252(lower1252(y));
    });
}

const char* yesNo(bool value) {
    return value ? "yes" : "no";
}

int listUsers(Context& context, bool withRights) {
    auto names = context.database.readLines(UserFile::Names);
    if (!names) {
        context.complain(Status::failure(InstallFile::UserNames, FileOperation::Read),
                         Consequence::NothingChanged);
        return kExitRefused;
    }
    std::erase_if(*names, [](const std::string& line) { return line.empty(); });
    std::stable_sort(names->begin(), names->end(), listedBefore);
    if (!withRights) {
        for (const std::string& name : *names) context.print(name);
        return kExitSuccess;
    }
    const RightsIndex flags = RightsIndex::read(context.database);
    context.print("NAME\tADMINISTRATOR\tLOG IN\tCHANGE PASSWORD\tMUST CHANGE\tREPAIR");
    for (const std::string& name : *names) {
        const Rights rights = flags.rightsOf(name);
        context.print(name + '\t' + yesNo(rights.administrator) + '\t' + yesNo(rights.mayLogIn) +
                      '\t' + yesNo(rights.mayChangePassword) + '\t' +
                      yesNo(rights.mustChangePassword) + '\t' + yesNo(rights.repairAccount));
    }
    return kExitSuccess;
}

struct AddOptions {
    std::string name;
    Rights rights;  // the New User dialog's check boxes as they start
};

// One line of standard input, its CR LF or LF taken off; nullopt at the end of input.
std::optional<std::string> readLine(std::istream& in) {
    std::string line;
    if (!std::getline(in, line) && line.empty()) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// The password never comes as an argument, so that it does not show in the list of processes.
// From a terminal it is asked for twice without echo, as passwd asks; otherwise it is the first
// line of standard input, which must be there: an empty line is an empty password.
std::optional<std::string> readPassword(Context& context) {
    Environment& env = context.env;
    if (!env.inIsTerminal || !env.setInputEcho) {
        std::optional<std::string> line = readLine(env.in);
        if (!line)
            context.complain("No password was given: standard input ended before its first line.");
        return line;
    }
    const auto ask = [&](const char* prompt) {
        env.err << prompt << std::flush;
        env.setInputEcho(false);
        std::optional<std::string> line = readLine(env.in);
        env.setInputEcho(true);
        env.err << '\n';
        return line;
    };
    const std::optional<std::string> first = ask("Password: ");
    const std::optional<std::string> second = first ? ask("Confirm: ") : std::nullopt;
    if (!first || !second) {
        context.complain("No password was given.");
        return std::nullopt;
    }
    if (*first != *second) {
        context.complain(
            "The passwords in the Password box and in the Confirm box do not match.  Please "
            "re-type them.");
        return std::nullopt;
    }
    return first;
}

int addUser(Context& context, const AddOptions& options) {
    const CheckedField name = checkField(Field::UserName, options.name);
    if (!name.ok()) {
        context.complain(refusalText(newUserRefusal(Field::UserName, *name.refusal)));
        return kExitRefused;
    }
    const std::optional<std::string> typed = readPassword(context);
    if (!typed) return kExitRefused;
    const CheckedField password = checkField(Field::Password, *typed);
    if (!password.ok()) {
        context.complain(refusalText(newUserRefusal(Field::Password, *password.refusal)));
        return kExitRefused;
    }
    const NewUser user{name.text1252, password.text1252, options.rights};
    const AddResult result = AddUser(context.database, context.logs, user, Placement::Last);
    switch (result.outcome) {
        case AddOutcome::Added:
            if (!result.status.logWritten()) context.complain(logFailureText(context.dir));
            return kExitSuccess;
        case AddOutcome::Refused:
            context.complain(refusalText(result.refusal.value_or(NewUserRefusal::BlankName)));
            return kExitRefused;
        case AddOutcome::AlreadyExists:
            context.complain(refusalText(NewUserRefusal::AlreadyExists));
            return kExitRefused;
        case AddOutcome::Failed:
            break;
    }
    context.complain(result.status, changeFailureConsequence(result.status));
    return kExitRefused;
}

// The user's entry as the main window lists it: the first line of usernams.ini that matches
// the name, case aside. The Delete command deletes and logs the entry's own text.
std::optional<std::string> listedEntry(const Context& context, const std::string& argument) {
    const std::optional<std::string> name = utf8To1252(argument);
    if (!name) return std::nullopt;
    const auto lines = context.database.readLines(UserFile::Names);
    if (!lines) return std::nullopt;
    for (const std::string& line : *lines) {
        if (!line.empty() && lineMatchesName(line, *name)) return line;
    }
    return std::nullopt;
}

// Each name is deleted as the Delete command deletes a selected user, its repair.ini line with
// it. A name that is not a user is reported and the others go on; a deletion that fails stops.
int deleteUsers(Context& context, const std::vector<std::string>& arguments) {
    int exitStatus = kExitSuccess;
    bool logMissed = false;
    // An unreadable list of users is named, not taken for a list without the user.
    if (!context.database.readLines(UserFile::Names)) {
        context.complain(Status::failure(InstallFile::UserNames, FileOperation::Read),
                         Consequence::NothingChanged);
        return kExitRefused;
    }
    for (const std::string& argument : arguments) {
        const std::optional<std::string> entry = listedEntry(context, argument);
        if (!entry) {
            context.env.err << "doorwarden: '" << argument << "' is not a user.\n";
            exitStatus = kExitRefused;
            continue;
        }
        const Status status =
            DeleteUser(context.database, context.logs, *entry, RepairEntry::Remove);
        if (!status.ok()) {
            context.complain(status, Consequence::DeletionStopped);
            return kExitRefused;
        }
        logMissed = logMissed || !status.logWritten();
    }
    if (logMissed) context.complain(logFailureText(context.dir));
    return exitStatus;
}

}  // namespace

void addUserCommands(CLI::App& app, Commands& commands) {
    auto withRights = std::make_shared<bool>(false);
    CLI::App* list = addSubcommand(
        app, "list", "Prints the users",
        "Prints the users in the main window's order: alphabetical without regard to case "
        "(each character folded to lower case and compared by its Unicode code point), ties in "
        "file order. With --rights: a header line and one tab-separated column per right.");
    list->add_flag("--rights", *withRights, "Adds the five rights of each user");
    commands.push_back(
        {list, always(false), [withRights](Context& c) { return listUsers(c, *withRights); }});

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
        "Exit status 1 if a name is not a user; the others are deleted all the same.");
    deleteCommand->add_option("NAME", *names, "The users' names")->required();
    commands.push_back(
        {deleteCommand, always(true), [names](Context& c) { return deleteUsers(c, *names); }});
}

}  // namespace dw::cli
