/*
 * Changes an existing user's name, password and rights, each write going through a UserChange: the
 * files are prepared first, the log lines are handed to logWhenMade, each file is then rewritten
 * as a step of the change, and change.finish(logs) ends it. RenameUser and SaveUserOptions run the
 * duplicate test against usernams.ini before any change exists. The prepare and write helpers are
 * shared by the single operations and by SaveUserOptions, which chains rename, password and rights
 * into one change. Each later step is guarded by the status of the one before, so the first
 * failure skips every step after it.
 */
#include "userdb/edituser.h"

#include <algorithm>

#include "logs/messages.h"
#include "platform/text1252.h"
#include "userdb/password.h"
#include "userdb/userchange.h"

namespace dw {
namespace {

// usernams.ini is prepared before pfile.ini, the order in which writeRename writes them. With
// MustExist, a database lacking either file fails here, before anything is written.
Status prepareRename(UserChange& change) {
    if (Status status = change.prepare(UserFile::Names, Presence::MustExist); !status.ok()) {
        return status;
    }
    return change.prepare(UserFile::Passwords, Presence::MustExist);
}

// usernams.ini, then pfile.ini, as steps of `change`.
Status writeRename(UserChange& change, UserDatabase& database, std::string_view oldName,
                   std::string_view newName) {
    // A failure in usernams.ini returns before pfile.ini is touched.
    Status status = change.step(
        UserFile::Names, [&] { return database.renameEntry(UserFile::Names, oldName, newName); });
    if (!status.ok()) return status;
    return change.step(UserFile::Passwords, [&] {
        // The name part of the user's password line changes; the separator and code stay.
        const std::string newKey = upper1252(newName);
        return database.rewrite(UserFile::Passwords, {},
                                [&](const std::string& line) -> std::vector<std::string> {
                                    // The callback returns the lines that take the place of each
                                    // line, so other users' lines pass through unchanged.
                                    if (!passwordLineBelongsTo(line, oldName)) return {line};
                                    // Only the first oldName.size() bytes are replaced. For
                                    // oldName "bob" and newName "Robert", a line "BOB" followed by
                                    // its separator and code becomes "ROBERT" followed by the same
                                    // separator and code.
                                    return {newKey + line.substr(oldName.size())};
                                },
                                {});
    });
}

Status writePassword(UserChange& change, UserDatabase& database, std::string_view name,
                     std::string_view password) {
    // The encoded password follows the upper-cased name directly. replacePasswordLine is given the
    // plain name to find the user's line.
    const std::string line = upper1252(name) + EncodePassword(password);
    return change.step(UserFile::Passwords,
                       [&] { return database.replacePasswordLine(name, line); });
}

// The lines of one save, in the order its files are written.
std::vector<std::string> saveMessages(std::string_view oldName, std::string_view name,
                                      const UserOptions& options) {
    // Messages are pushed in the order the files are written: rename, then password, then rights.
    std::vector<std::string> messages;
    if (options.newName) messages.push_back(logmsg::userRenamed(oldName, name));
    if (options.password) messages.push_back(logmsg::passwordChanged(name));
    for (std::string& message : rightsLogMessages(name, options.rights)) {
        messages.push_back(std::move(message));
    }
    return messages;
}

// Rights are always prepared, because writeRights runs on every save.
Status prepareSave(UserChange& change, const UserOptions& options) {
    if (options.newName) {
        if (Status status = prepareRename(change); !status.ok()) return status;
    }
    if (options.password) {
        if (Status status = change.prepare(UserFile::Passwords, Presence::MustExist);
            !status.ok()) {
            return status;
        }
    }
    return prepareRights(change);
}

}  // namespace

NameTest IsNameTaken(const UserDatabase& database, std::string_view newName) {
    const auto names = database.readLines(UserFile::Names);
    // When usernams.ini cannot be read, taken is false and the status is a Read failure, so
    // callers test the status before taken.
    if (!names) return {false, Status::failure(InstallFile::UserNames, FileOperation::Read)};
    const bool taken = std::any_of(names->begin(), names->end(), [&](const std::string& line) {
        return lineMatchesName(line, newName);
    });
    return {taken, Status::success()};
}

RenameResult RenameUser(UserDatabase& database, EventLogs& logs, std::string_view oldName,
                        std::string_view newName) {
    // The test runs before the UserChange is built, so AlreadyExists and a read failure return
    // with nothing prepared.
    const NameTest test = IsNameTaken(database, newName);
    if (!test.status.ok()) return {RenameOutcome::Failed, test.status};
    if (test.taken) return {RenameOutcome::AlreadyExists, Status::success()};
    UserChange change(database);
    Status status = prepareRename(change);
    // The log line is registered even when preparing failed. The guarded steps below are then
    // skipped and the result is Failed.
    change.logWhenMade({logmsg::userRenamed(oldName, newName)});
    if (status.ok()) status = writeRename(change, database, oldName, newName);
    if (status.ok()) status = change.finish(logs);
    if (!status.ok()) return {RenameOutcome::Failed, std::move(status)};
    // The status comes from finish, so Renamed may carry a success whose log line was not written.
    return {RenameOutcome::Renamed, std::move(status)};
}

Status ChangePassword(UserDatabase& database, EventLogs& logs, std::string_view name,
                      std::string_view password) {
    UserChange change(database);
    if (Status status = change.prepare(UserFile::Passwords, Presence::MustExist); !status.ok()) {
        return status;
    }
    // The message is registered only after pfile.ini is prepared; a failed prepare returns before
    // any log line exists.
    change.logWhenMade({logmsg::passwordChanged(name)});
    if (Status status = writePassword(change, database, name, password); !status.ok()) {
        return status;
    }
    return change.finish(logs);
}

SaveResult SaveUserOptions(UserDatabase& database, EventLogs& logs, std::string_view oldName,
                           const UserOptions& options) {
    if (options.newName) {
        const NameTest test = IsNameTaken(database, *options.newName);
        if (!test.status.ok()) return {SaveOutcome::Failed, test.status};
        if (test.taken) return {SaveOutcome::AlreadyExists, Status::success()};
    }
    // After a rename the password and the rights are the new name's, and every flag file drops
    // the old name.
    const std::string name(options.newName ? *options.newName : oldName);
    // Holds only the old name when renaming and is empty otherwise, so writeRights drops the old
    // name from the flag files only after a rename.
    std::vector<std::string> formerNames;
    if (options.newName) formerNames.emplace_back(oldName);

    UserChange change(database);
    Status status = prepareSave(change, options);
    change.logWhenMade(saveMessages(oldName, name, options));
    // The rename runs first, so the password line written next is found and built under the new
    // name.
    if (status.ok() && options.newName) status = writeRename(change, database, oldName, name);
    if (status.ok() && options.password) {
        status = writePassword(change, database, name, *options.password);
    }
    if (status.ok()) status = writeRights(change, database, name, options.rights, formerNames);
    if (status.ok()) status = change.finish(logs);
    if (!status.ok()) return {SaveOutcome::Failed, std::move(status)};
    return {SaveOutcome::Saved, std::move(status)};
}

}  // namespace dw
