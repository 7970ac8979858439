#include "userdb/recovery.h"

#include "platform/installfiles.h"
#include "platform/textfile.h"
#include "platform/wholefile.h"
#include "userdb/changejournal.h"

namespace dw {
namespace {

// A journal names a few files and the log lines of one change; anything far larger is no
// journal of ours, and is not read into memory.
constexpr std::uintmax_t kMaxJournalSize = 64u * 1024 * 1024;

std::optional<Journal> readJournal(FileSystem& files, const Path& path) {
    const auto size = files.sizeOf(path);
    if (!size || *size > kMaxJournalSize) return std::nullopt;
    const auto bytes = readWholeFile(files, path);
    if (!bytes) return std::nullopt;
    return decodeJournal(*bytes);
}

// Every step stands: the log lines are written again from where the log ended before them.
Recovery writeLogLines(FileSystem& files, const Journal& journal, EventLogs& logs) {
    if (journal.log) {
        const JournalEntry& log = *journal.log;
        const bool cut = log.undo == JournalEntry::Undo::Remove
                             ? files.remove(log.target)
                             : !files.exists(log.target) || files.cutTo(log.target, log.length);
        if (!cut) return Recovery::Failed;
    }
    if (!journal.messages.empty() && !logs.AppendLogLines(LogFile::Admin, journal.messages)) {
        return Recovery::Failed;
    }
    return Recovery::LogWritten;
}

}  // namespace

Recovery RecoverStoppedChange(FileSystem& files, const InstallDir& dir, EventLogs& logs) {
    const Path path = dir.resolve(openedPath(InstallFile::ChangeJournal));
    // A journal still being written when the program was stopped: no file was touched yet.
    const Path halfWritten = wholeFileTemporary(path);
    if (!files.exists(path) && !files.exists(halfWritten)) return Recovery::NothingFound;
    const auto lock = files.lockChanges(dir.resolve(openedPath(InstallFile::ChangeLock)),
                                        LockMode::Exclusive, kChangeLockWait);
    if (!lock) return Recovery::Busy;
    (void)files.remove(halfWritten);
    // Another program may have dealt with it while this one waited for the lock.
    if (!files.exists(path)) return Recovery::NothingFound;
    const std::optional<Journal> journal = readJournal(files, path);
    if (!journal) return Recovery::Failed;
    Recovery outcome = Recovery::Undone;
    if (journal->done) {
        outcome = writeLogLines(files, *journal, logs);
    } else if (!undoJournal(files, *journal) || !syncJournalDirectories(files, *journal)) {
        outcome = Recovery::Failed;
    }
    if (outcome == Recovery::Failed || !dropKeptCopies(files, *journal)) return Recovery::Failed;
    if (!files.remove(path) || !files.syncDirectory(path.parent_path())) return Recovery::Failed;
    return outcome;
}

std::string changeInProgressText(std::chrono::milliseconds waited) {
    const long long seconds = (waited.count() + 999) / 1000;
    return "The data files are being changed by another program, and the change did not end "
           "within " +
           std::to_string(seconds) + (seconds == 1 ? " second" : " seconds") +
           ".  Nothing was read.";
}

std::string recoveryText(Recovery recovery, const InstallDir& dir) {
    const std::string journal = dir.display(messagePath(InstallFile::ChangeJournal));
    switch (recovery) {
        case Recovery::NothingFound:
            return {};
        case Recovery::Undone:
            return "A change of the data files was stopped before it was complete.  It has been "
                   "undone: every file is as it was before it.";
        case Recovery::LogWritten:
            return "A change of the data files was stopped after every file was written.  It "
                   "stands, and its lines in the administration log have been written now.";
        case Recovery::Busy:
            return "A change of the data files is being made by another program.  Try again "
                   "when it is done.";
        case Recovery::Failed:
            return "A change of the data files was stopped before it was complete, and it "
                   "could not be undone.  The files may hold part of it.  " +
                   journal + " says which files it touched.";
    }
    return {};
}

}  // namespace dw
