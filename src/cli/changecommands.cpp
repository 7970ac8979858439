// passwd and modify: one user changed as the User Options dialog's Save changes it, with the
// same operations, log lines and refusals.

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>

#include "cli/commands.h"
#include "cli/importfile.h"
#include "cli/listedentry.h"
#include "cli/newpassword.h"
#include "cli/newusertext.h"
#include "platform/text1252.h"
#include "userdb/edituser.h"
#include "userdb/userrights.h"

namespace dw::cli {
namespace {

constexpr const char* kPasswdHelp =
    "Sets the user's password as the User Options dialog's Save does, with the same log line. "
    "On a terminal the password is asked for twice without echo; otherwise it is the first line "
    "of standard input.";

constexpr const char* kModifyHelp =
    "Renames the user and/or sets its rights as the User Options dialog's Save does, with the "
    "same log lines: the rename first, then all five rights, written together or not at all. "
    "--rights sets exactly the rights given, in the letters import uses: a administrator, d may "
    "not log in, n may not change the password, m must change it, r repair account; no letters: "
    "the user may log in and change the password. Without --rights a renamed user keeps its "
    "rights.";

// Prints the name exactly as typed, without conversion, and gives exit status 6, which each caller
// returns unchanged.
int noSuchUser(const Context& context, const std::string& argument) {
    context.env.err << "doorwarden: '" << argument << "' is not a user.\n";
    return kExitNoSuchUser;
}

// The user is looked up before the password is read, so a name that is not a user is refused
// without asking for a password. The password then passes the field rules before anything is
// written.
int changePassword(Context& context, const std::string& argument) {
    const std::optional<std::string> entry = listedEntry(context, argument);
    if (!entry) return noSuchUser(context, argument);
    const std::optional<std::string> password = readNewPassword(context);
    if (!password) return kExitInputRefused;
    if (const auto refusal = checkPasswordField(*password)) {
        context.complain(refusalText(*refusal));
        return kExitInputRefused;
    }
    const Status status = ChangePassword(context.database, context.logs, *entry, *password);
    if (!status.ok()) {
        context.complain(status, changeFailureConsequence(status));
        return kExitFileFailed;
    }
    // A password that was written but whose log line failed still ends with status 0; the
    // complaint only tells that the log was not written.
    if (!status.logWritten()) context.complain(logFailureText(context.dir, FileNaming::RealPath));
    return kExitSuccess;
}

// Filled in by the parser while it reads the modify command line; newName and rightsLetters stay
// empty unless --rename or --rights is given.
struct ModifyOptions {
    std::string name;
    std::optional<std::string> newName;
    std::optional<std::string> rightsLetters;
};

// The rights the user will have: the letters given, else the rights the flag files hold now,
// as the dialog shows them before Save.
std::optional<Rights> rightsToWrite(const Context& context, const ModifyOptions& options,
                                    const std::string& entry) {
    // Without --rights the current rights are read, so a rename alone writes back the five rights
    // the user has now.
    if (!options.rightsLetters) return RightsIndex::read(context.database).rightsOf(entry);
    // parseRights gives nullopt for letters it refuses, and modifyUser then reports the letters as
    // given.
    return parseRights(*options.rightsLetters);
}

// The new name in Windows-1252 once it passes the rules for a user's name; nullopt after the
// refusal is told.
std::optional<std::string> acceptedNewName(const Context& context, const std::string& typed) {
    // Text that Windows-1252 cannot hold gives nullopt and is refused here, before any rule on
    // names is checked.
    const std::optional<std::string> name = utf8To1252(typed);
    if (!name) {
        context.complain(kNameNotStorable);
        return std::nullopt;
    }
    // The new name goes through the checks a new user's fields get, with the other two fields
    // empty, so a rename meets the same name rules as a new user.
    if (const auto refusal = checkNewUserFields(NewUser{*name, {}, {}})) {
        context.complain(refusalText(*refusal));
        return std::nullopt;
    }
    return name;
}

int modifyUser(Context& context, const ModifyOptions& options) {
    const std::optional<std::string> entry = listedEntry(context, options.name);
    if (!entry) return noSuchUser(context, options.name);
    // Rights are worked out first, so bad --rights letters are refused before a bad --rename, and
    // nothing is written until both pass.
    const std::optional<Rights> rights = rightsToWrite(context, options, *entry);
    if (!rights) {
        context.complain(rightsRefusalText(*options.rightsLetters));
        return kExitInputRefused;
    }
    UserOptions save;
    save.rights = *rights;
    // Without --rename, save.newName stays empty and no rename is asked of SaveUserOptions.
    if (options.newName) {
        save.newName = acceptedNewName(context, *options.newName);
        if (!save.newName) return kExitInputRefused;
    }
    // The rename and the rights are one change, as the dialog's Save makes them.
    const SaveResult result = SaveUserOptions(context.database, context.logs, *entry, save);
    // A new name that is already a user is told with the new-user refusal's wording and exit
    // status 9, before the status is looked at.
    if (result.outcome == SaveOutcome::AlreadyExists) {
        context.complain(refusalText(NewUserRefusal::AlreadyExists));
        return kExitAlreadyExists;
    }
    if (!result.status.ok()) {
        context.complain(result.status, changeFailureConsequence(result.status));
        return kExitFileFailed;
    }
    if (!result.status.logWritten())
        context.complain(logFailureText(context.dir, FileNaming::RealPath));
    return kExitSuccess;
}

}  // namespace

// Each command's option values live in a shared object that the run function captures, because the
// parser writes into it during parse, after this function has returned. always(true) marks both
// commands as changing files, so they run under the installation lock.
void addChangeCommands(CLI::App& app, Commands& commands) {
    auto passwdName = std::make_shared<std::string>();
    CLI::App* passwd = addSubcommand(app, "passwd", "Changes a user's password", kPasswdHelp);
    passwd->add_option("NAME", *passwdName, "The user's name")->required();
    commands.push_back({passwd, always(true),
                        [passwdName](Context& c) { return changePassword(c, *passwdName); }});

    auto options = std::make_shared<ModifyOptions>();
    CLI::App* modify =
        addSubcommand(app, "modify", "Renames a user or sets its rights", kModifyHelp);
    modify->add_option("NAME", options->name, "The user's name")->required();
    CLI::Option* rename = modify->add_option("--rename", options->newName, "The new name");
    CLI::Option* rights =
        modify->add_option("--rights", options->rightsLetters, "The rights, as letters");
    // Save without a change still rewrites and logs every right; a script that asks for no
    // change has made a mistake.
    modify->callback([rename, rights] {
        if (rename->count() == 0 && rights->count() == 0) {
            throw CLI::ValidationError("modify", "give --rename, --rights or both");
        }
    });
    commands.push_back(
        {modify, always(true), [options](Context& c) { return modifyUser(c, *options); }});
}

}  // namespace dw::cli
