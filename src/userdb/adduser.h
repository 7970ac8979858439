#pragma once
// Adding one user: its name to usernams.ini, its password line to pfile.ini, its rights to
// the five flag files, then "   - User added - '<name>'" in the administration log.

#include <string>

#include "logs/eventlogs.h"
#include "userdb/status.h"
#include "userdb/userfiles.h"
#include "userdb/userrights.h"

namespace dw {

// Where the new user goes in usernams.ini and pfile.ini.
enum class Placement {
    Last,   // appended, the files are not rewritten ("&Next ->")
    First,  // both files rewritten with the new user's line first ("&Done")
};

struct NewUser {
    std::string name;      // exactly as typed
    std::string password;  // exactly as typed
    Rights rights;
};

enum class AddOutcome {
    Added,
    AlreadyExists,  // usernams.ini lists the name (case aside); nothing was written
    Failed,         // see the status
};

struct AddResult {
    AddOutcome outcome;
    Status status;  // the failure when Failed, success otherwise
};

// Refuses a name usernams.ini already holds. All or nothing (see userchange.h): usernams.ini
// and pfile.ini must exist (else a Read failure), every file is checked and read before the
// first is written, and a write that fails puts back the files already written; the "User
// added" line is then not written. Every flag file is rewritten on every add, whichever way its
// right is set. A log line that cannot be written leaves the user added (success without log).
AddResult AddUser(UserDatabase& database, EventLogs& logs, const NewUser& user,
                  Placement placement);

}  // namespace dw
