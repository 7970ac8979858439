#pragma once
// The administrator log-in check of the two log-in dialogs: the name must be a whole line of
// aprefs.ini and the name with the encoded password a whole line of pfile.ini, both compared
// upper-cased. Failures are logged before the caller tells the user.

#include <optional>
#include <string>

#include "logs/eventlogs.h"
#include "userdb/userfiles.h"

namespace dw {

struct LogInAttempt {
    std::string name;  // as typed; the bytes the log line shows
    // False when the typed name has characters Windows-1252 cannot hold: no file lists it.
    bool nameStorable = true;
    // nullopt when the typed password has such characters: it matches nothing.
    std::optional<std::string> password;
};

enum class LogInOutcome {
    Admitted,
    NotAnAdministrator,   // logged "   - User failed to open administration.  User:  '<name>'"
    WrongPassword,        // logged "   - Invalid password while opening Admin.  User:  '<name>'"
    PasswordsUnreadable,  // pfile.ini could not be opened; nothing logged
};

// A missing aprefs.ini lists nobody, so the name is then not an administrator's.
LogInOutcome CheckAdministratorLogIn(const UserDatabase& database, EventLogs& logs,
                                     const LogInAttempt& attempt);

}  // namespace dw
