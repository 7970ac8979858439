#include "userdb/recovery.h"

#include <chrono>
#include <cstdint>
#include <random>

#include "platform/textfile.h"
#include "platform/wholefile.h"
#include "userdb/changejournal.h"

namespace dw {
namespace {

// The journal as found, or why it cannot be used; `unreadable` when it may well be one that
// this user cannot open, which is left for someone who can.
struct Found {
    std::optional<Journal> journal;
    JournalProblem problem = JournalProblem::NotAJournal;
    bool unreadable = false;
};

Found readJournal(FileSystem& files, const Path& path) {
    Found found;
    if (files.isLink(path) || files.isSomethingElse(path)) {
        found.problem = JournalProblem::NotAFile;
        return found;
    }
    const auto size = files.sizeOf(path);
    if (size && *size > kMaxJournalSize) {
        found.problem = JournalProblem::TooLarge;
        return found;
    }
    // Never through a link, even one planted since the question above.
    const auto bytes = readWholeFileNoLink(files, path);
    if (!bytes || !size) {
        found.unreadable = true;
        return found;
    }
    if (bytes->size() > kMaxJournalSize) {
        found.problem = JournalProblem::TooLarge;
        return found;
    }
    found.journal = decodeJournal(*bytes);
    return found;
}

// A name beside the journal that nothing has: the journal's own name and a random number.
Path asideName(const Path& journal, std::mt19937& random) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string suffix = ".aside-";
    for (int i = 0; i < 8; ++i) suffix += kHex[random() & 0xF];
    Path name = journal;
    name += suffix;
    return name;
}

// Renames a journal that cannot be used out of the way, never over anything that is there.
RecoveryResult setAside(FileSystem& files, const Path& journal, JournalProblem problem) {
    RecoveryResult result{Recovery::NotSetAside};
    result.problem = problem;
    // The clock as well, where a system's random device is not random.
    std::random_device device;
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    std::mt19937 random(device() ^ static_cast<std::uint32_t>(now));
    for (int attempt = 0; attempt < 8; ++attempt) {
        const Path name = asideName(journal, random);
        if (!files.renameNoReplace(journal, name)) continue;
        (void)files.syncDirectory(journal.parent_path());
        result.outcome = Recovery::SetAside;
        result.setAsideAs = name;
        return result;
    }
    return result;
}

// Every step stands: the log lines are written again from where the log ended before them,
// each only when it is a line this program writes.
RecoveryResult writeLogLines(FileSystem& files, const InstallDir& dir, const Journal& journal,
                             EventLogs& logs) {
    RecoveryResult result{Recovery::LogWritten};
    if (journal.log) {
        const JournalEntry& log = *journal.log;
        const Path target = undoNamesOf(files, dir, log).target;
        const bool cut = log.undo == JournalEntry::Undo::Remove
                             ? files.remove(target)
                             : !files.exists(target) || files.cutToNoLink(target, log.length);
        if (!cut) return {Recovery::LogNotWritten};
    }
    std::vector<std::string> lines;
    for (const std::string& message : journal.messages) {
        if (isOwnLogMessage(message)) lines.push_back(message);
    }
    result.droppedLines = journal.messages.size() - lines.size();
    if (!lines.empty() && !logs.AppendLogLines(LogFile::Admin, lines)) {
        return {Recovery::LogNotWritten};
    }
    return result;
}

// A whole journal of this program's, under the lock: the change is finished or undone, and the
// journal removed once nothing of it is left to do.
RecoveryResult carryOut(FileSystem& files, const InstallDir& dir, const Path& path,
                        const Journal& journal, EventLogs& logs) {
    RecoveryResult result{Recovery::Undone};
    if (journal.done) {
        result = writeLogLines(files, dir, journal, logs);
        if (result.outcome == Recovery::LogNotWritten) return result;
    } else if (!undoJournal(files, dir, journal) || !syncJournalDirectories(files, dir, journal)) {
        return {Recovery::Failed};
    }
    // What stays of the clearing up is cleared up by the next program to start.
    if (dropKeptCopies(files, dir, journal) && files.remove(path)) {
        (void)files.syncDirectory(path.parent_path());
    }
    return result;
}

RecoveryResult notLocked(const LockAttempt& lock, bool journalThere) {
    RecoveryResult result{Recovery::Busy};
    result.reason = lock.reason();
    switch (lock.refusal()) {
        case LockRefusal::Busy:
            return result;
        case LockRefusal::NotPermitted:
            result.outcome = Recovery::NotPermitted;
            break;
        case LockRefusal::Failed:
            result.outcome = Recovery::LockFailed;
            break;
    }
    // Only a journal still being written: the change has not touched a file yet.
    if (!journalThere) result.outcome = Recovery::NothingFound;
    return result;
}

}  // namespace

RecoveryResult RecoverStoppedChange(FileSystem& files, const InstallDir& dir, EventLogs& logs) {
    const Path path = dir.resolve(openedPath(InstallFile::ChangeJournal));
    const auto there = [&files](const Path& name) {
        return files.exists(name) || files.isLink(name);
    };
    // A journal still being written when the program was stopped: no file was touched yet.
    const Path halfWritten = wholeFileTemporary(path);
    if (!there(path) && !there(halfWritten)) return {};
    const LockAttempt lock = files.lockChanges(dir.resolve(openedPath(InstallFile::ChangeLock)),
                                               LockMode::Exclusive, kChangeLockWait);
    if (!lock.taken()) return notLocked(lock, there(path));
    (void)files.remove(halfWritten);
    // Another program may have dealt with it while this one waited for the lock.
    if (!there(path)) return {};
    const Found found = readJournal(files, path);
    if (found.unreadable) return {Recovery::Unreadable};
    if (!found.journal) return setAside(files, path, found.problem);
    if (const auto linked = linkNotOfTheChange(files, dir, *found.journal)) {
        RecoveryResult result = setAside(files, path, JournalProblem::LinkAppeared);
        result.linked = *linked;
        return result;
    }
    return carryOut(files, dir, path, *found.journal, logs);
}

bool readingMayGoOn(const RecoveryResult& recovery) {
    switch (recovery.outcome) {
        case Recovery::NothingFound:
        case Recovery::Undone:
        case Recovery::LogWritten:
        case Recovery::LogNotWritten:
        case Recovery::SetAside:
        case Recovery::NotSetAside:
            return true;
        case Recovery::Busy:
        case Recovery::NotPermitted:
        case Recovery::Unreadable:
        case Recovery::LockFailed:
        case Recovery::Failed:
            return false;
    }
    return false;
}

}  // namespace dw
