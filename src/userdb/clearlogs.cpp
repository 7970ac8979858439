#include "userdb/clearlogs.h"

#include "userdb/userchange.h"

namespace dw {
namespace {

constexpr LogFile kAllLogs[] = {LogFile::Admin, LogFile::Locker, LogFile::Error};

}  // namespace

Status ClearAllLogs(UserDatabase& database, EventLogs& logs) {
    // The change takes only files whose directory stands.
    if (!logs.makeDirectory())
        return Status::failure(installFile(LogFile::Admin), FileOperation::Write);
    UserChange change(database);
    for (const LogFile log : kAllLogs) {
        // Each log is replaced whole, so its content is put back whole when the change is undone.
        if (Status status = change.prepare(installFile(log), Presence::MayBeMissing);
            !status.ok()) {
            return status;
        }
    }
    // One moment for all three, so the three records of one action read the same.
    const std::string line = logs.clearedLine();
    for (const LogFile log : kAllLogs) {
        Status status = change.step(installFile(log), [&] {
            return logs.replaceContent(log, line)
                       ? Status::success()
                       : Status::failure(installFile(log), FileOperation::Write);
        });
        if (!status.ok()) return status;
    }
    return change.finish();
}

}  // namespace dw
