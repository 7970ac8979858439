// The change journal's reader, and recovery, under arbitrary bytes: a journal lies in a data
// directory that others may write.
#include <filesystem>

#include "fuzz/fuzz_targets.h"
#include "support/tempinstall.h"
#include "userdb/changejournal.h"
#include "userdb/recovery.h"

namespace dw::fuzz {
namespace {

// A fixed time keeps any log line written during recovery the same from run to run.
class FixedClock final : public Clock {
  public:
    LocalDateTime now() const override { return {1999, 12, 7, 14, 5, 9}; }
};

// The path is made relative to the directory. An empty result or one that begins with ".." counts
// as outside, so "root/data/../dir.ini" is outside "root/data".
bool isUnder(const std::filesystem::path& path, const std::filesystem::path& directory) {
    const std::filesystem::path below = path.lexically_normal().lexically_relative(directory);
    return !below.empty() && *below.begin() != "..";
}

// A decoded journal must name only the files a change may write and an allowed administration-log
// entry. It must encode back to the same bytes, and every undo path must stay under data or logs.
std::string checkDecoded(std::string_view bytes, const Journal& journal) {
    for (const JournalEntry& entry : journal.files) {
        if (!journalMayName(entry.file)) return "an entry names a file no change writes";
    }
    if (journal.log && (!journalMayNameAsLog(journal.log->file) ||
                        journal.log->undo == JournalEntry::Undo::PutBack)) {
        return "the log entry is not the administration log, cut or removed";
    }
    // The text of what was read is what was read, but for a done line cut short.
    const std::string text = encodeJournal(journal);
    if (text != bytes) {
        // rest is the input past the re-encoded text. It is accepted only when the journal has no
        // done line and rest is a proper prefix of that line.
        const std::string_view rest = bytes.substr(std::min(text.size(), bytes.size()));
        const bool cutShortDone = !journal.done && bytes.starts_with(text) && !rest.empty() &&
                                  rest.size() < kJournalDoneLine.size() &&
                                  kJournalDoneLine.starts_with(rest);
        if (!cutShortDone) return "the journal read is written back differently";
    }
    test::TempInstall install;
    RealFileSystem files;
    // Empty names are skipped, and the first name found outside both directories fails the entry.
    const auto checkNames = [&](const JournalEntry& entry) {
        const UndoNames names = undoNamesOf(files, install.dir(), entry);
        for (const Path& name : {names.target, names.kept, names.previous, names.keptPrevious}) {
            if (name.empty()) continue;
            if (!isUnder(name, install.root() / "data") &&
                !isUnder(name, install.root() / "logs")) {
                return false;
            }
        }
        return true;
    };
    for (const JournalEntry& entry : journal.files) {
        if (!checkNames(entry)) return "an undo would touch a file outside data and logs";
    }
    if (journal.log && !checkNames(*journal.log)) return "the log's undo leaves the logs";
    return {};
}

// Recovery with the bytes as the journal of an installation: nothing outside its data and logs
// changes, and the journal is dealt with, one way or the other.
std::string checkRecovery(std::string_view bytes) {
    // A second installation holds a sentinel file, so a write outside the first one can be
    // detected.
    test::TempInstall install;
    test::TempInstall outside;
    constexpr std::string_view kSentinel = "outside\r\n";
    outside.write("sentinel.txt", kSentinel);
    install.write(InstallFile::DirIni, "x\r\n");
    install.write(InstallFile::UserNames, "ann\r\nbob\r\n");
    install.write(InstallFile::AdminLog, "a line\r\n");
    install.write(InstallFile::ChangeJournal, bytes);
    RealFileSystem files;
    FixedClock clock;
    EventLogs logs(files, install.dir(), clock);
    const RecoveryResult recovery = RecoverStoppedChange(files, install.dir(), logs);
    if (outside.read("sentinel.txt") != kSentinel) return "recovery changed a file outside";
    // After recovery the root may hold only data, logs and dir.ini, the last of which the test
    // wrote itself.
    for (const auto& entry : std::filesystem::directory_iterator(install.root())) {
        const std::string name = entry.path().filename().string();
        if (name != "data" && name != "logs" && name != "dir.ini") return "recovery made " + name;
    }
    // Only a failed recovery or one whose log was not written may keep the journal, and every
    // other outcome must remove it.
    const bool kept =
        recovery.outcome == Recovery::Failed || recovery.outcome == Recovery::LogNotWritten;
    if (!kept && install.exists(InstallFile::ChangeJournal)) return "the journal was left as found";
    return {};
}

}  // namespace

std::string changeJournal(std::string_view bytes) {
    // Recovery runs on every input, whether the bytes decode or not.
    if (const std::optional<Journal> journal = decodeJournal(bytes)) {
        if (std::string broken = checkDecoded(bytes, *journal); !broken.empty()) return broken;
    }
    return checkRecovery(bytes);
}

}  // namespace dw::fuzz
