// What recovery found and did, in words; every file named as it is on the disk.

#include "userdb/recovery.h"

namespace dw {
namespace {

// Resolves the file's installation-relative path and returns it in the form the installation shows
// it, so each message names the file as it stands on the disk.
std::string onDisk(const InstallDir& dir, InstallFile file) {
    return dir.shown(dir.resolve(openedPath(file)));
}

// An empty reason adds nothing, so no empty "()" appears; a reason such as "denied" becomes "
// (denied)", ready to sit before the sentence's closing punctuation.
std::string inBrackets(const std::string& reason) {
    return reason.empty() ? std::string() : " (" + reason + ")";
}

// Returns the middle of notUsedText's sentence, the part after the journal's name, so each phrase
// starts with a verb.
std::string problemText(const RecoveryResult& recovery, const InstallDir& dir) {
    switch (recovery.problem) {
        case JournalProblem::NotAFile:
            return "is not a plain file";
        case JournalProblem::TooLarge:
            return "is larger than any journal can be";
        case JournalProblem::NotAJournal:
            return "is not a whole journal written by this program";
        case JournalProblem::LinkAppeared:
            return "names " + onDisk(dir, recovery.linked) +
                   ", which has become a symbolic link since the change began";
    }
    // Reached only for a value outside the four problems; the sentence then has nothing between
    // its commas.
    return {};
}

// "The journal of a stopped change, J, is ..., so nothing was done by it."
std::string notUsedText(const RecoveryResult& recovery, const InstallDir& dir) {
    // Shared by SetAside and NotSetAside, which differ only in the sentence appended after this
    // one.
    return "The journal of a stopped change, " + onDisk(dir, InstallFile::ChangeJournal) + ", " +
           problemText(recovery, dir) + ", so nothing was done by it.";
}

// Zero adds nothing, so the LogWritten text ends at its own period; otherwise the two leading
// spaces join it to that text, as between its other sentences, and the count picks singular or
// plural.
std::string droppedText(std::size_t dropped) {
    if (dropped == 0) return {};
    if (dropped == 1) return "  1 of its lines was left out, as it is no line this program writes.";
    return "  " + std::to_string(dropped) +
           " of its lines were left out, as they are no lines this program writes.";
}

}  // namespace

// Rounds up to whole seconds, so a wait never reads shorter than it was: 1500 ms gives 2, 1000 ms
// gives 1, 1 ms gives "1 second".
std::string changeInProgressText(std::chrono::milliseconds waited) {
    const long long seconds = (waited.count() + 999) / 1000;
    return "The data files are being changed by another program, and the change did not end "
           "within " +
           std::to_string(seconds) + (seconds == 1 ? " second" : " seconds") +
           ".  Nothing was read.";
}

std::string recoveryText(const RecoveryResult& recovery, const InstallDir& dir) {
    // Named once here for the outcomes that mention the journal.
    const std::string journal = onDisk(dir, InstallFile::ChangeJournal);
    switch (recovery.outcome) {
        case Recovery::NothingFound:
            return {};
        case Recovery::Undone:
            return "A change of the data files was stopped before it was complete.  It has been "
                   "undone: every file is as it was before it.";
        case Recovery::LogWritten:
            return "A change of the data files was stopped after every file was written.  It "
                   "stands, and its lines in the administration log have been written now." +
                   droppedText(recovery.droppedLines);
        case Recovery::LogNotWritten:
            return "A change of the data files was stopped after every file was written.  It "
                   "stands, but its lines in the administration log could not be written.  " +
                   journal + " keeps them, and no change can be made until they are written.";
        case Recovery::SetAside:
            // setAsideAs is the new name the journal was renamed to, shown as on the disk.
            return notUsedText(recovery, dir) + "  It has been set aside as " +
                   dir.shown(recovery.setAsideAs) + ".";
        case Recovery::NotSetAside:
            return notUsedText(recovery, dir) +
                   "  It could not be set aside, and no change can be made until it is removed.";
        case Recovery::Busy:
            return "A change of the data files is being made by another program.  Try again "
                   "when it is done.";
        // With a journal there, this user can neither finish nor undo it; the reason, if the
        // system gave one, is placed before the semicolon.
        case Recovery::NotPermitted:
            return "The data files are being changed, or a change of them was stopped before it "
                   "was complete: " +
                   journal +
                   " is there.  This user may not lock the data files to finish or "
                   "undo the change" +
                   inBrackets(recovery.reason) +
                   "; the next command run by someone who may change the data files will.  "
                   "Nothing was read.";
        case Recovery::Unreadable:
            return "A change of the data files was stopped before it was complete, and its "
                   "journal " +
                   journal +
                   " could not be read.  The next command run by someone who may read and "
                   "change the data files will finish or undo it.  Nothing was read.";
        case Recovery::LockFailed:
            return "A change of the data files was stopped before it was complete, and " +
                   onDisk(dir, InstallFile::ChangeLock) +
                   " could not be locked to finish or undo it" + inBrackets(recovery.reason) +
                   ".  Nothing was read.";
        case Recovery::Failed:
            return "A change of the data files was stopped before it was complete, and it "
                   "could not be undone.  The files may hold part of it.  " +
                   journal + " says which files it touched.";
    }
    // Reached only for an outcome outside the enumerators, which then yields no text, like
    // NothingFound.
    return {};
}

}  // namespace dw
