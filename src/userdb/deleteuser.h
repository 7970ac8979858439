#pragma once
// Deleting one user: every line of it leaves the per-user files, and the administration log
// records it.

#include <string_view>

#include "logs/eventlogs.h"
#include "userdb/status.h"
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
// it and no log line is written. A log line that cannot be written does not undo the deletion:
// the result is then a success without log.
Status DeleteUser(UserDatabase& db, EventLogs& logs, std::string_view name,
                  RepairEntry repair = RepairEntry::Keep);

}  // namespace dw
