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
    UserChange change(database);
    // "&Next ->" appends, which is undone by cutting the file back; "&Done" rewrites.
    const Writing writing = placement == Placement::Last ? Writing::Append : Writing::Rewrite;
    for (UserFile file : {UserFile::Names, UserFile::Passwords}) {
        if (Status status = change.prepare(file, Presence::MustExist, writing); !status.ok()) {
            return failed(std::move(status));
        }
    }
    change.logWhenMade({logmsg::userAdded(user.name)});
    if (Status status = prepareRights(change); !status.ok()) return failed(std::move(status));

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
    Status made = change.finish(logs);
    if (!made.ok()) return failed(std::move(made));
    return {AddOutcome::Added, std::move(made)};
}

}  // namespace dw
