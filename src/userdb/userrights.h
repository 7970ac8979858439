#pragma once
// The five rights of a user as the flag files hold them, and the one operation that writes
// them, in the one order the files are always written in.

#include <array>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "logs/eventlogs.h"
#include "status/status.h"
#include "userdb/userchange.h"
#include "userdb/userfiles.h"

namespace dw {

// The five check boxes as the administrator left them.
struct Rights {
    bool administrator = false;
    bool mayLogIn = true;
    bool mayChangePassword = true;
    bool mustChangePassword = false;
    bool repairAccount = false;
};

// Whether the user's name belongs in one flag file. disable.ini lists the users who may NOT log
// in, so its entry is the inverse of its check box.
struct FlagSetting {
    UserFile file;
    bool listed;
};

// aprefs.ini, disable.ini, cpass.ini, mcpass.ini, repair.ini, in this order.
std::array<FlagSetting, 5> flagSettings(const Rights& rights);

// Rewrites one flag file so that it lists `name` (once, as the last line if it was missing) or
// does not list it. Lines of `formerNames`, the names the user had before a rename, are dropped
// either way, so a renamed user keeps no stale entry under the old name.
Status applyFlag(UserDatabase& database, const FlagSetting& setting, std::string_view name,
                 const std::vector<std::string>& formerNames = {});

// Whether ApplyRights records each right in the administration log (the User Options save) or
// writes the flags silently (adding a user, which logs "User added" once).
enum class RightsLog { Silent, EachRight };

// The administration-log lines of a save of the five rights, in the files' order: the
// Administrator and Must Change boxes log only when checked, Log In and Change Password always.
std::vector<std::string> rightsLogMessages(std::string_view name, const Rights& rights);

// Prepares the five flag files as files of `change` (see userchange.h).
Status prepareRights(UserChange& change);
// Rewrites the five flag files for `name` in order, as steps of `change`, prepared by
// prepareRights. A failure has put back every file `change` had written.
Status writeRights(UserChange& change, UserDatabase& database, std::string_view name,
                   const Rights& rights, const std::vector<std::string>& formerNames = {});

// Rewrites the five flag files for `name` in order, all or nothing (see userchange.h); then,
// with EachRight, logs each file's line (if its branch has one) in the same order. A failure
// leaves every flag file as it was and logs nothing; a log line that cannot be written leaves
// the rights written and makes the result a success without log.
Status ApplyRights(UserDatabase& database, EventLogs& logs, std::string_view name,
                   const Rights& rights, RightsLog log,
                   const std::vector<std::string>& formerNames = {});

}  // namespace dw

namespace dw {

// The rights of many users from one reading of each flag file, as the flag files hold them
// (case aside). A flag file that cannot be read lists nobody.
class RightsIndex {
  public:
    static RightsIndex read(const UserDatabase& database);
    Rights rightsOf(std::string_view name) const;

  private:
    std::array<std::unordered_set<std::string>, 5> listed_;  // upper-cased, in flagSettings order
};

// One user as the User Options dialog opens it.
struct [[nodiscard]] LoadedUser {
    // Failure: usernams.ini could not be read, and nothing else was.
    Status status = Status::success();
    // Whether some line of usernams.ini is the user (whole-line rule).
    bool found = false;
    // The user's rights as the five flag files hold them; meaningful only when found.
    Rights rights;
};

// Reads usernams.ini and, when it lists `name`, the five flag files. A flag file that is missing
// or cannot be read lists nobody.
LoadedUser LoadUser(const UserDatabase& database, std::string_view name);

}  // namespace dw
