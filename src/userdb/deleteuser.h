#pragma once
// Deleting one user: every line of it leaves the per-user files, and the administration log
// records it.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "logs/eventlogs.h"
#include "status/status.h"
#include "userdb/userfiles.h"

namespace dw {

// Whether the deletion also clears the user's line in repair.ini: the Delete command does, the
// database check does not.
enum class RepairEntry { Keep, Remove };

// Removes the user from usernams.ini (whole-line rule), pfile.ini (prefix rule), then aprefs,
// cpass, mcpass and disable (and repair.ini when asked), and appends "   - User deleted -
// '<name>'" to the administration log. A file that does not exist holds nothing of the user and
// is not created. All or nothing: every file is checked and read before the first is written,
// and when one cannot be rewritten the files already rewritten are put back; the failure names
// it and no log line is written. The data directory is flushed once for all the files. A log line
// that cannot be written does not undo the deletion: the result is then a success without log.
Status DeleteUser(UserDatabase& db, EventLogs& logs, std::string_view name,
                  RepairEntry repair = RepairEntry::Keep);

// What becomes of the next name of a DeleteUsers run, as the front end decides.
enum class NextDeletion {
    Delete,  // delete it
    Skip,    // leave it and go on with the next name (a name that is no user)
    Stop,    // delete no more (the administrator said No, or cancelled)
};

// How many users a DeleteUsers run deleted, and how it ended.
struct [[nodiscard]] DeletionRun {
    // The first deletion that failed; that user is whole again and the run stopped there.
    Status status = Status::success();
    std::size_t deleted = 0;
    // Some deletion stands without its administration-log line; told once for the whole run.
    bool logMissed = false;
    bool ok() const { return status.ok(); }
};

// Asked before each name, with its position in `names`; may replace the name by the entry it
// stands for (the line of usernams.ini that a name typed in another case matches).
using BeforeDeletion = std::function<NextDeletion(std::size_t index, std::string& name)>;

// The Delete command for several users: each name deleted as DeleteUser with its repair.ini line,
// one after the other, each all or nothing. The first failure stops the run, since going on would
// meet the same file; the users deleted before it stay deleted.
DeletionRun DeleteUsers(UserDatabase& db, EventLogs& logs, const std::vector<std::string>& names,
                        const BeforeDeletion& beforeEach);

}  // namespace dw
