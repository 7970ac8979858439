#pragma once
// The rollback journal of a change of several files. Before a change writes its first file, a
// small journal in the data directory names every file the change will touch and how to undo
// it, and is flushed to the disk. Once every step is written, a last line says so; then the
// administration-log lines are written and the journal is removed. Whoever finds a journal
// later knows the change was interrupted: without its last line it is undone in every file;
// with it, the change stands and only its log lines may be missing.
//
// Undoing needs no free space: an append is cut back to the old length of its file, and a
// rewritten file gets back the content it had, kept as a second name (a hard link) of the file
// from before the change; its X.old is put back the same way.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/filesystem.h"

namespace dw {

struct JournalEntry {
    enum class Undo {
        CutBack,  // the change appends: cut the file back to `length`
        Remove,   // the file did not exist: remove it (the file itself, never a link to it)
        PutBack,  // the change replaces the file: rename `kept` back over it
    };
    Undo undo = Undo::Remove;
    Path target;  // the file itself, links resolved
    std::uintmax_t length = 0;
    Path kept;          // PutBack: the content before the change
    Path previous;      // PutBack by a safe rewrite: its X.old; empty otherwise
    Path keptPrevious;  // the X.old before the change; empty when there was none
};

struct Journal {
    std::vector<JournalEntry> files;    // in the order they are written
    std::optional<JournalEntry> log;    // the administration log (CutBack or Remove)
    std::vector<std::string> messages;  // the change's log lines, without their stamps
    bool done = false;                  // every step was written
};

// The journal as it is written first, without the line that says every step is done.
std::string encodeJournal(const Journal& journal);
// The line appended once every step is written.
inline constexpr std::string_view kJournalDoneLine = "done\r\n";
// nullopt for bytes that are no journal. A last line without its line end (an append cut
// short) is not taken.
std::optional<Journal> decodeJournal(std::string_view bytes);

// The names that keep a rewritten file's content and its X.old for the undo.
Path keptNameOf(const Path& file);

// Undoes every file of the journal, the last written first, and removes the temporaries its
// rewrites may have left. Each undo can be run again after an interruption. False when a file
// could not be put back.
bool undoJournal(FileSystem& files, const Journal& journal);
// Removes the kept copies, once the change stands or has been undone. False when one stays.
bool dropKeptCopies(FileSystem& files, const Journal& journal);
// Flushes every directory the journal's files are in.
bool syncJournalDirectories(FileSystem& files, const Journal& journal);

}  // namespace dw
