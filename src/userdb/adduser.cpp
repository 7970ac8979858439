/*
 * Adds one user as a single UserChange. The name and password are checked without files, then
 * usernams.ini is read to refuse a name it already lists. The user files and the rights files are
 * all prepared before the name line, the password line and the rights are written. finish() then
 * makes the change and logs it.
 */
#include "userdb/adduser.h"

#include <algorithm>
#include <utility>

#include "logs/messages.h"
#include "platform/text1252.h"
#include "userdb/password.h"
#include "userdb/userchange.h"

namespace dw {
namespace {

AddResult failed(Status status) {
    return {AddOutcome::Failed, std::move(status)};
}

// Last appends the line; First prepends it, putting it at the top of the file.
Status placeLine(UserDatabase& database, UserFile file, const std::string& line,
                 Placement placement) {
    return placement == Placement::Last ? database.appendLine(file, line)
                                        : database.prependLine(file, line);
}

}  // namespace

NewUserRefusal newUserRefusal(Field field, FieldRefusal refusal) {
    // Every field but Password follows the name's rules, so its refusals map to the name's
    // variants.
    const bool name = field != Field::Password;
    switch (refusal) {
        case FieldRefusal::Blank:
            return NewUserRefusal::BlankName;
        case FieldRefusal::TooLong:
            return name ? NewUserRefusal::NameTooLong : NewUserRefusal::PasswordTooLong;
        case FieldRefusal::ControlCharacter:
            return name ? NewUserRefusal::NameHasControl : NewUserRefusal::PasswordHasNul;
        case FieldRefusal::Separator:
            return NewUserRefusal::NameHasSeparator;
        case FieldRefusal::NotWindows1252:
            // NotWindows1252 leaves the switch for the return below, as does any value the switch
            // does not list.
            break;
    }
    return name ? NewUserRefusal::NameNotWindows1252 : NewUserRefusal::PasswordNotWindows1252;
}

std::optional<NewUserRefusal> checkNewUserFields(const NewUser& user) {
    if (const auto refusal = refusalOf(Field::UserName, user.name)) {
        return newUserRefusal(Field::UserName, *refusal);
    }
    // The name is checked first, so a user whose name and password both break rules is refused for
    // the name.
    return checkPasswordField(user.password);
}

std::optional<NewUserRefusal> checkPasswordField(std::string_view password) {
    if (const auto refusal = refusalOf(Field::Password, password)) {
        return newUserRefusal(Field::Password, *refusal);
    }
    return std::nullopt;
}

AddResult AddUser(UserDatabase& database, EventLogs& logs, const NewUser& user,
                  Placement placement) {
    if (const auto refusal = checkNewUserFields(user)) {
        return {AddOutcome::Refused, Status::success(), refusal};
    }
    const auto names = database.readLines(UserFile::Names);
    if (!names) return failed(Status::failure(InstallFile::UserNames, FileOperation::Read));
    const bool exists = std::any_of(names->begin(), names->end(), [&](const std::string& line) {
        return lineMatchesName(line, user.name);
    });
    if (exists) return {AddOutcome::AlreadyExists, Status::success()};
    UserChange change(database);
    // "&Next ->" appends, which is undone by cutting the file back; "&Done" rewrites.
    const Writing writing = placement == Placement::Last ? Writing::Append : Writing::Rewrite;
    for (UserFile file : {UserFile::Names, UserFile::Passwords}) {
        // Every file is prepared before any step runs, so a file that is missing or cannot be
        // written stops the add with nothing written.
        if (Status status = change.prepare(file, Presence::MustExist, writing); !status.ok()) {
            return failed(std::move(status));
        }
    }
    change.logWhenMade({logmsg::userAdded(user.name)});
    if (Status status = prepareRights(change); !status.ok()) return failed(std::move(status));

    // The upper-cased name is joined directly to the encoded password, with no separator between
    // them. CheckAdministratorLogIn compares this whole line, upper-cased.
    const std::string passwordLine = upper1252(user.name) + EncodePassword(user.password);
    const std::pair<UserFile, const std::string&> lines[] = {{UserFile::Names, user.name},
                                                             {UserFile::Passwords, passwordLine}};
    for (const auto& entry : lines) {
        Status status = change.step(
            entry.first, [&] { return placeLine(database, entry.first, entry.second, placement); });
        if (!status.ok()) return failed(std::move(status));
    }
    if (Status status = writeRights(change, database, user.name, user.rights); !status.ok()) {
        return failed(std::move(status));
    }
    // Only a failure from finish() turns the result into Failed; anything else, a success without
    // the log line included, is returned as Added.
    Status made = change.finish(logs);
    if (!made.ok()) return failed(std::move(made));
    return {AddOutcome::Added, std::move(made)};
}

}  // namespace dw
