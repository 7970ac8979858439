/*
 * Implements the fuzz entry points, which take arbitrary bytes, split them into control bytes, a
 * name and file content, and run them through the line and field readers, the user database, the
 * user changes and the event logs. Most checks build a fresh temporary installation, write the
 * content into the files concerned, run one operation and compare the files byte for byte with
 * what the helpers here compute on their own: kept lines, or lines joined with kLineEnd.
 * userChange makes one file operation fail through a faulty file system and requires the change to
 * leave the files and the admin log untouched. A fixed clock makes each expected log line known in
 * advance.
 */
#include "fuzz/fuzz_targets.h"

#include <filesystem>
#include <sstream>
#include <vector>

#include "logs/eventlogs.h"
#include "platform/textfile.h"
#include "support/faultyfilesystem.h"
#include "support/tempinstall.h"
#include "userdb/adduser.h"
#include "userdb/deleteuser.h"
#include "userdb/edituser.h"
#include "userdb/userfiles.h"
#include "userdb/userrights.h"

namespace dw::fuzz {
namespace {

// Reads through the program's own LineReader, so each check compares against exactly the lines
// that reader yields.
std::vector<std::string> linesOf(std::string_view bytes) {
    std::istringstream in{std::string(bytes)};
    LineReader reader(in);
    std::vector<std::string> lines;
    std::string line;
    while (reader.next(line)) lines.push_back(line);
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string bytes;
    // Every line, the last one included, gets kLineEnd, so {"a","b"} becomes "a", kLineEnd, "b",
    // kLineEnd, and an empty list becomes "".
    for (const std::string& line : lines) bytes += line + std::string(kLineEnd);
    return bytes;
}

bool holdsLineEnd(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// The first line of the input and the rest after its line end.
std::pair<std::string, std::string> splitFirstLine(std::string_view bytes) {
    const std::size_t end = bytes.find_first_of("\r\n");
    if (end == std::string_view::npos) return {std::string(bytes), {}};
    std::size_t rest = end + 1;
    // A CR LF pair counts as one line end, and a lone CR or LF also ends the line; "Bob\r\nx"
    // gives {"Bob","x"}, while "Bob\n\rx" gives {"Bob","\rx"}. The size test keeps a CR at the
    // very end from reading past the input.
    if (bytes[end] == '\r' && rest < bytes.size() && bytes[rest] == '\n') ++rest;
    return {std::string(bytes.substr(0, end)), std::string(bytes.substr(rest))};
}

// A Clock that returns the moment it was given every time, so the stamp EventLogs writes equals
// the one a check formats itself.
class FixedClock final : public Clock {
  public:
    explicit FixedClock(LocalDateTime moment) : moment_(moment) {}
    LocalDateTime now() const override { return moment_; }

  private:
    LocalDateTime moment_;
};

// The expected result of a removal is every line the predicate does not match against the name,
// kept in its original order; if several lines match, all of them are dropped.
std::vector<std::string> keptLines(const std::vector<std::string>& lines,
                                   bool (*matches)(std::string_view, std::string_view),
                                   std::string_view name) {
    std::vector<std::string> kept;
    for (const std::string& line : lines) {
        if (!matches(line, name)) kept.push_back(line);
    }
    return kept;
}

std::string checkRemovals(const std::string& name, const std::string& content) {
    test::TempInstall install;
    RealFileSystem files;
    UserDatabase db(files, install.dir());
    const std::vector<std::string> lines = linesOf(content);
    install.write("data/usernams.ini", content);
    install.write("data/pfile.ini", content);

    // readLines is compared before anything changes, because the expected results below are built
    // from the LineReader's lines.
    if (db.readLines(UserFile::Names) != lines) return "readLines differs from the line reader";
    if (!db.removeName(UserFile::Names, name).ok()) return "removeName failed";
    if (install.read("data/usernams.ini") != joined(keptLines(lines, lineMatchesName, name))) {
        return "removeName changed other lines";
    }
    // After removeName, usernams.old must hold the untouched input, not some normalised rewrite of
    // it.
    if (install.read("data/usernams.old") != content) return "usernams.old is not the old bytes";
    if (!db.removePasswordLine(name).ok()) return "removePasswordLine failed";
    if (install.read("data/pfile.ini") != joined(keptLines(lines, passwordLineBelongsTo, name))) {
        return "removePasswordLine changed other lines";
    }
    if (install.exists("data/usernams.tmp") || install.exists("data/pfile.tmp")) {
        return "a temporary file was left behind";
    }
    return {};
}

std::string checkAppend(const std::string& name, const std::string& content) {
    test::TempInstall install;
    RealFileSystem files;
    UserDatabase db(files, install.dir());
    install.write("data/aprefs.ini", content);
    if (!db.appendLine(UserFile::Admins, name).ok()) return "appendLine failed";
    // If the content ends in a byte other than CR or LF, its last line has no end, so the appended
    // name must follow a line end that is added first. For content "Ann" and name "Bob" the
    // expected result is "Ann", kLineEnd, "Bob", kLineEnd. Empty content gets only the name's
    // line.
    const bool needsEnd = !content.empty() && content.back() != '\n' && content.back() != '\r';
    const std::string expected =
        content + (needsEnd ? std::string(kLineEnd) : "") + name + std::string(kLineEnd);
    if (install.read("data/aprefs.ini") != expected) return "appendLine did not add one line";
    return {};
}

std::string checkDelete(const std::string& name, const std::string& content) {
    test::TempInstall install;
    RealFileSystem files;
    UserDatabase db(files, install.dir());
    FixedClock clock({1999, 12, 7, 14, 5, 9});
    EventLogs logs(files, install.dir(), clock);
    for (const char* file : {"data/usernams.ini", "data/pfile.ini", "data/aprefs.ini"}) {
        install.write(file, content);
    }
    if (!DeleteUser(db, logs, name).ok()) return "DeleteUser failed";
    if (db.containsName(UserFile::Names, name) || db.containsName(UserFile::Admins, name) ||
        db.findPasswordLine(name).has_value()) {
        return "a deleted user is still there";
    }
    // The whole admin log is compared against this one line, so a second line written by
    // DeleteUser also breaks the rule.
    const std::string logged = FormatLogLine(clock.now(), "   - User deleted - '" + name + "'");
    if (install.read("logs/admin.txt") != logged) return "the deletion was not logged exactly";
    return {};
}

// The seven per-user files. userChange fills each with the same content and, after a failed
// change, compares each against it.
constexpr InstallFile kSevenFiles[] = {
    InstallFile::UserNames, InstallFile::Passwords,  InstallFile::Admins, InstallFile::Disabled,
    InstallFile::CanChange, InstallFile::MustChange, InstallFile::Repair,
};

Status runChange(unsigned char which, UserDatabase& db, EventLogs& logs, const std::string& name) {
    // Bits 0x10, 0x20, 0x40, 0x80 and 0x08 fill the five Rights fields in that order, and which %
    // 5 picks the change. For example, 0x15 (21) picks case 1, adding the user first, with only
    // the first field set.
    const Rights rights{(which & 0x10) != 0, (which & 0x20) != 0, (which & 0x40) != 0,
                        (which & 0x80) != 0, (which & 0x08) != 0};
    switch (which % 5) {
        case 0:
            return AddUser(db, logs, {name, name, rights}, Placement::Last).status;
        case 1:
            return AddUser(db, logs, {name, name, rights}, Placement::First).status;
        case 2:
            return DeleteUser(db, logs, name, RepairEntry::Remove);
        case 3:
            return RenameUser(db, logs, name, name + "2").status;
        default:
            return ApplyRights(db, logs, name, rights, RightsLog::EachRight, {name + "2"});
    }
}

// Any file ending in .tmp or .new left in data breaks the rule, whether or not the change
// succeeded.
bool leftTemporaries(const test::TempInstall& install) {
    for (const auto& entry : std::filesystem::directory_iterator(install.root() / "data")) {
        const std::string extension = entry.path().extension().string();
        if (extension == ".tmp" || extension == ".new") return true;
    }
    return false;
}

}  // namespace

std::string userChange(std::string_view bytes) {
    // Both control bytes are needed; shorter inputs have nothing to test and pass.
    if (bytes.size() < 2) return {};
    const auto which = static_cast<unsigned char>(bytes[0]);
    // 0 to 255, the index of the file operation that is made to fail.
    const long failAt = static_cast<unsigned char>(bytes[1]);
    auto [name, content] = splitFirstLine(bytes.substr(2));
    if (name.size() > 64) name.resize(64);
    if (name.empty()) return {};

    test::TempInstall install;
    test::FaultyFileSystem files;
    UserDatabase db(files, install.dir());
    FixedClock clock({1999, 12, 7, 14, 5, 9});
    EventLogs logs(files, install.dir(), clock);
    for (InstallFile file : kSevenFiles) install.write(file, content);
    // The admin log starts with one known line, so a failed change that logged anything shows up
    // in the byte comparison below.
    const std::string logBefore = "01-01-2000   00:00:00   - Log cleared\r\n";
    install.write(InstallFile::AdminLog, logBefore);

    // Armed just before the change, so the operation count refers to the change's own file
    // operations.
    files.failOperation(failAt);
    const Status status = runChange(which, db, logs, name);
    if (leftTemporaries(install)) return "a temporary file was left behind";
    if (status.ok()) return {};
    // A success needs nothing more. A failure that reports files left partly changed is itself a
    // broken rule; otherwise all seven files must still hold the content.
    if (status.leftPartlyChanged()) return "a file was not put back";
    for (InstallFile file : kSevenFiles) {
        if (install.read(file) != content) return "a failed change changed a file";
    }
    if (install.read(InstallFile::AdminLog) != logBefore) return "a failed change was logged";
    return {};
}

std::string lineReader(std::string_view bytes) {
    const std::vector<std::string> lines = linesOf(bytes);
    for (const std::string& line : lines) {
        if (holdsLineEnd(line)) return "a line holds a line end";
    }
    // Lines rejoined with CR LF must read back the same: "a\nb" gives {"a","b"}, which becomes
    // "a\r\nb\r\n" and reads back as {"a","b"}.
    if (linesOf(joined(lines)) != lines) return "lines written back read differently";
    return {};
}

std::string fieldReader(std::string_view bytes) {
    std::istringstream in{std::string(bytes)};
    FieldReader reader(in);
    std::string field;
    std::size_t fields = 0;
    while (reader.next(field)) {
        if (holdsLineEnd(field)) return "a field holds a line end";
        // Bounding the count by the input size plus one stops a reader that keeps yielding fields
        // without consuming any; empty input allows at most one field.
        if (++fields > bytes.size() + 1) return "more fields than bytes";
    }
    return {};
}

std::string userFiles(std::string_view bytes) {
    auto [name, content] = splitFirstLine(bytes);
    if (name.size() > 64) name.resize(64);
    if (name.empty()) return {};  // no user to work on
    // Each check builds its own fresh installation; they run in order and the first broken rule is
    // returned.
    for (const auto& check : {checkRemovals, checkAppend, checkDelete}) {
        if (std::string broken = check(name, content); !broken.empty()) return broken;
    }
    return {};
}

std::string logLine(std::string_view bytes) {
    if (bytes.size() < 6) return {};
    // Reduces byte i into 0 to range minus 1 through its unsigned value, so every byte gives a
    // usable part: year 1900 to 2099, month 1 to 12, day 1 to 31 whatever the month, hour 0 to 23.
    // A first byte of 0xFF gives 255 % 200 = 55, the year 1955.
    const auto part = [&](std::size_t i, int range) {
        return static_cast<int>(static_cast<unsigned char>(bytes[i])) % range;
    };
    const LocalDateTime when{1900 + part(0, 200), 1 + part(1, 12), 1 + part(2, 31),
                             part(3, 24),         part(4, 60),     part(5, 60)};
    const std::string message = splitFirstLine(bytes.substr(6)).first;

    const std::string line = FormatLogLine(when, message);
    // The stamp "MM-DD-YYYY   HH:MM:SS" takes 10 + 3 + 8 = 21 characters, and the message and line
    // end follow it unchanged.
    if (line.size() != 21 + message.size() + kLineEnd.size()) return "wrong line length";
    if (line.substr(21, message.size()) != message) return "message not kept as given";

    test::TempInstall install;
    RealFileSystem files;
    FixedClock clock(when);
    const std::string before = "01-01-2000   00:00:00   - Log cleared\r\n";
    install.write("logs/admin.txt", before);
    // Appending the same message at the same moment must add exactly the formatted line after the
    // existing one.
    if (!EventLogs(files, install.dir(), clock).AppendLogLine(LogFile::Admin, message)) {
        return "AppendLogLine failed";
    }
    if (install.read("logs/admin.txt") != before + line) return "the log did not grow by the line";
    return {};
}

}  // namespace dw::fuzz
