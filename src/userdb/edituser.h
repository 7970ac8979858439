#pragma once
// Changing one existing user: its name, its password and its rights, each on its own or, as the
// User Options dialog's Save and the command line's modify make them, together as one change.

#include <optional>
#include <string>
#include <string_view>

#include "logs/eventlogs.h"
#include "status/status.h"
#include "userdb/userfiles.h"
#include "userdb/userrights.h"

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

// The rename's duplicate test: whether usernams.ini lists `newName` (case aside). The user's own
// line counts too, so a change of case only is refused. A Read failure when usernams.ini cannot
// be read.
struct NameTest {
    bool taken = false;
    Status status = Status::success();
};
NameTest IsNameTaken(const UserDatabase& database, std::string_view newName);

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

// What one Save of the User Options dialog, or one modify, makes of a user.
struct UserOptions {
    std::optional<std::string> newName;   // the name to rename the user to, if it is renamed
    std::optional<std::string> password;  // the new password as typed, if it changes
    Rights rights;                        // all five are written on every save
};

// Rename, password and rights as RenameUser, ChangePassword and ApplyRights (EachRight, the old
// name among the former names) make them, in this order, but as one change: every file is
// checked before the first is written, and a failure anywhere, or a kill, leaves the user with
// its old name, password and rights. The log lines follow in the same order once every file is
// written. AlreadyExists, with nothing written, when the new name is taken (IsNameTaken).
enum class SaveOutcome {
    Saved,
    AlreadyExists,  // the new name is taken; nothing was written
    Failed,         // see the status
};
struct SaveResult {
    SaveOutcome outcome;
    Status status;  // the failure when Failed, success otherwise
};
SaveResult SaveUserOptions(UserDatabase& database, EventLogs& logs, std::string_view name,
                           const UserOptions& options);

}  // namespace dw
