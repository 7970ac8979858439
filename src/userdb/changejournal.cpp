#include "userdb/changejournal.h"

#include <algorithm>
#include <charconv>

#include "platform/textfile.h"
#include "platform/wholefile.h"
#include "userdb/saferewrite.h"

namespace dw {
namespace {

constexpr std::string_view kHeader = "doorwarden change journal 1";
constexpr char kSeparator = '\t';

// Paths and messages are bytes; the few that would break a line or a field are escaped.
std::string escape(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string result;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '%' || c == kSeparator || c == '\r' || c == '\n') {
            result += '%';
            result += kHex[byte >> 4];
            result += kHex[byte & 0xF];
        } else {
            result += c;
        }
    }
    return result;
}

std::optional<std::string> unescape(std::string_view text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            result += text[i];
            continue;
        }
        unsigned value = 0;
        if (i + 2 >= text.size()) return std::nullopt;
        const auto [end, error] =
            std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
        if (error != std::errc() || end != text.data() + i + 3) return std::nullopt;
        result += static_cast<char>(value);
        i += 2;
    }
    return result;
}

std::vector<std::string_view> fieldsOf(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = line.find(kSeparator, start);
        fields.push_back(line.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return fields;
        start = end + 1;
    }
}

void appendLine(std::string& out, std::initializer_list<std::string_view> fields) {
    bool first = true;
    for (std::string_view field : fields) {
        if (!first) out += kSeparator;
        out += field;
        first = false;
    }
    out += kLineEnd;
}

std::string pathText(const Path& path) {
    return escape(path.string());
}

void encodeEntry(std::string& out, std::string_view prefix, const JournalEntry& entry) {
    const std::string target = pathText(entry.target);
    switch (entry.undo) {
        case JournalEntry::Undo::CutBack:
            appendLine(out, {std::string(prefix) + "cut", std::to_string(entry.length), target});
            return;
        case JournalEntry::Undo::Remove:
            appendLine(out, {std::string(prefix) + "remove", target});
            return;
        case JournalEntry::Undo::PutBack:
            appendLine(out, {std::string(prefix) + "putback", target, pathText(entry.kept),
                             pathText(entry.previous), pathText(entry.keptPrevious)});
            return;
    }
}

std::optional<Path> pathField(std::string_view field) {
    auto text = unescape(field);
    if (!text) return std::nullopt;
    return Path(*text);
}

// One entry from its fields after the kind; nullopt when they do not fit.
std::optional<JournalEntry> decodeEntry(std::string_view kind,
                                        const std::vector<std::string_view>& fields) {
    JournalEntry entry;
    std::vector<Path> paths;
    std::size_t first = 1;
    if (kind == "cut") {
        if (fields.size() != 3) return std::nullopt;
        entry.undo = JournalEntry::Undo::CutBack;
        const auto [end, error] =
            std::from_chars(fields[1].data(), fields[1].data() + fields[1].size(), entry.length);
        if (error != std::errc() || end != fields[1].data() + fields[1].size()) return std::nullopt;
        first = 2;
    } else if (kind == "remove") {
        if (fields.size() != 2) return std::nullopt;
        entry.undo = JournalEntry::Undo::Remove;
    } else if (kind == "putback") {
        if (fields.size() != 5) return std::nullopt;
        entry.undo = JournalEntry::Undo::PutBack;
    } else {
        return std::nullopt;
    }
    for (std::size_t i = first; i < fields.size(); ++i) {
        auto path = pathField(fields[i]);
        if (!path) return std::nullopt;
        paths.push_back(std::move(*path));
    }
    entry.target = paths[0];
    if (entry.undo == JournalEntry::Undo::PutBack) {
        entry.kept = paths[1];
        entry.previous = paths[2];
        entry.keptPrevious = paths[3];
        if (entry.kept.empty()) return std::nullopt;
    }
    if (entry.target.empty()) return std::nullopt;
    return entry;
}

bool decodeLine(Journal& journal, std::string_view line) {
    if (line == kJournalDoneLine.substr(0, kJournalDoneLine.size() - kLineEnd.size())) {
        journal.done = true;
        return true;
    }
    const std::vector<std::string_view> fields = fieldsOf(line);
    std::string_view kind = fields[0];
    if (kind == "message" && fields.size() == 2) {
        auto message = unescape(fields[1]);
        if (!message) return false;
        journal.messages.push_back(std::move(*message));
        return true;
    }
    const bool isLog = kind.substr(0, 3) == "log";
    if (isLog) kind.remove_prefix(3);
    auto entry = decodeEntry(kind, fields);
    if (!entry) return false;
    if (!isLog) {
        journal.files.push_back(std::move(*entry));
        return true;
    }
    if (entry->undo == JournalEntry::Undo::PutBack || journal.log) return false;
    journal.log = std::move(*entry);
    return true;
}

// Puts one file back as it was before the change; running it twice does no harm.
bool undoEntry(FileSystem& files, const JournalEntry& entry) {
    switch (entry.undo) {
        case JournalEntry::Undo::CutBack:
            return !files.exists(entry.target) || files.cutTo(entry.target, entry.length);
        case JournalEntry::Undo::Remove:
            return files.remove(entry.target);
        case JournalEntry::Undo::PutBack:
            break;
    }
    bool ok = true;
    // A kept copy that is gone has been renamed back already.
    if (files.exists(entry.kept)) ok = files.rename(entry.kept, entry.target);
    if (!entry.previous.empty()) {
        if (entry.keptPrevious.empty()) {
            ok = files.remove(entry.previous) && ok;
        } else if (files.exists(entry.keptPrevious)) {
            ok = files.rename(entry.keptPrevious, entry.previous) && ok;
        }
    }
    return ok;
}

// The temporaries a rewrite or a whole-file write of `target` may have left when stopped.
void removeTemporaries(FileSystem& files, const Path& target) {
    (void)files.remove(wholeFileTemporary(target));
    (void)files.remove(rewriteCompanion(target, ".tmp"));
    (void)files.remove(rewriteCompanion(target, ".old.tmp"));
}

}  // namespace

std::string encodeJournal(const Journal& journal) {
    std::string out(kHeader);
    out += kLineEnd;
    for (const JournalEntry& entry : journal.files) encodeEntry(out, "", entry);
    if (journal.log) encodeEntry(out, "log", *journal.log);
    for (const std::string& message : journal.messages) {
        appendLine(out, {"message", escape(message)});
    }
    return out;
}

std::optional<Journal> decodeJournal(std::string_view bytes) {
    Journal journal;
    bool first = true;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find(kLineEnd);
        if (end == std::string_view::npos) break;  // cut short while it was appended
        const std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(end + kLineEnd.size());
        if (first) {
            if (line != kHeader) return std::nullopt;
            first = false;
            continue;
        }
        if (journal.done || !decodeLine(journal, line)) return std::nullopt;
    }
    if (first) return std::nullopt;
    return journal;
}

Path keptNameOf(const Path& file) {
    Path kept = file;
    kept += ".undo";
    return kept;
}

bool undoJournal(FileSystem& files, const Journal& journal) {
    bool ok = true;
    if (journal.log) ok = undoEntry(files, *journal.log);
    for (auto entry = journal.files.rbegin(); entry != journal.files.rend(); ++entry) {
        ok = undoEntry(files, *entry) && ok;
        removeTemporaries(files, entry->target);
    }
    return ok;
}

bool dropKeptCopies(FileSystem& files, const Journal& journal) {
    bool ok = true;
    for (const JournalEntry& entry : journal.files) {
        if (!entry.kept.empty()) ok = files.remove(entry.kept) && ok;
        if (!entry.keptPrevious.empty()) ok = files.remove(entry.keptPrevious) && ok;
    }
    return ok;
}

bool syncJournalDirectories(FileSystem& files, const Journal& journal) {
    std::vector<Path> directories;
    for (const JournalEntry& entry : journal.files) {
        const Path directory = entry.target.parent_path();
        if (std::find(directories.begin(), directories.end(), directory) == directories.end()) {
            directories.push_back(directory);
        }
    }
    bool ok = true;
    for (const Path& directory : directories) ok = files.syncDirectory(directory) && ok;
    return ok;
}

}  // namespace dw
