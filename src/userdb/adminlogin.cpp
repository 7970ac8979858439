#include "userdb/adminlogin.h"

#include <algorithm>

#include "logs/messages.h"
#include "platform/text1252.h"
#include "userdb/password.h"

namespace dw {
namespace {

// A name left in aprefs.ini without its user is nobody, as the log-in list and the counts
// treat it. When usernams.ini cannot be read nobody can be told apart, and the password decides.
bool isUserOrCannotTell(const UserDatabase& database, const std::string& name) {
    const auto names = database.readLines(UserFile::Names);
    if (!names) return true;
    const std::string key = upper1252(name);
    return std::any_of(names->begin(), names->end(),
                       [&](const std::string& line) { return upper1252(line) == key; });
}

}  // namespace

LogInOutcome CheckAdministratorLogIn(const UserDatabase& database, EventLogs& logs,
                                     const LogInAttempt& attempt) {
    // The failure is on disk before the user is told, so the record survives however the
    // program is stopped.
    if (!attempt.nameStorable || !database.containsName(UserFile::Admins, attempt.name) ||
        !isUserOrCannotTell(database, attempt.name)) {
        (void)logs.AppendLogLine(LogFile::Admin, logmsg::notAnAdministrator(attempt.name));
        return LogInOutcome::NotAnAdministrator;
    }
    const auto lines = database.readLines(UserFile::Passwords);
    if (!lines) return LogInOutcome::PasswordsUnreadable;
    // Whole lines, name and code together; only the case of the name is ignored.
    const std::string expected =
        upper1252(attempt.name + EncodePassword(attempt.password.value_or(std::string())));
    const bool matched = std::any_of(lines->begin(), lines->end(), [&](const std::string& line) {
        return upper1252(line) == expected;
    });
    if (!attempt.password || !matched) {
        (void)logs.AppendLogLine(LogFile::Admin, logmsg::invalidPassword(attempt.name));
        return LogInOutcome::WrongPassword;
    }
    return LogInOutcome::Admitted;
}

}  // namespace dw
