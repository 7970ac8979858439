#include "userdb/checkdatabase.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "platform/text1252.h"
#include "platform/textfile.h"
#include "userdb/deleteuser.h"
#include "userdb/keyset.h"

namespace dw {
namespace {

// How many names a pass examines between two progress calls.
constexpr std::size_t kProgressEvery = 2048;

using Lines = std::vector<std::string>;

// A file's bytes and its non-empty lines as views into them: a million lines make no string
// each.
// The bytes stay where they were read, so that moving the whole never moves them under the
// views (a short string's bytes live inside it).
struct FileLines {
    std::unique_ptr<const std::string> content;
    std::vector<std::string_view> lines;
};

// The keys of the password lines: for each line, every prefix that ends before a separator,
// upper-cased. A name has a password line exactly when its own key, upper-cased, is among them,
// which is the prefix rule of passwordLineBelongsTo() without rescanning the file per name.
// Prefixes longer than the longest name can never match and are not kept.
class PasswordKeys {
  public:
    PasswordKeys(const std::vector<std::string_view>& passwordLines, std::size_t longestName)
        : keys_(collect(passwordLines, longestName, upper_)) {}
    bool hasEntryFor(std::string_view name) const {
        lookup_.clear();
        for (char c : name) lookup_ += upper1252(c);
        return keys_.contains(lookup_);
    }

  private:
    static std::vector<std::string_view> collect(const std::vector<std::string_view>& lines,
                                                 std::size_t longestName, std::string& upper) {
        std::vector<std::pair<std::size_t, std::size_t>> spans;  // start and length in `upper`
        spans.reserve(lines.size());
        for (std::string_view line : lines) {
            const std::size_t start = upper.size();
            const std::size_t limit = std::min(line.size(), longestName + 1);
            for (std::size_t i = 0; i < limit; ++i) {
                if (line[i] == kPasswordSeparator) spans.emplace_back(start, i);
                upper += upper1252(line[i]);
            }
        }
        // The views are taken once the buffer no longer moves.
        std::vector<std::string_view> keys;
        keys.reserve(spans.size());
        for (const auto& [start, length] : spans) {
            keys.push_back(std::string_view(upper).substr(start, length));
        }
        return keys;
    }

    std::string upper_;  // every kept prefix of every line, upper-cased, end to end
    KeySet keys_;
    mutable std::string lookup_;
};

std::size_t longestLength(const std::vector<std::string_view>& lines) {
    std::size_t longest = 0;
    for (std::string_view line : lines) longest = std::max(longest, line.size());
    return longest;
}

// One run of the check; the passes share the callbacks and the running result.
class CheckRun {
  public:
    CheckRun(UserDatabase& db, EventLogs& logs, const CheckCallbacks& callbacks)
        : db_(db), logs_(logs), callbacks_(callbacks) {}

    CheckResult run() {
        if (!checkAdministrators() || !checkUsers()) return result_;
        if (!passUntilClean(CheckStage::PasswordEntries)) return result_;
        if (!passUntilClean(CheckStage::NameLengths)) return result_;
        if (!orphanPass()) return result_;
        result_.outcome = CheckOutcome::Finished;
        return result_;
    }

  private:
    // What one pass over the names ended with.
    enum class PassEnd { Clean, Deleted, Stopped };

    // Without a way to answer, every question is answered No.
    Answer report(const Finding& finding) const {
        return callbacks_.report ? callbacks_.report(finding) : Answer::No;
    }

    bool progress(CheckStage stage, std::size_t examined, std::size_t total) {
        if (!callbacks_.progress || callbacks_.progress({stage, examined, total})) return true;
        result_.outcome = CheckOutcome::Cancelled;
        return false;
    }

    bool fail(Status status) {
        result_.outcome = CheckOutcome::Failed;
        result_.status = status;
        return false;
    }

    std::optional<FileLines> readRequired(UserFile file) {
        std::optional<std::string> content = db_.readContent(file);
        if (!content) {
            fail(Status::failure(installFile(file), FileOperation::Read));
            return std::nullopt;
        }
        FileLines read{std::make_unique<const std::string>(std::move(*content)), {}};
        read.lines = nonEmptyLines(*read.content);
        return read;
    }

    bool checkAdministrators() {
        if (!progress(CheckStage::Administrators, 0, 0)) return false;
        // A missing aprefs.ini holds no administrator.
        const Lines admins = db_.readLines(UserFile::Admins).value_or(Lines{});
        if (std::all_of(admins.begin(), admins.end(), [](const auto& l) { return l.empty(); })) {
            report({FindingKind::NoAdministrators, {}});
        }
        return true;
    }

    bool checkUsers() {
        if (!progress(CheckStage::Users, 0, 0)) return false;
        const std::optional<FileLines> names = readRequired(UserFile::Names);
        if (!names) return false;
        if (!names->lines.empty()) return true;
        report({FindingKind::NoUsers, {}});
        result_.outcome = CheckOutcome::NoUsers;
        return false;
    }

    // Runs the stage's pass again after every deletion, until a pass finds nothing to delete.
    bool passUntilClean(CheckStage stage) {
        for (;;) {
            switch (onePass(stage)) {
                case PassEnd::Clean:
                    return true;
                case PassEnd::Deleted:
                    continue;
                case PassEnd::Stopped:
                    return false;
            }
        }
    }

    PassEnd onePass(CheckStage stage) {
        const std::optional<FileLines> names = readRequired(UserFile::Names);
        if (!names) return PassEnd::Stopped;
        std::optional<FileLines> passwordLines;
        std::optional<PasswordKeys> keys;
        if (stage == CheckStage::PasswordEntries) {
            passwordLines = readRequired(UserFile::Passwords);
            if (!passwordLines) return PassEnd::Stopped;
            keys.emplace(passwordLines->lines, longestLength(names->lines));
        }
        const std::size_t total = names->lines.size();
        for (std::size_t i = 0; i < total; ++i) {
            if (i % kProgressEvery == 0 && !progress(stage, i, total)) return PassEnd::Stopped;
            const std::string_view name = names->lines[i];
            const bool inconsistent =
                keys ? !keys->hasEntryFor(name) : name.size() > kMaxUserNameLength;
            if (!inconsistent) continue;
            // A user deleted in this run who is still there was not deleted after all: asking
            // again could go on for ever (a --fix run answers Yes every time).
            if (deleted_.count(upper1252(name)) != 0) {
                fail(Status::failure(InstallFile::UserNames, FileOperation::Write));
                return PassEnd::Stopped;
            }
            const FindingKind kind = keys ? FindingKind::NoPasswordEntry : FindingKind::NameTooLong;
            switch (report({kind, std::string(name)})) {
                case Answer::Yes:
                    return deleteUser(std::string(name)) ? PassEnd::Deleted : PassEnd::Stopped;
                case Answer::No:
                    continue;
                case Answer::Cancel:
                    result_.outcome = CheckOutcome::Cancelled;
                    return PassEnd::Stopped;
            }
        }
        return PassEnd::Clean;
    }

    // Every orphan entry is asked about; those answered Yes go in one change, also when a
    // later one is answered Cancel.
    bool orphanPass() {
        if (!progress(CheckStage::OrphanEntries, 0, 0)) return false;
        const std::optional<FileLines> names = readRequired(UserFile::Names);
        if (!names) return false;
        const UserNameSet users(names->lines);
        std::vector<OrphanEntry> chosen;
        for (UserFile file : kOrphanFiles) {
            const auto orphans =
                findOrphanEntries(db_, users, file, [&](std::size_t line, std::size_t lines) {
                    return line % kProgressEvery != 0 ||
                           progress(CheckStage::OrphanEntries, line, lines);
                });
            if (result_.outcome == CheckOutcome::Cancelled) return false;
            if (!orphans) return fail(Status::failure(installFile(file), FileOperation::Read));
            for (const OrphanEntry& orphan : *orphans) {
                const Answer answer = report({FindingKind::OrphanEntry, orphan.name, file});
                if (answer == Answer::Yes) chosen.push_back(orphan);
                if (answer != Answer::Cancel) continue;
                removeOrphans(chosen);
                if (result_.outcome != CheckOutcome::Failed)
                    result_.outcome = CheckOutcome::Cancelled;
                return false;
            }
        }
        return removeOrphans(chosen);
    }

    bool removeOrphans(const std::vector<OrphanEntry>& chosen) {
        const Status status = RemoveOrphanEntries(db_, logs_, chosen);
        if (!status.ok()) return fail(status);
        result_.removedEntries += chosen.size();
        if (!status.logWritten()) result_.unloggedDeletion = true;
        return true;
    }

    bool deleteUser(const std::string& name) {
        const Status status = DeleteUser(db_, logs_, name);
        if (!status.ok()) return fail(status);
        ++result_.deletedUsers;
        if (!status.logWritten()) result_.unloggedDeletion = true;
        deleted_.insert(upper1252(name));
        return true;
    }

    UserDatabase& db_;
    EventLogs& logs_;
    const CheckCallbacks& callbacks_;
    CheckResult result_;
    // The users deleted so far in this run, upper-cased as names are compared.
    std::unordered_set<std::string> deleted_;
};

}  // namespace

CheckResult CheckDatabase(UserDatabase& db, EventLogs& logs, const CheckCallbacks& callbacks) {
    return CheckRun(db, logs, callbacks).run();
}

}  // namespace dw
