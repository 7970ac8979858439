#pragma once
// Adding one user: its name to usernams.ini, its password line to pfile.ini, its rights to
// the five flag files, then "   - User added - '<name>'" in the administration log.

#include <optional>
#include <string>

#include "logs/eventlogs.h"
#include "status/status.h"
#include "userdb/checkdatabase.h"
#include "userdb/fieldrules.h"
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

// The longest password the user editor's boxes take; the longest name is kMaxUserNameLength.
inline constexpr std::size_t kMaxPasswordLength = 18;

enum class NewUserRefusal {
    BlankName,               // the name is exactly empty (a name of blanks is a name)
    NameTooLong,             // more than kMaxUserNameLength characters
    NameHasControl,          // a control character; a line end would split the user's lines
    NameHasSeparator,        // "µ" would end the name early on its password line
    NameNotWindows1252,      // a character the files cannot hold
    PasswordTooLong,         // more than kMaxPasswordLength characters
    PasswordHasNul,          // NUL adds nothing to the code: "p\0w" would be stored as "pw"
    PasswordNotWindows1252,  // a character the files cannot hold
    AlreadyExists,           // usernams.ini lists the name, case aside
    RepeatedInBatch,         // an earlier user of the same batch has the name, case aside
};

// The refusal of a name or password by the rules of fieldrules.h, as a new user's refusal.
NewUserRefusal newUserRefusal(Field field, FieldRefusal refusal);

// The refusal that needs no file, if any: the rules of fieldrules.h on the name, then on the
// password.
std::optional<NewUserRefusal> checkNewUserFields(const NewUser& user);
// The same for a new password alone, as a password change takes it.
std::optional<NewUserRefusal> checkPasswordField(std::string_view password);

enum class AddOutcome {
    Added,
    Refused,        // the name or password breaks a rule of fieldrules.h; nothing was written
    AlreadyExists,  // usernams.ini lists the name (case aside); nothing was written
    Failed,         // see the status
};

struct AddResult {
    AddOutcome outcome;
    Status status;  // the failure when Failed, success otherwise
    std::optional<NewUserRefusal> refusal = std::nullopt;  // why, when Refused
};

// Refuses a name or password that breaks a rule of fieldrules.h, and a name usernams.ini
// already holds. All or nothing (see userchange.h): usernams.ini
// and pfile.ini must exist (else a Read failure), every file is checked and read before the
// first is written, and a write that fails puts back the files already written; the "User
// added" line is then not written. Every flag file is rewritten on every add, whichever way its
// right is set. A log line that cannot be written leaves the user added (success without log).
AddResult AddUser(UserDatabase& database, EventLogs& logs, const NewUser& user,
                  Placement placement);

}  // namespace dw
