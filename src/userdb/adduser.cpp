#include "userdb/adduser.h"

#include <algorithm>

#include "logs/messages.h"
#include "platform/text1252.h"
#include "userdb/password.h"

namespace dw {
namespace {

AddResult failed(Status status) {
    return {AddOutcome::Failed, std::move(status)};
}

Status placeLine(UserDatabase& database, UserFile file, const std::string& line,
                 Placement placement) {
    return placement == Placement::Last ? database.appendLine(file, line)
                                        : database.prependLine(file, line);
}

}  // namespace

AddResult AddUser(UserDatabase& database, EventLogs& logs, const NewUser& user,
                  Placement placement) {
    const auto names = database.readLines(UserFile::Names);
    if (!names) return failed(Status::failure(InstallFile::UserNames, FileOperation::Read));
    const bool exists = std::any_of(names->begin(), names->end(), [&](const std::string& line) {
        return lineMatchesName(line, user.name);
    });
    if (exists) return {AddOutcome::AlreadyExists, Status::success()};
    // Both main files must be there before the first of them is changed.
    if (!database.exists(UserFile::Passwords)) {
        return failed(Status::failure(InstallFile::Passwords, FileOperation::Read));
    }

    if (Status status = placeLine(database, UserFile::Names, user.name, placement); !status.ok()) {
        return failed(std::move(status));
    }
    const std::string passwordLine = upper1252(user.name) + EncodePassword(user.password);
    if (Status status = placeLine(database, UserFile::Passwords, passwordLine, placement);
        !status.ok()) {
        return failed(std::move(status));
    }
    if (Status status = ApplyRights(database, logs, user.name, user.rights, RightsLog::Silent);
        !status.ok()) {
        return failed(std::move(status));
    }
    (void)logs.AppendLogLine(LogFile::Admin, logmsg::userAdded(user.name));  // not reported
    return {AddOutcome::Added, Status::success()};
}

}  // namespace dw
