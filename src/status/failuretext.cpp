/*
 * Builds the Windows-1252 messages for a failed operation on the installation's files. fileFailed
 * names the file and what failed, and for a lock it adds why. reasonOf adds the system's reason in
 * brackets. endWith closes the text with a full stop and the consequence sentence. The three
 * failureText overloads share endWith. The copy overload places the reason in one of two spots,
 * depending on whether the source could not be read or the copy could not be written.
 */
#include "status/failuretext.h"

#include "platform/text1252.h"

namespace dw {

std::string_view failureVerb(FileOperation operation) {
    switch (operation) {
        case FileOperation::Read:
            return "could not be opened";
        case FileOperation::Write:
            return "could not be written";
        case FileOperation::Create:
            return "could not be created";
        case FileOperation::Lock:
            return "could not be locked";
    }
    // Reached only for a value outside the named operations.
    return "could not be opened";
}

std::string_view consequenceSentence(Consequence consequence) {
    switch (consequence) {
        case Consequence::NothingChanged:
            return "Nothing was changed.";
        case Consequence::RemainingNotMade:
            return "The remaining changes were not made.";
        case Consequence::DeletionStopped:
            return "The deletion was stopped.";
        case Consequence::ProgramEnds:
            return "Doorwarden will now exit.";
        case Consequence::ChangesNotLogged:
            return "The changes were made but are not recorded in the administration log.";
        case Consequence::NothingRestored:
            return "Nothing was restored.";
        case Consequence::OnlyRead:
            // Empty on purpose: endWith then adds only the full stop.
            return "";
        case Consequence::BackupStopped:
            return "The backup was not completed.";
    }
    return "Nothing was changed.";
}

namespace {

// ".  " and the consequence, or only the full stop when there is nothing more to say.
std::string& endWith(std::string& text, Consequence consequence) {
    // For example, "The file X could not be written" with NothingChanged becomes "The file X could
    // not be written.  Nothing was changed."; with OnlyRead it ends at the full stop.
    text += '.';
    if (const std::string_view sentence = consequenceSentence(consequence); !sentence.empty()) {
        text += "  ";
        text += sentence;
    }
    return text;
}

// Why a lock was refused, after "could not be locked"; the system's words in brackets.
std::string lockRefusalClause(const Status& status) {
    std::string clause;
    switch (status.lockRefusal()) {
        case LockRefusal::Busy:
            clause = ", as another program is reading or changing the data files";
            break;
        case LockRefusal::NotPermitted:
            clause = ": this user may not change the data files";
            break;
        case LockRefusal::Failed:
            break;
    }
    // The reason is added for every refusal, so a plain Failed refusal shows only the bracketed
    // system words, or nothing at all when the system gave none.
    if (!status.reason().empty()) clause += " (" + status.reason() + ")";
    return clause;
}

std::string fileFailed(const Status& status, const InstallDir& dir, FileNaming naming) {
    // A lock is the program's own matter, not the product's: its file is named as it is on
    // the disk, where whoever sets the permissions finds it.
    const bool real = !status.ok() &&
                      (naming == FileNaming::RealPath || status.operation() == FileOperation::Lock);
    std::string text = "The file " + (real ? dir.shown(dir.resolve(openedPath(status.file())))
                                           : dir.display(status.failedFile()));
    text += ' ';
    text += failureVerb(status.operation());
    if (status.operation() == FileOperation::Lock) text += lockRefusalClause(status);
    return text;
}

// " (permission denied)": the system's reason, where one is known; after the name of the file
// it was about when that is another, such as the temporary of the file the message names.
std::string reasonOf(const Status& status) {
    const FileFailure& cause = status.cause();
    if (cause.reason.empty()) return {};
    const std::string_view path = openedPath(status.file());
    // When the path has no backslash, rfind returns npos and npos + 1 wraps to 0, so the whole
    // path counts as the name; "a\\b.ini" gives "b.ini".
    const std::string_view name = path.substr(path.rfind('\\') + 1);
    // The names are compared in Windows-1252 upper case, so a difference in case alone does not
    // count as another file; a cause with no file name also gives only the reason.
    if (cause.file.empty() || upper1252(cause.file) == upper1252(name)) {
        return " (" + cause.reason + ")";
    }
    return " (" + cause.file + ": " + cause.reason + ")";
}

}  // namespace

std::string failureText(const Status& status, const InstallDir& dir, Consequence consequence,
                        FileNaming naming) {
    std::string text = fileFailed(status, dir, naming) + reasonOf(status);
    return endWith(text, consequence);
}

std::string failureText(const Status& status, const InstallDir& dir, Consequence consequence,
                        std::string_view copyShown, FileNaming naming) {
    std::string text = fileFailed(status, dir, naming);
    // A read failure gives "... could not be opened (reason), so it was not copied to D:"; a write
    // failure gives "... could not be written to D: (reason)".
    if (status.operation() == FileOperation::Read) {
        text += reasonOf(status) + ", so it was not copied to ";
        text += copyShown;
    } else {
        text += " to ";
        text += copyShown;
        text += reasonOf(status);
    }
    return endWith(text, consequence);
}

std::string failureText(PlaceFailure failure, std::string_view placeShown,
                        Consequence consequence) {
    std::string text;
    switch (failure) {
        case PlaceFailure::FolderMissing:
            text = "The folder " + std::string(placeShown) + " does not exist";
            break;
        case PlaceFailure::CannotLock:
            text = "The directory " + std::string(placeShown) +
                   " cannot be locked, so the program cannot make sure that only one copy is open";
            break;
    }
    return endWith(text, consequence);
}

std::string logFailureText(const InstallDir& dir, FileNaming naming) {
    // The status carries no cause, so this message never has a bracketed reason.
    return failureText(Status::failure(InstallFile::AdminLog, FileOperation::Write), dir,
                       Consequence::ChangesNotLogged, naming);
}

Consequence changeFailureConsequence(const Status& status, bool earlierStepsWritten) {
    // A status that left files changed gives RemainingNotMade even when the caller passes false.
    if (status.leftPartlyChanged() || earlierStepsWritten) return Consequence::RemainingNotMade;
    return Consequence::NothingChanged;
}

}  // namespace dw
