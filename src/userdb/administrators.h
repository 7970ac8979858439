#pragma once
// The administrators as the program counts and offers them: names of aprefs.ini that are
// users. A name left in aprefs.ini after its user went (or never made) is nobody.

#include <string>
#include <string_view>
#include <vector>

#include "status/status.h"
#include "userdb/userfiles.h"

namespace dw {

// Those of `listed` (names from aprefs.ini) that name a line of `userNamesContent`, the bytes
// of usernams.ini, case aside; in their order.
std::vector<std::string> administratorsWhoAreUsers(const std::vector<std::string>& listed,
                                                   std::string_view userNamesContent);

// The same, reading usernams.ini. When it cannot be read, nobody can be told apart and every
// name listed is kept: the log-in still asks each for its password.
std::vector<std::string> administratorsWhoAreUsers(const UserDatabase& database,
                                                   const std::vector<std::string>& listed);

// How many lines of aprefs.ini name a user of `userNamesContent`; a missing or unreadable
// aprefs.ini counts no one.
long long countAdministrators(const UserDatabase& database, std::string_view userNamesContent);

// The names the log-in offers, and the repair the reading made on the way.
struct [[nodiscard]] AdministratorNames {
    // The fields of aprefs.ini (comma-separated, quotes removed) that name a user, in file order.
    std::vector<std::string> names;
    // aprefs.ini could not be opened at first; the repair created it empty when missing.
    bool repairTried = false;
    // The repair failed, or the file still could not be read after it: the log-in cannot go on.
    Status status = Status::success();
};

// Reads aprefs.ini as the log-in offers it; a missing one is created empty and read again, once.
AdministratorNames ReadAdministratorNames(UserDatabase& database);

}  // namespace dw
