#pragma once
// Adding many users as one change: the same files, lines and log lines as adding them one by
// one with "&Next ->", but one append or one safe rewrite per file for the whole batch.

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "logs/eventlogs.h"
#include "status/status.h"
#include "userdb/adduser.h"
#include "userdb/checkdatabase.h"
#include "userdb/userfiles.h"

namespace dw {

struct BatchRefusal {
    std::size_t index;  // into the batch
    NewUserRefusal reason;
};

// Every refused user of the batch, in batch order; nullopt when usernams.ini cannot be read.
std::optional<std::vector<BatchRefusal>> CheckNewUsers(const UserDatabase& database,
                                                       const std::vector<NewUser>& users);

struct AddUsersResult {
    // Every refused user, in batch order; when there is any, nothing was written.
    std::vector<BatchRefusal> refusals;
    // A file failure (usernams.ini unreadable, a write failing); success otherwise, possibly
    // without the log lines.
    Status status = Status::success();
    bool added() const { return refusals.empty() && status.ok(); }
};

// Checks every user first and writes nothing when one is refused. Then, as one change that is
// all or nothing (userchange.h): appends all names to usernams.ini and all password lines to
// pfile.ini, each in one opening; rewrites each flag file once for every user's rights (in the
// order aprefs, disable, cpass, mcpass, repair); and appends one "User added" line per user in
// one opening. A file that cannot be written stops the change before anything is written, or
// puts back every file already written; the failure names it and no log line is written. A log
// that cannot be written leaves the users added: a success without log.
// `progress`, when given, hears after each of the eight steps (seven files and the log).
using BatchProgress = std::function<void(std::size_t stepsDone, std::size_t steps)>;
inline constexpr std::size_t kBatchSteps = 8;
AddUsersResult AddUsers(UserDatabase& database, EventLogs& logs, const std::vector<NewUser>& users,
                        const BatchProgress& progress = nullptr);

}  // namespace dw
