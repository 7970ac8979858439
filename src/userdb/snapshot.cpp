#include "userdb/snapshot.h"

#include <algorithm>
#include <iterator>

#include "platform/textfile.h"

namespace dw {
namespace {

bool isFlagFile(UserFile file) {
    return file != UserFile::Passwords && file != UserFile::Names;
}

std::size_t orphanFileIndex(UserFile file) {
    return static_cast<std::size_t>(
        std::distance(std::begin(kOrphanFiles),
                      std::find(std::begin(kOrphanFiles), std::end(kOrphanFiles), file)));
}

std::string nameOfEntry(UserFile file, std::string_view line) {
    if (isFlagFile(file)) return std::string(line);
    return std::string(line.substr(0, line.find(kPasswordSeparator)));
}

}  // namespace

UserFilesSnapshot::UserFilesSnapshot(const UserDatabase& db) {
    for (std::size_t i = 0; i < kFiles; ++i) {
        const auto file = static_cast<UserFile>(i);
        FileRead& read = files_[i];
        std::optional<std::string> content = db.readContent(file);
        if (!content) {
            read.readable = isFlagFile(file) && !db.exists(file);
            continue;
        }
        read.content = std::make_unique<const std::string>(std::move(*content));
        read.readable = true;
    }
    names_ = nonEmptyLines(this->content(UserFile::Names));
}

std::string_view UserFilesSnapshot::content(UserFile file) const {
    const FileRead& read = entry(file);
    return read.content ? std::string_view(*read.content) : std::string_view();
}

bool UserFilesSnapshot::hasEntries(UserFile file) const {
    const std::string_view bytes = content(file);
    return bytes.find_first_not_of("\r\n") != std::string_view::npos;
}

const EntryMatch& UserFilesSnapshot::match() const {
    if (!match_) {
        std::vector<EntryLines> entries;
        for (UserFile file : kOrphanFiles) {
            const auto rule =
                isFlagFile(file) ? EntryLines::Rule::WholeLine : EntryLines::Rule::Password;
            entries.push_back({rule, content(file)});
        }
        match_.emplace(names_, entries);
    }
    return *match_;
}

bool UserFilesSnapshot::hasPasswordLine(std::size_t user) const {
    return match().hasPasswordLine(user);
}

std::optional<std::vector<OrphanEntry>> UserFilesSnapshot::orphanEntries(
    UserFile file, const std::function<bool(std::size_t line, std::size_t lines)>& examined) const {
    if (!readable(file)) return std::nullopt;
    const std::size_t index = orphanFileIndex(file);
    const EntryMatch& matched = match();
    const std::size_t lines = matched.lineCount(index);
    std::vector<OrphanEntry> orphans;
    std::size_t i = 0;
    bool stopped = false;
    forEachNonEmptyLine(content(file), [&](std::string_view line) {
        if (stopped || (examined && !examined(i, lines))) {
            stopped = true;
            return;
        }
        if (!matched.namesUser(index, i)) {
            orphans.push_back({file, i, std::string(line), nameOfEntry(file, line)});
        }
        ++i;
    });
    if (stopped) return std::nullopt;
    return orphans;
}

}  // namespace dw
