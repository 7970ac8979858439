#pragma once
// Recovery at start: a journal left in the data directory means a change was stopped half-way
// (the program killed, the machine switched off). Whichever program starts next, the window or
// any command, finishes or undoes that change before it does anything else, under the change
// lock taken alone, so that what it then reads is the truth.
//
// The data directory may be shared with others who may write it, so a journal is trusted with
// nothing beyond the installation's own files (changejournal.h). One that is not a whole
// journal of this program's, or whose undo would now go through a link the change never went
// through, is set aside under a new name with nothing done by it, and the program goes on as if
// there were none: such a journal was never acted on, since a change writes its journal whole
// before it touches a file. Whoever may not lock the data does not recover anything: with no
// journal there, such a user reads without the lock; with one, the programs stop for the
// next run of someone who may.

#include <chrono>
#include <cstddef>
#include <string>

#include "logs/eventlogs.h"
#include "platform/filesystem.h"
#include "platform/installdir.h"
#include "platform/installfiles.h"

namespace dw {

enum class Recovery {
    NothingFound,   // no change was stopped
    Undone,         // a stopped change was undone in every file
    LogWritten,     // a stopped change had written every file; its log lines were written now
    LogNotWritten,  // the same, but its log lines could not be written: the journal keeps them
    SetAside,       // a journal that could not be used was renamed, and nothing done by it
    NotSetAside,    // the same, but it could not be renamed: it stays, and no change is made
    Busy,           // the change lock stayed held: a change is running
    NotPermitted,   // a journal is there, and this user may not lock the data to deal with it
    Unreadable,     // a journal is there that this user cannot read
    LockFailed,     // a journal is there, and the change lock failed otherwise
    Failed,         // a stopped change could not be undone in every file
};

// Why a journal found was not used.
enum class JournalProblem {
    NotAFile,      // a symbolic link, a directory or anything else but a plain file
    TooLarge,      // larger than any journal of a change can be
    NotAJournal,   // empty, cut short, unsealed, damaged, or naming files no change writes
    LinkAppeared,  // a file that was no link when the change began is one now
};

struct RecoveryResult {
    RecoveryResult() = default;
    // An outcome that needs nothing more said.
    RecoveryResult(Recovery what) : outcome(what) {}  // NOLINT(google-explicit-constructor)

    Recovery outcome = Recovery::NothingFound;
    JournalProblem problem = JournalProblem::NotAJournal;  // SetAside, NotSetAside
    InstallFile linked = InstallFile::ChangeJournal;       // LinkAppeared: the file
    Path setAsideAs;                                       // SetAside: the journal's new name
    std::size_t droppedLines = 0;  // LogWritten: log lines left out, as none of this program's
    std::string reason;            // a lock refused: the system's words, if any
};

// Looks for a journal and deals with it.
RecoveryResult RecoverStoppedChange(FileSystem& files, const InstallDir& dir, EventLogs& logs);

// Whether the program may read the data after this recovery. The window program and the command
// line both stop when not.
bool readingMayGoOn(const RecoveryResult& recovery);

// For a reader that waited for the change lock in vain (Windows-1252).
std::string changeInProgressText(std::chrono::milliseconds waited);

// What was found and done, said once (Windows-1252), the files named as they are on the disk;
// empty for NothingFound.
std::string recoveryText(const RecoveryResult& recovery, const InstallDir& dir);

}  // namespace dw
