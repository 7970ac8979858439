#pragma once
// One change of the user files, all or nothing. Adding, deleting, renaming a user or setting
// its rights rewrites several files one after the other; the locker program must never find a
// user half made or half gone. So every file a change will write is checked and read before the
// first is written, and a step that fails puts back every file the change had already written.

#include <functional>
#include <utility>
#include <vector>

#include "userdb/status.h"
#include "userdb/userfiles.h"

namespace dw {

// Whether a file the change writes may be missing beforehand.
enum class Presence {
    MayBeMissing,  // a flag file: a missing one is created or left missing
    MustExist,     // usernams.ini or pfile.ini of a user being added, renamed or changed
};

class UserChange {
  public:
    explicit UserChange(UserDatabase& database) : database_(database) {}
    UserChange(const UserChange&) = delete;
    UserChange& operator=(const UserChange&) = delete;

    // Names a file the change will write; called for every such file before the first step.
    // Fails, with nothing written, when the file cannot be replaced or read whole; otherwise
    // keeps what it holds, to put it back.
    Status prepare(UserFile file, Presence presence);
    // Runs one step that writes `file`, a prepared file. When the step fails, every file
    // written so far, this one included, is put back; the failure is returned, marked when a
    // file could not be put back.
    Status step(UserFile file, const std::function<Status()>& change);

  private:
    Status undo(const Status& failure);
    const UserDatabase::Snapshot* keptFor(UserFile file) const;

    UserDatabase& database_;
    std::vector<std::pair<UserFile, UserDatabase::Snapshot>> kept_;
    std::vector<UserFile> written_;
};

// The result of a change made in full, once its administration-log line was or was not written:
// a log that cannot be written never undoes or stops a change.
inline Status changeMade(bool logLineWritten) {
    return logLineWritten ? Status::success() : Status::successWithoutLog();
}

}  // namespace dw
