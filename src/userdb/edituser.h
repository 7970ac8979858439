#pragma once
// Changing one existing user: its name and its password. Its rights are written by
// ApplyRights (userrights.h).

#include <string>
#include <string_view>

#include "logs/eventlogs.h"
#include "status/status.h"
#include "userdb/userfiles.h"

namespace dw {

enum class RenameOutcome {
    Renamed,
    AlreadyExists,  // usernams.ini lists the new name (case aside), the user's own line too
    Failed,         // see the status
};

struct RenameResult {
    RenameOutcome outcome;
    Status status;  // the failure when Failed, success otherwise
};

// Replaces the user's lines in usernams.ini (whole-line rule) by `newName`, and the name part
// of its pfile.ini line (prefix rule) by the upper-cased new name, keeping the password field;
// then logs "   - User name changed from '<old>' to '<new>'". All or nothing (see
// userchange.h): both files must exist (a Read failure), and a failure puts back what was
// written and logs nothing. The flag files are left to ApplyRights, given the old name among
// its former names. A log line that cannot be written leaves the rename made.
RenameResult RenameUser(UserDatabase& database, EventLogs& logs, std::string_view oldName,
                        std::string_view newName);

// Replaces every password line of `name` by the upper-cased name and the password's field
// (a user without one keeps having none), then logs "   - Password change on user '<name>'".
// No log line when pfile.ini could not be rewritten; a log line that cannot be written leaves
// the password changed (success without log).
Status ChangePassword(UserDatabase& database, EventLogs& logs, std::string_view name,
                      std::string_view password);

}  // namespace dw
