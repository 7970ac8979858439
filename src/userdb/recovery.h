#pragma once
// Recovery at start: a journal left in the data directory means a change was stopped half-way
// (the program killed, the machine switched off). Whichever program starts next, the window or
// any command, finishes or undoes that change before it does anything else, under the change
// lock taken alone, so that what it then reads is the truth.

#include <chrono>
#include <string>

#include "logs/eventlogs.h"
#include "platform/filesystem.h"
#include "platform/installdir.h"

namespace dw {

enum class Recovery {
    NothingFound,  // no change was stopped
    Undone,        // a stopped change was undone in every file
    LogWritten,    // a stopped change had written every file; its log lines were written now
    Busy,          // the change lock could not be taken: a change is running
    Failed,        // the journal could not be read, or a file could not be put back
};

// Looks for a journal and deals with it.
Recovery RecoverStoppedChange(FileSystem& files, const InstallDir& dir, EventLogs& logs);

// For a reader that waited for the change lock in vain (Windows-1252).
std::string changeInProgressText(std::chrono::milliseconds waited);

// What was found and done, said once (Windows-1252); empty for NothingFound.
std::string recoveryText(Recovery recovery, const InstallDir& dir);

}  // namespace dw
