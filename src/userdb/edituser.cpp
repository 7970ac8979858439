#include "userdb/edituser.h"

#include <algorithm>

#include "logs/messages.h"
#include "platform/text1252.h"
#include "userdb/password.h"
#include "userdb/userchange.h"

namespace dw {

RenameResult RenameUser(UserDatabase& database, EventLogs& logs, std::string_view oldName,
                        std::string_view newName) {
    const auto names = database.readLines(UserFile::Names);
    if (!names) {
        return {RenameOutcome::Failed,
                Status::failure(InstallFile::UserNames, FileOperation::Read)};
    }
    const bool exists = std::any_of(names->begin(), names->end(), [&](const std::string& line) {
        return lineMatchesName(line, newName);
    });
    if (exists) return {RenameOutcome::AlreadyExists, Status::success()};
    UserChange change(database);
    Status status = change.prepare(UserFile::Names, Presence::MustExist);
    if (status.ok()) status = change.prepare(UserFile::Passwords, Presence::MustExist);
    change.logWhenMade({logmsg::userRenamed(oldName, newName)});
    if (status.ok()) {
        status = change.step(UserFile::Names, [&] {
            return database.renameEntry(UserFile::Names, oldName, newName);
        });
    }
    if (status.ok()) {
        status = change.step(UserFile::Passwords, [&] {
            // The name part of the user's password line changes; the separator and code stay.
            const std::string newKey = upper1252(newName);
            return database.rewrite(UserFile::Passwords, {},
                                    [&](const std::string& line) -> std::vector<std::string> {
                                        if (!passwordLineBelongsTo(line, oldName)) return {line};
                                        return {newKey + line.substr(oldName.size())};
                                    },
                                    {});
        });
    }
    if (status.ok()) status = change.finish(logs);
    if (!status.ok()) return {RenameOutcome::Failed, std::move(status)};
    return {RenameOutcome::Renamed, std::move(status)};
}

Status ChangePassword(UserDatabase& database, EventLogs& logs, std::string_view name,
                      std::string_view password) {
    const std::string line = upper1252(name) + EncodePassword(password);
    UserChange change(database);
    if (Status status = change.prepare(UserFile::Passwords, Presence::MustExist); !status.ok()) {
        return status;
    }
    change.logWhenMade({logmsg::passwordChanged(name)});
    if (Status status = change.step(UserFile::Passwords,
                                    [&] { return database.replacePasswordLine(name, line); });
        !status.ok()) {
        return status;
    }
    return change.finish(logs);
}

}  // namespace dw
