#include "userdb/checkdatabase.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "platform/text1252.h"
#include "userdb/deleteuser.h"
#include "userdb/snapshot.h"

namespace dw {
namespace {

// How many names a pass examines between two progress calls.
constexpr std::size_t kProgressEvery = 2048;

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

    // The files as they stand now: read once, and again after every change the run makes.
    const UserFilesSnapshot& files() {
        if (!files_) files_ = std::make_unique<const UserFilesSnapshot>(db_);
        return *files_;
    }

    // usernams.ini or pfile.ini, which the passes cannot go without.
    bool requireReadable(UserFile file) {
        if (files().readable(file)) return true;
        return fail(Status::failure(installFile(file), FileOperation::Read));
    }

    bool checkAdministrators() {
        if (!progress(CheckStage::Administrators, 0, 0)) return false;
        // A missing aprefs.ini holds no administrator.
        if (!files().hasEntries(UserFile::Admins)) report({FindingKind::NoAdministrators, {}});
        return true;
    }

    bool checkUsers() {
        if (!progress(CheckStage::Users, 0, 0)) return false;
        if (!requireReadable(UserFile::Names)) return false;
        if (files().userCount() != 0) return true;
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
        const bool passwords = stage == CheckStage::PasswordEntries;
        if (!requireReadable(UserFile::Names)) return PassEnd::Stopped;
        if (passwords && !requireReadable(UserFile::Passwords)) return PassEnd::Stopped;
        const std::size_t total = files().userCount();
        for (std::size_t i = 0; i < total; ++i) {
            if (i % kProgressEvery == 0 && !progress(stage, i, total)) return PassEnd::Stopped;
            const std::string_view name = files().name(i);
            const bool inconsistent =
                passwords ? !files().hasPasswordLine(i) : name.size() > kMaxUserNameLength;
            if (!inconsistent) continue;
            // A user deleted in this run who is still there was not deleted after all: asking
            // again could go on for ever (a --fix run answers Yes every time).
            if (deleted_.count(upper1252(name)) != 0) {
                fail(Status::failure(InstallFile::UserNames, FileOperation::Write));
                return PassEnd::Stopped;
            }
            const FindingKind kind =
                passwords ? FindingKind::NoPasswordEntry : FindingKind::NameTooLong;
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
        if (!requireReadable(UserFile::Names)) return false;
        std::vector<OrphanEntry> chosen;
        for (UserFile file : kOrphanFiles) {
            const auto orphans =
                files().orphanEntries(file, [&](std::size_t line, std::size_t lines) {
                    return progress(CheckStage::OrphanEntries, line, lines);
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
        files_.reset();
        if (!status.ok()) return fail(status);
        result_.removedEntries += chosen.size();
        if (!status.logWritten()) result_.unloggedDeletion = true;
        return true;
    }

    bool deleteUser(const std::string& name) {
        const Status status = DeleteUser(db_, logs_, name);
        files_.reset();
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
    std::unique_ptr<const UserFilesSnapshot> files_;
};

}  // namespace

CheckResult CheckDatabase(UserDatabase& db, EventLogs& logs, const CheckCallbacks& callbacks) {
    return CheckRun(db, logs, callbacks).run();
}

}  // namespace dw
