/*
 * Removes from the per-user files the lines that name no user. RemoveOrphanEntries prepares every
 * file holding an entry through one UserChange. It then groups the entries by file in line order
 * and queues one log message per entry. Each file is rewritten as a step of the change, which
 * writes the messages when it finishes. removeFrom does the rewrite, walking the sorted entries
 * alongside the file's non-empty lines.
 */
#include "userdb/orphanentries.h"

#include <algorithm>

#include "logs/messages.h"
#include "platform/text1252.h"
#include "platform/textfile.h"
#include "userdb/userchange.h"

namespace dw {
namespace {

bool isFlagFile(UserFile file) {
    return file != UserFile::Passwords && file != UserFile::Names;
}

// The base name of the file, as the log names it ("aprefs.ini").
std::string fileNameOf(UserFile file) {
    const std::string_view path = relativePath(file);
    // With no backslash, rfind gives npos and npos + 1 wraps to 0, so the whole path is the name.
    return std::string(path.substr(path.rfind('\\') + 1));
}

Status removeFrom(UserDatabase& db, UserFile file, const std::vector<const OrphanEntry*>& lines) {
    std::size_t index = 0;
    std::size_t next = 0;  // lines are in file order
    return db.rewrite(file, {},
                      [&](const std::string& line) -> std::vector<std::string> {
                          // Entries are counted among the non-empty lines.
                          if (line.empty()) return {line};
                          const std::size_t at = index++;
                          while (next < lines.size() && lines[next]->lineIndex < at) ++next;
                          // A line goes only when both its index and its text match the entry, so
                          // a line whose text differs stays even at that index.
                          const bool drop = next < lines.size() && lines[next]->lineIndex == at &&
                                            lines[next]->line == line;
                          if (drop) return {};
                          return {line};
                      },
                      {});
}

}  // namespace

Status RemoveOrphanEntries(UserDatabase& db, EventLogs& logs,
                           const std::vector<OrphanEntry>& entries) {
    if (entries.empty()) return Status::success();
    UserChange change(db);
    for (UserFile file : kOrphanFiles) {
        const bool touched = std::any_of(entries.begin(), entries.end(),
                                         [file](const OrphanEntry& e) { return e.file == file; });
        if (!touched) continue;
        // Flag files may be missing; the password and name files must exist.
        const Presence presence = isFlagFile(file) ? Presence::MayBeMissing : Presence::MustExist;
        if (Status status = change.prepare(file, presence); !status.ok()) return status;
    }
    // Each file's entries in file order, and the log lines the change writes once it stands.
    std::vector<std::pair<UserFile, std::vector<const OrphanEntry*>>> removals;
    std::vector<std::string> messages;
    for (UserFile file : kOrphanFiles) {
        std::vector<const OrphanEntry*> lines;
        for (const OrphanEntry& entry : entries) {
            if (entry.file == file) lines.push_back(&entry);
        }
        if (lines.empty()) continue;
        // removeFrom's cursor only moves forward, so the entries must be in ascending line order.
        std::sort(lines.begin(), lines.end(), [](const OrphanEntry* a, const OrphanEntry* b) {
            return a->lineIndex < b->lineIndex;
        });
        for (const OrphanEntry* entry : lines) {
            messages.push_back(logmsg::orphanEntryRemoved(fileNameOf(file), entry->name));
        }
        removals.emplace_back(file, std::move(lines));
    }
    change.logWhenMade(std::move(messages));
    for (const auto& [file, lines] : removals) {
        // The first failing step's status is returned, and later files are not rewritten by this
        // call.
        if (Status status = change.step(file, [&] { return removeFrom(db, file, lines); });
            !status.ok()) {
            return status;
        }
    }
    return change.finish(logs);
}

}  // namespace dw
