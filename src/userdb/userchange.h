#pragma once
// One change of the installation's files, all or nothing, even when the program is killed.
// Adding, deleting, renaming a user, setting its rights, an import and a restore write several
// files one after the other; the locker program must never find a user half made or half gone.
// So every file a change will write is checked before the first is written; then a journal
// (changejournal.h) records how to undo each of them and is flushed; then the steps run; a
// step that fails undoes every file, without needing any free space. Once every step is
// written the log lines follow and the journal is removed. A program that finds a journal
// left behind finishes or undoes the change (recovery.h).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "logs/eventlogs.h"
#include "platform/changelock.h"
#include "status/status.h"
#include "userdb/changejournal.h"
#include "userdb/userfiles.h"

namespace dw {

// Whether a file the change writes may be missing beforehand.
enum class Presence {
    MayBeMissing,  // a flag file: a missing one is created or left missing
    MustExist,     // usernams.ini or pfile.ini of a user being added, renamed or changed
};

// How the change writes a file, which decides how it is undone.
enum class Writing {
    Rewrite,  // the safe rewrite: the file and its X.old are put back
    Append,   // lines appended: the file is cut back to its old length
    Replace,  // the whole-file writer (no X.old): the file is put back
};

class UserChange {
  public:
    explicit UserChange(UserDatabase& database);
    // A change begun and neither finished nor failed is undone.
    ~UserChange();
    UserChange(const UserChange&) = delete;
    UserChange& operator=(const UserChange&) = delete;

    // Names a file the change will write; called for every such file before the first step.
    // Fails, with nothing written, when the file cannot be replaced or read.
    Status prepare(UserFile file, Presence presence, Writing writing = Writing::Rewrite);
    // Any other file of the installation, replaced whole (the preference files of a restore).
    Status prepare(InstallFile file, Presence presence, Writing writing = Writing::Replace);
    // The administration-log lines the change writes once it stands; set before the first step.
    void logWhenMade(std::vector<std::string> messages) { messages_ = std::move(messages); }

    // Runs one step that writes `file`, a prepared file; the first step writes the journal.
    // When the step fails, every prepared file is put back as it was before the change; the
    // failure is returned, marked when a file could not be put back.
    Status step(UserFile file, const std::function<Status()>& change);
    Status step(InstallFile file, const std::function<Status()>& change);
    // Every step is written: writes the log lines and ends the change. A log that cannot be
    // written never undoes the change; the result says so.
    Status finish(EventLogs& logs);
    // The same for a change that writes no log lines (a restore).
    Status finish();

  private:
    struct Planned {
        InstallFile file;
        Path path;
        Writing writing;
    };
    Status plan(InstallFile file, const Path& path, Writing writing);
    Status begin();
    Status lock();
    Status planUndo(JournalEntry& entry, const Planned& planned);
    Status keepCopies();
    Status undo(const Status& failure);
    Status finish(EventLogs* logs);
    void end();
    Path journalPath() const;

    enum class State { Preparing, Writing, Ended };
    UserDatabase& database_;
    FileSystem& files_;
    std::vector<Planned> planned_;
    std::vector<std::string> messages_;
    Journal journal_;
    State state_ = State::Preparing;
    std::optional<LockAttempt> lock_;
};

// The result of a change made in full, once its administration-log line was or was not written:
// a log that cannot be written never undoes or stops a change.
inline Status changeMade(bool logLineWritten) {
    return logLineWritten ? Status::success() : Status::successWithoutLog();
}

}  // namespace dw
