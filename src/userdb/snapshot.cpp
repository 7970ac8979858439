/*
 * Holds the user files as they stood when the snapshot was built. The constructor keeps the bytes
 * of the names file and builds an EntryMatch over them. It then reads each file in kOrphanFiles
 * once, block by block, and keeps per file only a count of its non-empty lines and the lines that
 * match no user. orphanEntries and the accessors serve those stored results, so no later call
 * reads the disk again.
 */
#include "userdb/snapshot.h"

#include <utility>

namespace dw {
namespace {

bool isFlagFile(UserFile file) {
    // Names and passwords are the only files whose lines hold more than a bare name.
    return file != UserFile::Passwords && file != UserFile::Names;
}

std::string nameOfEntry(UserFile file, std::string_view line) {
    if (isFlagFile(file)) return std::string(line);
    // Only the part before the first separator is a name; a line without one is kept whole,
    // because find returns npos.
    return std::string(line.substr(0, line.find(kPasswordSeparator)));
}

}  // namespace

UserFilesSnapshot::UserFilesSnapshot(const UserDatabase& db)
    : UserFilesSnapshot(db, db.readContent(UserFile::Names)) {}

UserFilesSnapshot::UserFilesSnapshot(const UserDatabase& db, std::optional<std::string> names)
    : names_(names ? std::move(*names) : std::string()), match_(names_) {
    FileRead& read = files_[static_cast<std::size_t>(UserFile::Names)];
    // A moved-from optional stays engaged, so this still tells whether the file was read.
    read.readable = names.has_value();
    read.lines = match_.userCount();
    for (UserFile file : kOrphanFiles) readEntries(db, file);
}

void UserFilesSnapshot::readEntries(const UserDatabase& db, UserFile file) {
    FileRead& read = files_[static_cast<std::size_t>(file)];
    const EntryRule rule = isFlagFile(file) ? EntryRule::WholeLine : EntryRule::Password;
    std::vector<EntryMatch::Stranger> strangers;
    const bool whole = db.readBlocks(file, [&](std::string_view lines) {
        // The vector is reused for every block; without clearing, earlier strangers would be
        // counted again.
        strangers.clear();
        const std::size_t count = match_.match(rule, lines, strangers);
        for (const EntryMatch::Stranger& stranger : strangers) {
            // Adding the lines counted in earlier blocks turns a block-relative index into a
            // file-wide one.
            read.orphans.push_back({file, read.lines + stranger.index, std::string(stranger.line),
                                    nameOfEntry(file, stranger.line)});
        }
        read.lines += count;
    });
    if (whole) {
        read.readable = true;
        return;
    }
    // What was read of a file that could not be read to its end counts for nothing.
    read = FileRead{};
    read.readable = isFlagFile(file) && !db.exists(file);
}

std::optional<std::vector<OrphanEntry>> UserFilesSnapshot::orphanEntries(
    UserFile file, const std::function<bool(std::size_t line, std::size_t lines)>& examined) const {
    const FileRead& read = entry(file);
    if (!read.readable) return std::nullopt;
    if (examined) {
        // For 5000 lines, examined hears 0, 2048 and 4096; an empty file never calls it.
        for (std::size_t line = 0; line < read.lines; line += kExaminedEvery) {
            if (!examined(line, read.lines)) return std::nullopt;
        }
    }
    return read.orphans;
}

}  // namespace dw
