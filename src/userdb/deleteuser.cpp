#include "userdb/deleteuser.h"

#include <vector>

#include "logs/messages.h"
#include "userdb/userchange.h"

namespace dw {
namespace {

// The files in the order they are rewritten: usernams.ini (whole-line rule), pfile.ini (prefix
// rule), then aprefs, cpass, mcpass, disable and, for the Delete command, repair.
std::vector<UserFile> filesToClear(RepairEntry repair) {
    std::vector<UserFile> files{UserFile::Names,     UserFile::Passwords,  UserFile::Admins,
                                UserFile::CanChange, UserFile::MustChange, UserFile::Disabled};
    if (repair == RepairEntry::Remove) files.push_back(UserFile::Repair);
    return files;
}

}  // namespace

Status DeleteUser(UserDatabase& db, EventLogs& logs, std::string_view name, RepairEntry repair) {
    const std::vector<UserFile> files = filesToClear(repair);
    UserChange change(db);
    for (UserFile file : files) {
        if (Status status = change.prepare(file, Presence::MayBeMissing); !status.ok()) {
            return status;
        }
    }
    for (UserFile file : files) {
        Status status = change.step(file, [&] {
            return file == UserFile::Passwords ? db.removePasswordLine(name)
                                               : db.removeName(file, name);
        });
        if (!status.ok()) return status;
    }
    return changeMade(logs.AppendLogLine(LogFile::Admin, logmsg::userDeleted(name)));
}

}  // namespace dw
