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

std::string nameOfEntry(UserFile file, const std::string& line) {
    if (isFlagFile(file)) return line;
    return line.substr(0, line.find(kPasswordSeparator));
}

// The base name of the file, as the log names it ("aprefs.ini").
std::string fileNameOf(UserFile file) {
    const std::string_view path = relativePath(file);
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
                          const bool drop = next < lines.size() && lines[next]->lineIndex == at &&
                                            lines[next]->line == line;
                          if (drop) return {};
                          return {line};
                      },
                      {});
}

}  // namespace

UserNameSet::UserNameSet(const std::vector<std::string_view>& names)
    : names_(keysOf(names, upper_)) {
    for (std::string_view name : names) longest_ = std::max(longest_, name.size());
}

std::vector<std::string_view> UserNameSet::keysOf(const std::vector<std::string_view>& names,
                                                  std::string& upper) {
    std::size_t bytes = 0;
    for (std::string_view name : names) bytes += name.size();
    upper.reserve(bytes);
    for (std::string_view name : names) {
        for (char c : name) upper += upper1252(c);
    }
    // The views are taken once the buffer no longer moves.
    std::vector<std::string_view> keys;
    keys.reserve(names.size());
    std::size_t at = 0;
    for (std::string_view name : names) {
        if (!name.empty()) keys.push_back(std::string_view(upper).substr(at, name.size()));
        at += name.size();
    }
    return keys;
}

bool UserNameSet::holds(std::string_view text) const {
    lookup_.clear();
    for (char c : text) lookup_ += upper1252(c);
    return names_.contains(lookup_);
}

bool UserNameSet::listsName(std::string_view line) const {
    return line.size() <= longest_ && holds(line);
}

bool UserNameSet::ownsPasswordLine(std::string_view line) const {
    // Every prefix that ends before a separator may be a user's name, case aside.
    const std::size_t limit = std::min(line.size(), longest_ + 1);
    for (std::size_t i = 0; i < limit; ++i) {
        if (line[i] == kPasswordSeparator && holds(line.substr(0, i))) return true;
    }
    return false;
}

std::optional<std::vector<OrphanEntry>> findOrphanEntries(
    const UserDatabase& db, const UserNameSet& users, UserFile file,
    const std::function<bool(std::size_t line, std::size_t lines)>& examined) {
    const std::optional<std::string> content = db.readContent(file);
    if (!content) {
        if (isFlagFile(file) && !db.exists(file)) return std::vector<OrphanEntry>{};
        return std::nullopt;
    }
    const std::vector<std::string_view> lines = nonEmptyLines(*content);
    std::vector<OrphanEntry> orphans;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (examined && !examined(i, lines.size())) return std::nullopt;
        const std::string_view line = lines[i];
        const bool owned = isFlagFile(file) ? users.listsName(line) : users.ownsPasswordLine(line);
        if (owned) continue;
        std::string text(line);
        std::string name = nameOfEntry(file, text);
        orphans.push_back({file, i, std::move(text), std::move(name)});
    }
    return orphans;
}

Status RemoveOrphanEntries(UserDatabase& db, EventLogs& logs,
                           const std::vector<OrphanEntry>& entries) {
    if (entries.empty()) return Status::success();
    UserChange change(db);
    for (UserFile file : kOrphanFiles) {
        const bool touched = std::any_of(entries.begin(), entries.end(),
                                         [file](const OrphanEntry& e) { return e.file == file; });
        if (!touched) continue;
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
        if (Status status = change.step(file, [&] { return removeFrom(db, file, lines); });
            !status.ok()) {
            return status;
        }
    }
    return change.finish(logs);
}

}  // namespace dw
