#pragma once
// The one message for a file that failed: which file, what failed, and what the failure means
// for the action, e.g. "The file C:\DW\DATA\PFILE.INI could not be written.  The remaining
// changes were not made." Windows-1252, with the installation directory as the user knows it.

#include <string>
#include <string_view>

#include "platform/installdir.h"
#include "status/status.h"

namespace dw {

// What the failure means for the action that met it; the caller knows.
enum class Consequence {
    NothingChanged,    // nothing was written before the failure
    RemainingNotMade,  // the steps before it stay written, the rest were not made
    DeletionStopped,   // the deletion of users ends here
    ProgramEnds,       // the program ends after the message
    ChangesNotLogged,  // the changes were made; only their log lines are missing
    NothingRestored,   // a restore put every data file back as it was
    OnlyRead,          // the action only reads: there is nothing more to say
    BackupStopped,     // the backup ends here; the copies made before stay on the disk
};

// "could not be opened", "could not be written", "could not be created", "could not be locked".
std::string_view failureVerb(FileOperation operation);
// The sentence that follows, e.g. "Nothing was changed."
std::string_view consequenceSentence(Consequence consequence);
// How a message names a file: as the windows spell it ("\DATA\PFILE.INI"), or by the path it
// really has on disk ("data/pfile.ini", each name in the case it has there), for a terminal
// where a person may type it.
enum class FileNaming { AsWindowsSpellIt, RealPath };

// "The file " + the full path + " " + verb + ".  " + consequence; with the system's reason in
// brackets after the verb where the status carries one ("... could not be written (permission
// denied).  ..."). `status` must be a failure.
std::string failureText(const Status& status, const InstallDir& dir, Consequence consequence,
                        FileNaming naming = FileNaming::AsWindowsSpellIt);
// The same for a file that was being copied to `copyShown` (a backup's copy on the disk): a file
// that could not be opened "... (reason), so it was not copied to " the copy; a copy that could
// not be written "... could not be written to " the copy " (reason)".
std::string failureText(const Status& status, const InstallDir& dir, Consequence consequence,
                        std::string_view copyShown,
                        FileNaming naming = FileNaming::AsWindowsSpellIt);

// A place rather than a file of the installation that failed, named as the user knows it.
enum class PlaceFailure {
    FolderMissing,  // "The folder F: does not exist."
    CannotLock,     // the data directory cannot be locked, so two copies could run at once
};
std::string failureText(PlaceFailure failure, std::string_view placeShown, Consequence consequence);
// The message for changes made in full whose administration-log lines could not be written.
std::string logFailureText(const InstallDir& dir, FileNaming naming = FileNaming::AsWindowsSpellIt);
// The consequence of a failed user change: nothing changed, unless files could not be put back,
// or unless `earlierStepsWritten` (a dialog's earlier steps of the same command stay written).
Consequence changeFailureConsequence(const Status& status, bool earlierStepsWritten = false);

}  // namespace dw
