/*
 * Words the message for a failed file operation: "The file", the file's name as the install
 * directory displays it, a verb chosen by the operation and a full stop, then, after two spaces,
 * the sentence chosen by the consequence unless that sentence is empty.
 */
#include "userdb/failuretext.h"

namespace dw {

std::string_view failureVerb(FileOperation operation) {
    switch (operation) {
        case FileOperation::Read:
            return "could not be opened";
        case FileOperation::Write:
            return "could not be written";
        case FileOperation::Create:
            return "could not be created";
    }
    // Reached only by a value outside the enumerators; it reads as a failed open.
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
            // An empty sentence makes failureText end at the verb's full stop.
            return "";
    }
    return "Nothing was changed.";
}

std::string failureText(const Status& status, const InstallDir& dir, Consequence consequence,
                        FileNaming naming) {
    // The opened path is shown only when the naming asks for it and the status holds a failure;
    // otherwise the failed file's name is displayed.
    const bool real = naming == FileNaming::RealPath && !status.ok();
    std::string text = "The file " + dir.display(real ? std::string(openedPath(status.file()))
                                                      : status.failedFile());
    text += ' ';
    text += failureVerb(status.operation());
    text += '.';
    if (const std::string_view sentence = consequenceSentence(consequence); !sentence.empty()) {
        text += "  ";
        text += sentence;
    }
    return text;
}

std::string logFailureText(const InstallDir& dir, FileNaming naming) {
    return failureText(Status::failure(InstallFile::AdminLog, FileOperation::Write), dir,
                       Consequence::ChangesNotLogged, naming);
}

Consequence changeFailureConsequence(const Status& status, bool earlierStepsWritten) {
    // A partly changed file or an earlier written step means some change stands, so the message
    // cannot say nothing changed.
    if (status.leftPartlyChanged() || earlierStepsWritten) return Consequence::RemainingNotMade;
    return Consequence::NothingChanged;
}

}  // namespace dw
