/*
 * Writes and reads the change journal's text and carries out the undo it describes. encodeJournal
 * lays out the header, the file entries, the optional log entry and the messages, seals them with
 * a checksum and may add the done line. decodeJournal splits the lines, then encodes what it read
 * and accepts the bytes only when the two texts are identical, so any other spelling fails.
 * undoNamesOf derives every path an undo touches from the entry's listed file name. undoEntry,
 * undoJournal, dropKeptCopies, linkNotOfTheChange and syncJournalDirectories all work through it.
 */
#include "userdb/changejournal.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "platform/textfile.h"
#include "platform/wholefile.h"
#include "userdb/saferewrite.h"

namespace dw {
namespace {

constexpr std::string_view kHeader = "doorwarden change journal 2";
constexpr std::string_view kSealed = "sealed";
// The done line without its last two bytes, the CR LF, because lines are compared after kLineEnd
// has been split off.
constexpr std::string_view kDone = kJournalDoneLine.substr(0, kJournalDoneLine.size() - 2);
constexpr std::string_view kMessage = "message";
constexpr char kSeparator = '\t';

// The fourteen files a journal may name; fileNamed searches only these, so a decoded entry can
// never point anywhere else.
constexpr std::array kChangeableFiles{
    InstallFile::UserNames, InstallFile::Passwords,      InstallFile::Admins,
    InstallFile::Disabled,  InstallFile::CanChange,      InstallFile::MustChange,
    InstallFile::Repair,    InstallFile::AskForPassword, InstallFile::LockerEnabled,
    InstallFile::Welcome,   InstallFile::ConfirmDelete,  InstallFile::AdminLog,
    InstallFile::LockerLog, InstallFile::ErrorLog,
};

// FNV-1a, 64 bits: enough to tell a whole journal from one cut short or damaged.
std::uint64_t checksumOf(std::string_view bytes) {
    // The FNV-1a 64-bit offset basis. Each byte is XORed in and the hash is then multiplied by the
    // FNV prime, so the result depends on byte order.
    std::uint64_t hash = 0xCBF29CE484222325u;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001B3u;
    }
    return hash;
}

// Always exactly 16 upper-case digits with leading zeros kept, filled from the last digit four
// bits at a time; 0x1F gives "000000000000001F".
std::string hex16(std::uint64_t value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i, value >>= 4) {
        text[static_cast<std::size_t>(i)] = kHex[value & 0xF];
    }
    return text;
}

// Fields are joined by one TAB and the line end is added; {"remove", "file", X} gives "remove",
// TAB, "file", TAB, X, CR LF.
void appendLine(std::string& out, std::initializer_list<std::string_view> fields) {
    bool first = true;
    for (std::string_view field : fields) {
        if (!first) out += kSeparator;
        out += field;
        first = false;
    }
    out += kLineEnd;
}

// oldNamed matches these words back, so they must stay distinct.
std::string_view oldText(JournalEntry::Old old) {
    switch (old) {
        case JournalEntry::Old::None:
            return "none";
        case JournalEntry::Old::Made:
            return "made";
        case JournalEntry::Old::Kept:
            return "kept";
    }
    return "none";
}

// With prefix "log" the kind becomes logcut, logremove or logputback; decodeLine refuses
// logputback.
void encodeEntry(std::string& out, std::string_view prefix, const JournalEntry& entry) {
    const std::string_view link = entry.wasLink ? "link" : "file";
    const std::string_view file = openedPath(entry.file);
    switch (entry.undo) {
        case JournalEntry::Undo::CutBack:
            appendLine(out,
                       {std::string(prefix) + "cut", link, file, std::to_string(entry.length)});
            return;
        case JournalEntry::Undo::Remove:
            appendLine(out, {std::string(prefix) + "remove", link, file});
            return;
        case JournalEntry::Undo::PutBack:
            appendLine(out, {std::string(prefix) + "putback", link, file, oldText(entry.old)});
            return;
    }
}

// Always returns at least one field, which decodeLine relies on when it reads fields[0]. An empty
// line gives one empty field, and two TABs in a row give an empty field between them.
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

// An exact comparison with the listed name: another case, or another path to the same file,
// matches nothing.
std::optional<InstallFile> fileNamed(std::string_view name) {
    for (const InstallFile file : kChangeableFiles) {
        if (openedPath(file) == name) return file;
    }
    return std::nullopt;
}

std::optional<JournalEntry::Old> oldNamed(std::string_view text) {
    for (const auto old :
         {JournalEntry::Old::None, JournalEntry::Old::Made, JournalEntry::Old::Kept}) {
        if (oldText(old) == text) return old;
    }
    return std::nullopt;
}

// The whole text must be digits that fit: "", "12x", "-1" and an overflowing value all fail. "012"
// passes here and is rejected later by the re-encoding test.
bool readNumber(std::string_view text, std::uintmax_t& number) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size();
}

// One entry from its fields, the kind first without its "log" prefix; nullopt when they do not
// fit. A form other than the one encoded (a leading zero) is left to decodeJournal's last test.
std::optional<JournalEntry> decodeEntry(std::string_view kind,
                                        const std::vector<std::string_view>& fields) {
    JournalEntry entry;
    std::size_t count = 0;
    if (kind == "cut") {
        entry.undo = JournalEntry::Undo::CutBack;
        count = 4;
    } else if (kind == "remove") {
        entry.undo = JournalEntry::Undo::Remove;
        count = 3;
    } else if (kind == "putback") {
        entry.undo = JournalEntry::Undo::PutBack;
        count = 4;
    } else {
        return std::nullopt;
    }
    // The count includes the kind itself; remove has kind, link and file, so three.
    if (fields.size() != count || (fields[1] != "link" && fields[1] != "file")) return std::nullopt;
    entry.wasLink = fields[1] == "link";
    const std::optional<InstallFile> file = fileNamed(fields[2]);
    if (!file) return std::nullopt;
    entry.file = *file;
    if (entry.undo == JournalEntry::Undo::CutBack && !readNumber(fields[3], entry.length)) {
        return std::nullopt;
    }
    if (entry.undo == JournalEntry::Undo::PutBack) {
        const std::optional<JournalEntry::Old> old = oldNamed(fields[3]);
        if (!old) return std::nullopt;
        entry.old = *old;
    }
    return entry;
}

// Takes one line between the header and the seal into `journal`; false when it is none.
bool decodeLine(Journal& journal, std::string_view line) {
    const std::vector<std::string_view> fields = fieldsOf(line);
    // At least one TAB is needed. The message is the rest of the line after "message" and its TAB,
    // later TABs included. A bare "message" goes on to decodeEntry and fails.
    if (fields[0] == kMessage && fields.size() > 1) {
        journal.messages.emplace_back(line.substr(kMessage.size() + 1));
        return true;
    }
    std::string_view kind = fields[0];
    const bool isLog = kind.starts_with("log");
    if (isLog) kind.remove_prefix(3);
    std::optional<JournalEntry> entry = decodeEntry(kind, fields);
    if (!entry) return false;
    // A file may be named once among the entries; a second entry for it makes the whole journal
    // fail.
    if (!isLog) {
        const bool named =
            std::any_of(journal.files.begin(), journal.files.end(),
                        [&](const JournalEntry& e) { return e.file == entry->file; });
        if (named) return false;
        journal.files.push_back(*entry);
        return true;
    }
    // There is at most one log entry; it may not be a putback, and only the administration log may
    // be named.
    if (journal.log || entry->undo == JournalEntry::Undo::PutBack ||
        !journalMayNameAsLog(entry->file)) {
        return false;
    }
    journal.log = entry;
    return true;
}

// Puts one file back as it was before the change; running it twice does no harm. Only the
// derived names are touched, and a file that must not be a link is never cut through one.
bool undoEntry(FileSystem& files, const InstallDir& dir, const JournalEntry& entry) {
    const UndoNames names = undoNamesOf(files, dir, entry);
    switch (entry.undo) {
        case JournalEntry::Undo::CutBack:
            // A missing target has nothing to cut back, so the step counts as done, which also
            // lets a repeated undo pass.
            return !files.exists(names.target) || files.cutToNoLink(names.target, entry.length);
        case JournalEntry::Undo::Remove:
            return files.remove(names.target);
        case JournalEntry::Undo::PutBack:
            break;
    }
    // The kept copy is renamed back first, then X.old is handled. Each step is tried even after
    // one fails, and ok keeps any failure.
    bool ok = true;
    // A kept copy that is gone has been renamed back already.
    if (files.exists(names.kept)) ok = files.rename(names.kept, names.target);
    if (entry.old == JournalEntry::Old::Made) {
        // Made: the rewrite created X.old, so removing it restores its absence.
        ok = files.remove(names.previous) && ok;
    } else if (entry.old == JournalEntry::Old::Kept && files.exists(names.keptPrevious)) {
        ok = files.rename(names.keptPrevious, names.previous) && ok;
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

bool journalMayName(InstallFile file) {
    return std::find(kChangeableFiles.begin(), kChangeableFiles.end(), file) !=
           kChangeableFiles.end();
}

bool journalMayNameAsLog(InstallFile file) {
    return file == InstallFile::AdminLog;
}

// Bytes from 0x80 up (Windows-1252 letters) pass; a TAB (0x09) or CR fails, as does a message of
// 513 bytes.
bool isOwnLogMessage(std::string_view message) {
    return message.size() <= kMaxLogMessageLength &&
           std::none_of(message.begin(), message.end(), [](char c) {
               const auto byte = static_cast<unsigned char>(c);
               return byte < 0x20 || byte == 0x7F;
           });
}

std::string encodeJournal(const Journal& journal) {
    // This order (header, files, log, messages, seal) is the only one decodeJournal accepts,
    // because it compares against this output.
    std::string out(kHeader);
    out += kLineEnd;
    for (const JournalEntry& entry : journal.files) encodeEntry(out, "", entry);
    if (journal.log) encodeEntry(out, "log", *journal.log);
    for (const std::string& message : journal.messages) appendLine(out, {kMessage, message});
    // The checksum covers every byte from the header through the last message, and neither the
    // seal line nor the done line.
    appendLine(out, {kSealed, hex16(checksumOf(out))});
    if (journal.done) out += kJournalDoneLine;
    return out;
}

std::optional<Journal> decodeJournal(std::string_view bytes) {
    // The done line appended and cut short: the journal without it.
    for (std::size_t part = 1; part < kJournalDoneLine.size(); ++part) {
        if (!bytes.ends_with(kJournalDoneLine.substr(0, part))) continue;
        const std::string_view before = bytes.substr(0, bytes.size() - part);
        if (!before.ends_with(kLineEnd)) continue;
        std::optional<Journal> journal = decodeJournal(before);
        if (journal && !journal->done) return journal;
    }
    // Because the bytes end with a line end, find below always succeeds for each remaining line.
    if (!bytes.ends_with(kLineEnd)) return std::nullopt;  // empty, or cut short in a line
    Journal journal;
    bool sealed = false;
    bool first = true;
    std::string_view rest = bytes;
    while (!rest.empty()) {
        const std::size_t end = rest.find(kLineEnd);
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end + kLineEnd.size());
        if (first) {
            if (line != kHeader) return std::nullopt;
            first = false;
        } else if (sealed && line == kDone) {
            journal.done = true;
        } else if (sealed || journal.done) {
            return std::nullopt;
        } else if (line.starts_with(kSealed)) {
            sealed = true;
        } else if (!decodeLine(journal, line)) {
            return std::nullopt;
        }
    }
    // Whatever differs from the text this journal is written as (its order, a number's form,
    // the checksum of the seal) is not a journal of this program's.
    if (!sealed || encodeJournal(journal) != bytes) return std::nullopt;
    return journal;
}

// Appends ".undo" to the whole name, so X becomes X.undo and X.old becomes X.old.undo.
Path keptNameOf(const Path& file) {
    Path kept = file;
    kept += ".undo";
    return kept;
}

UndoNames undoNamesOf(FileSystem& files, const InstallDir& dir, const JournalEntry& entry) {
    UndoNames names;
    const Path name = dir.resolve(openedPath(entry.file));
    // Only a name that was a link at the start is resolved; otherwise the name itself is used, so
    // a link made later is never followed.
    names.target = entry.wasLink ? files.resolveLinks(name) : name;
    if (entry.undo != JournalEntry::Undo::PutBack) return names;
    names.kept = keptNameOf(names.target);
    if (entry.old != JournalEntry::Old::None) {
        names.previous = rewriteCompanion(names.target, ".old");
    }
    // For PutBack with Old::Kept on target T: kept is T.undo, previous is T's X.old, and
    // keptPrevious is that name plus ".undo".
    if (entry.old == JournalEntry::Old::Kept) names.keptPrevious = keptNameOf(names.previous);
    return names;
}

std::optional<InstallFile> linkNotOfTheChange(FileSystem& files, const InstallDir& dir,
                                              const Journal& journal) {
    const auto strayLink = [&](const JournalEntry& entry) {
        const UndoNames names = undoNamesOf(files, dir, entry);
        // A name recorded as no link that is a link now, or a kept copy that is a link, means the
        // undo would leave what the change touched.
        if (!entry.wasLink && files.isLink(names.target)) return true;
        return (!names.kept.empty() && files.isLink(names.kept)) ||
               (!names.keptPrevious.empty() && files.isLink(names.keptPrevious));
    };
    for (const JournalEntry& entry : journal.files) {
        if (strayLink(entry)) return entry.file;
    }
    if (journal.log && strayLink(*journal.log)) return journal.log->file;
    return std::nullopt;
}

bool undoJournal(FileSystem& files, const InstallDir& dir, const Journal& journal) {
    bool ok = true;
    // The log entry is undone first, then the files last written first; every entry is tried even
    // after a failure.
    if (journal.log) ok = undoEntry(files, dir, *journal.log);
    for (auto entry = journal.files.rbegin(); entry != journal.files.rend(); ++entry) {
        ok = undoEntry(files, dir, *entry) && ok;
        // Temporaries are removed whether or not the undo of that entry succeeded.
        removeTemporaries(files, undoNamesOf(files, dir, *entry).target);
    }
    return ok;
}

bool dropKeptCopies(FileSystem& files, const InstallDir& dir, const Journal& journal) {
    bool ok = true;
    // Only the file entries are visited, since the log entry is CutBack or Remove and has no kept
    // copies.
    for (const JournalEntry& entry : journal.files) {
        const UndoNames names = undoNamesOf(files, dir, entry);
        if (!names.kept.empty()) ok = files.remove(names.kept) && ok;
        if (!names.keptPrevious.empty()) ok = files.remove(names.keptPrevious) && ok;
    }
    return ok;
}

bool syncJournalDirectories(FileSystem& files, const InstallDir& dir, const Journal& journal) {
    std::vector<Path> directories;
    for (const JournalEntry& entry : journal.files) {
        const Path directory = undoNamesOf(files, dir, entry).target.parent_path();
        // Each directory is synced once: three files in the data directory give one sync.
        if (std::find(directories.begin(), directories.end(), directory) == directories.end()) {
            directories.push_back(directory);
        }
    }
    bool ok = true;
    for (const Path& directory : directories) ok = files.syncDirectory(directory) && ok;
    return ok;
}

}  // namespace dw
