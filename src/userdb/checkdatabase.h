#pragma once
// The database check: a fixed sequence of consistency checks over the user database, each
// inconsistent user offered for deletion. The engine asks its questions through a callback, so
// the Check Database dialog asks with message boxes and the command line answers from its
// flags. It never writes a file itself: every repair is a DeleteUser.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "logs/eventlogs.h"
#include "status/status.h"
#include "userdb/orphanentries.h"
#include "userdb/userfiles.h"

namespace dw {

// A name of this many characters is fine; one more is too long for the locker's name box.
inline constexpr std::size_t kMaxUserNameLength = 18;

enum class CheckStage {
    Administrators,   // aprefs.ini holds at least one name
    Users,            // usernams.ini holds at least one name
    PasswordEntries,  // every user has a line in pfile.ini
    NameLengths,      // no user name is longer than kMaxUserNameLength
    OrphanEntries,    // no flag file or password line names someone who is not a user
};

enum class FindingKind {
    NoAdministrators,  // information only: the run goes on
    NoUsers,           // the run ends, without the closing message
    NoPasswordEntry,   // a question about `name`: Yes deletes, No goes on, Cancel ends the run
    NameTooLong,       // the same question for a name longer than kMaxUserNameLength
    // A question about a line of `file` naming `name`, who is not a user: Yes removes the
    // line. The lines answered Yes are removed together once the pass ends (or is cancelled).
    OrphanEntry,
};

struct Finding {
    FindingKind kind;
    std::string name;  // the user exactly as read from usernams.ini; empty for the first two
    UserFile file = UserFile::Names;  // for OrphanEntry: the file holding the line
};

// The answer to a finding. Only the questions' answers count; NoAdministrators and NoUsers
// are information and their answer is ignored.
enum class Answer { Yes, No, Cancel };

// Whether a finding is a question (Yes/No/Cancel) rather than information.
bool isQuestion(FindingKind kind);

// The messages of the check, in Windows-1252, exactly as the user sees them. A file is named
// as `fileShown` gives it, by default as messages spell it ("\DATA\APREFS.INI").
std::string findingText(const Finding& finding, std::string_view fileShown = {});
// The finding stated without its question, for a report where nobody is asked.
std::string findingStatement(const Finding& finding, std::string_view fileShown = {});
std::string_view findingTitle(FindingKind kind);
inline constexpr std::string_view kCheckFinishedText = "Finished Checking Database";
inline constexpr std::string_view kCheckFinishedTitle = "Information";
// What a window may show while a stage runs, e.g. "Checking for a valid user".
std::string_view stageText(CheckStage stage);

struct CheckProgress {
    CheckStage stage;
    std::size_t examined;  // names looked at so far in this pass (0 at its start)
    std::size_t total;     // names in this pass; 0 for the two counting stages
};

struct CheckCallbacks {
    // Called for every finding, in order. Without it every question is answered No.
    std::function<Answer(const Finding&)> report;
    // Called when a stage or pass begins and every so many names; optional. Returning false
    // stops the run at once, as a Cancel would (a window being closed).
    std::function<bool(const CheckProgress&)> progress;
};

enum class CheckOutcome {
    Finished,   // every check ran to the end: show "Finished Checking Database"
    NoUsers,    // ended after the NoUsers finding
    Cancelled,  // a question was answered Cancel, or progress asked to stop
    Failed,     // a file could not be read, or a DeleteUser failed: see `status`
};

struct CheckResult {
    CheckOutcome outcome = CheckOutcome::Finished;
    Status status = Status::success();  // the failure when outcome is Failed
    std::size_t deletedUsers = 0;       // DeleteUser calls that succeeded
    std::size_t removedEntries = 0;     // orphan entries removed
    // A deletion stood but its line could not be written to the administration log.
    bool unloggedDeletion = false;
};

// Runs the whole check. A missing aprefs.ini counts as no administrators; a missing
// usernams.ini or pfile.ini ends the run with a Read failure naming it. A DeleteUser that fails
// ends the run with its Status, so a user who cannot be deleted is never asked about again; so
// does a user reported again after a deletion that claimed success (a Write failure naming
// usernams.ini), so a run that answers Yes to everything always ends.
// Each pass reads pfile.ini once, so a pass is linear in the size of the files. The last pass
// offers every orphan entry (orphanentries.h) and removes those answered Yes as one change.
CheckResult CheckDatabase(UserDatabase& db, EventLogs& logs, const CheckCallbacks& callbacks);

}  // namespace dw
