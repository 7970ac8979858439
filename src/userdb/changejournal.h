#pragma once
// The rollback journal of a change of several files. Before a change writes its first file, a
// small journal in the data directory names every file the change will touch and how to undo
// it; it is written whole and flushed. Once every step is written, a last line that says so is
// appended and flushed; then the administration-log lines are written and the journal is
// removed. Whoever finds a journal later knows the change was interrupted: without that line
// it is undone in every file; with it, the change stands and only its log lines may be missing.
//
// Undoing needs no free space: an append is cut back to the old length of its file, and a
// rewritten file gets back the content it had, kept as a second name (a hard link) of the file
// from before the change; its X.old is put back the same way.
//
// The data directory may be shared with others who may write it, so a journal found there is
// input from anyone. It names files only by their names in the installation's list, never by
// a path, and only the files a change may write; every other name an undo touches (the kept
// copies, the temporaries) is derived from that name here. Its text, Windows-1252, each line
// ending in CR LF, fields separated by one TAB:
//
//   doorwarden change journal 2
//   cut      LINK  FILE  LENGTH   for each file, in the order written: it is appended to; cut
//   remove   LINK  FILE           it did not exist; remove it
//   putback  LINK  FILE  OLD      it is replaced; put the kept copy back. OLD is "none" (the
//                                 whole-file writer: no X.old), "made" (a rewrite whose X.old
//                                 did not exist: remove it) or "kept" (put the kept X.old back)
//   logcut   LINK  FILE  LENGTH   the administration log, as cut or remove, at most once
//   logremove LINK FILE
//   message  TEXT                 each log line of the change, without its stamp
//   sealed   CHECKSUM             FNV-1a (64 bits) of every byte before this line, 16 digits
//                                 0-9A-F: a journal without it is not whole, and was never
//                                 acted on, as the journal stands whole before the first write
//   done                          every step is written; this line alone is appended later,
//                                 and a part of it (an append cut short) is taken as none
//
// LINK is "link" when the file's name was a symbolic link when the change began, "file"
// otherwise: a name that was no link is never followed. FILE is the file's name as the
// installation's list has it, such as \data\usernams.ini. Nothing else is a journal: other
// bytes, or the same in another form (a number with a leading zero, a field too many), are not.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/filesystem.h"
#include "platform/installdir.h"
#include "platform/installfiles.h"

namespace dw {

struct JournalEntry {
    enum class Undo {
        CutBack,  // the change appends: cut the file back to `length`
        Remove,   // the file did not exist: remove it (the file itself, never a link to it)
        PutBack,  // the change replaces the file: rename its kept copy back over it
    };
    // What a replaced file's X.old needs.
    enum class Old {
        None,  // the whole-file writer makes no X.old
        Made,  // a rewrite makes the X.old that was not there: it is removed
        Kept,  // a rewrite replaces the X.old: its kept copy is put back
    };
    Undo undo = Undo::Remove;
    InstallFile file = InstallFile::UserNames;
    bool wasLink = false;       // the file's name was a symbolic link when the change began
    std::uintmax_t length = 0;  // CutBack
    Old old = Old::None;        // PutBack
};

struct Journal {
    std::vector<JournalEntry> files;    // in the order they are written
    std::optional<JournalEntry> log;    // the administration log (CutBack or Remove)
    std::vector<std::string> messages;  // the change's log lines, without their stamps
    bool done = false;                  // every step was written
};

// Whether a journal may name `file`: the seven per-user files, the four preference files and
// the three logs; for its `log` entry only the administration log.
bool journalMayName(InstallFile file);
bool journalMayNameAsLog(InstallFile file);

// The journal's text, sealed, with the done line when `journal.done`. Every file it names must
// be one journalMayName() takes, and no message may hold a line end.
std::string encodeJournal(const Journal& journal);
// The line appended once every step is written.
inline constexpr std::string_view kJournalDoneLine = "done\r\n";
// nullopt for bytes that are not exactly the text of a journal (after the seal, a part of the
// done line is taken as none): empty, cut short, unsealed, damaged, naming a file no journal
// may name, or anything else.
std::optional<Journal> decodeJournal(std::string_view bytes);

// The largest journal there is: it names a few files and the log lines of one change (an import
// of N users has N of them, some 50 bytes each: more than a million users). A change that would
// need a larger one is not made, and a larger file is no journal.
inline constexpr std::uintmax_t kMaxJournalSize = 64u * 1024 * 1024;

// The longest log line a journal's messages may hold: more than any the program writes (the
// longest, a rename, quotes two names of at most 18 characters within some 60 more), and room
// for names longer than the rules allow that a file edited by hand may hold.
inline constexpr std::size_t kMaxLogMessageLength = 512;
// Whether a message may be written to the log as a line of this program: no control character
// (a byte below 0x20, or 0x7F) and no longer than kMaxLogMessageLength.
bool isOwnLogMessage(std::string_view message);

// The names the undo of one entry works on, all derived from the file's name in `dir`. A name
// that was a link when the change began is followed (as the file layer follows links); any
// other is taken as it is.
struct UndoNames {
    Path target;        // the file itself
    Path kept;          // PutBack: the content before the change
    Path previous;      // PutBack by a rewrite: its X.old; empty otherwise
    Path keptPrevious;  // Old::Kept: the X.old before the change; empty otherwise
};
UndoNames undoNamesOf(FileSystem& files, const InstallDir& dir, const JournalEntry& entry);
// The name that keeps a rewritten file's content, or its X.old's, for the undo.
Path keptNameOf(const Path& file);

// The first file whose undo would go where the change never went: a name that was no link when
// the change began and is one now, or a kept copy that is a link (a kept copy never is).
std::optional<InstallFile> linkNotOfTheChange(FileSystem& files, const InstallDir& dir,
                                              const Journal& journal);

// Undoes every file of the journal, the last written first, and removes the temporaries its
// rewrites may have left. Each undo can be run again after an interruption. False when a file
// could not be put back.
bool undoJournal(FileSystem& files, const InstallDir& dir, const Journal& journal);
// Removes the kept copies, once the change stands or has been undone. False when one stays.
bool dropKeptCopies(FileSystem& files, const InstallDir& dir, const Journal& journal);
// Flushes every directory the journal's files are in.
bool syncJournalDirectories(FileSystem& files, const InstallDir& dir, const Journal& journal);

}  // namespace dw
