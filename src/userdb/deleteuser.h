#pragma once
// Deleting one user: every line of it leaves the per-user files, and the administration log
// records it.

#include <string_view>

#include "logs/eventlogs.h"
#include "userdb/status.h"
#include "userdb/userfiles.h"

namespace dw {

// Removes the user from usernams.ini (whole-line rule), pfile.ini (prefix rule), then aprefs,
// cpass, mcpass and disable, and appends "   - User deleted - '<name>'" to the administration
// log. repair.ini is left alone: the Delete command clears it itself, the database check does
// not. The data directory is flushed once for all six files. A file that does not exist holds
// nothing of the user and is not created. A file that cannot be rewritten stops the deletion at
// once: the failure names it, the files already rewritten stay so, and no log line claims a
// deletion that did not happen.
Status DeleteUser(UserDatabase& db, EventLogs& logs, std::string_view name);

}  // namespace dw
