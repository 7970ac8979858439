#pragma once
// The five rights of a user as the flag files hold them. Plain bytes, no windows: both user
// dialogs write the flags through here, in the one order the files are always written in.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "userdb/userfiles.h"

namespace dw::editor {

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

}  // namespace dw::editor
