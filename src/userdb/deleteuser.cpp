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
    change.logWhenMade({logmsg::userDeleted(name)});
    // The rewrites share one directory: it is flushed once, at the end of the last step, so
    // that a flush that fails puts every file back like any other failing step.
    db.beginBatch();
    bool flushed = false;
    Status removed = Status::success();
    for (std::size_t i = 0; i < files.size() && removed.ok(); ++i) {
        const UserFile file = files[i];
        const bool last = i + 1 == files.size();
        removed = change.step(file, [&] {
            const Status status = file == UserFile::Passwords ? db.removePasswordLine(name)
                                                              : db.removeName(file, name);
            if (!last) return status;
            flushed = true;
            const Status durable = db.finishBatch();
            return status.ok() ? durable : status;
        });
    }
    // A step that failed earlier has had its files put back, each flushed by itself.
    if (!flushed) (void)db.finishBatch();
    if (!removed.ok()) return removed;
    return change.finish(logs);
}

// Everything of each user goes, its repair line included; the data directory is flushed once per
// user, for all seven of its files.
DeletionRun DeleteUsers(UserDatabase& db, EventLogs& logs, const std::vector<std::string>& names,
                        const BeforeDeletion& beforeEach) {
    DeletionRun run;
    for (std::size_t index = 0; index < names.size(); ++index) {
        std::string name = names[index];
        const NextDeletion next = beforeEach ? beforeEach(index, name) : NextDeletion::Delete;
        if (next == NextDeletion::Stop) break;
        if (next == NextDeletion::Skip) continue;
        const Status status = DeleteUser(db, logs, name, RepairEntry::Remove);
        if (!status.ok()) {
            run.status = status;
            break;
        }
        ++run.deleted;
        run.logMissed = run.logMissed || !status.logWritten();
    }
    return run;
}

}  // namespace dw
