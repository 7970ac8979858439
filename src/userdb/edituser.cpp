#include "userdb/edituser.h"

#include <algorithm>

#include "logs/messages.h"
#include "platform/text1252.h"
#include "userdb/password.h"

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
    if (!database.exists(UserFile::Passwords)) {
        return {RenameOutcome::Failed,
                Status::failure(InstallFile::Passwords, FileOperation::Read)};
    }

    Status status = database.renameEntry(UserFile::Names, oldName, newName);
    if (status.ok()) {
        // The name part of the user's password line changes; the separator and code stay.
        const std::string newKey = upper1252(newName);
        status = database.rewrite(UserFile::Passwords, {},
                                  [&](const std::string& line) -> std::vector<std::string> {
                                      if (!passwordLineBelongsTo(line, oldName)) return {line};
                                      return {newKey + line.substr(oldName.size())};
                                  },
                                  {});
    }
    if (!status.ok()) return {RenameOutcome::Failed, std::move(status)};
    (void)logs.AppendLogLine(LogFile::Admin, logmsg::userRenamed(oldName, newName));
    return {RenameOutcome::Renamed, Status::success()};
}

Status ChangePassword(UserDatabase& database, EventLogs& logs, std::string_view name,
                      std::string_view password) {
    const std::string line = upper1252(name) + EncodePassword(password);
    if (Status status = database.replacePasswordLine(name, line); !status.ok()) return status;
    (void)logs.AppendLogLine(LogFile::Admin, logmsg::passwordChanged(name));
    return Status::success();
}

}  // namespace dw
