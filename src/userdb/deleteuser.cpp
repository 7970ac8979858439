#include "userdb/deleteuser.h"

#include <array>

#include "logs/messages.h"

namespace dw {

Status DeleteUser(UserDatabase& db, EventLogs& logs, std::string_view name) {
    if (Status status = db.removeName(UserFile::Names, name); !status.ok()) return status;
    if (Status status = db.removePasswordLine(name); !status.ok()) return status;
    constexpr std::array kFlagFiles{UserFile::Admins, UserFile::CanChange, UserFile::MustChange,
                                    UserFile::Disabled};
    for (UserFile file : kFlagFiles) {
        if (Status status = db.removeName(file, name); !status.ok()) return status;
    }
    if (!logs.AppendLogLine(LogFile::Admin, logmsg::userDeleted(name))) {
        return Status::failure(InstallFile::AdminLog, FileOperation::Write);
    }
    return Status::success();
}

}  // namespace dw
