#include "userdb/deleteuser.h"

#include <array>

#include "logs/messages.h"

namespace dw {

namespace {

Status removeFromUserFiles(UserDatabase& db, std::string_view name) {
    if (Status status = db.removeName(UserFile::Names, name); !status.ok()) return status;
    if (Status status = db.removePasswordLine(name); !status.ok()) return status;
    constexpr std::array kFlagFiles{UserFile::Admins, UserFile::CanChange, UserFile::MustChange,
                                    UserFile::Disabled};
    for (UserFile file : kFlagFiles) {
        if (Status status = db.removeName(file, name); !status.ok()) return status;
    }
    return Status::success();
}

}  // namespace

Status DeleteUser(UserDatabase& db, EventLogs& logs, std::string_view name) {
    // Six rewrites in one directory: it is flushed once, when they are all done (or one
    // failed: those done stay so, and durably).
    db.beginBatch();
    const Status removed = removeFromUserFiles(db, name);
    const Status durable = db.finishBatch();
    if (!removed.ok()) return removed;
    if (!durable.ok()) return durable;
    if (!logs.AppendLogLine(LogFile::Admin, logmsg::userDeleted(name))) {
        return Status::failure(InstallFile::AdminLog, FileOperation::Write);
    }
    return Status::success();
}

}  // namespace dw
