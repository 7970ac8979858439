// The change lock is never skipped: a change that cannot take it is refused with the true
// reason and writes nothing, and recovery runs only under it.

#include <gtest/gtest.h>

#include <map>

#include "status/failuretext.h"
#include "support/forwardingfilesystem.h"
#include "support/testsystem.h"
#include "userdb/deleteuser.h"
#include "userdb/journaltext.h"
#include "userdb/recovery.h"
#include "userdb/userdbfixture.h"

namespace dw {
namespace {

using test::crlf;

// The real files, with a change lock that the system refuses.
class RefusedLock final : public test::ForwardingFileSystem {
  public:
    // The path, mode and timeout are ignored. Each call is counted, and the configured refusal is
    // returned with its reason.
    LockAttempt lockChanges(const Path&, LockMode, std::chrono::milliseconds) override {
        ++attempts;
        return LockAttempt(refusal, reason);
    }
    LockRefusal refusal = LockRefusal::Busy;
    std::string reason;
    int attempts = 0;
};

struct Refusal {
    LockRefusal refusal;
    const char* reason;
    const char* words;  // after "The file ...change.lck "
};
// There is one case for each kind of refusal. The reason must appear in parentheses in the
// message; Busy has an empty reason, and its text shows none.
const Refusal kRefusals[] = {
    {LockRefusal::Busy, "",
     "could not be locked, as another program is reading or changing the data files.  Nothing "
     "was changed."},
    {LockRefusal::NotPermitted, "Permission denied",
     "could not be locked: this user may not change the data files (Permission denied).  "
     "Nothing was changed."},
    {LockRefusal::Failed, "Input/output error",
     "could not be locked (Input/output error).  Nothing was changed."},
};

using Fixture = test::UserDbFixture<RefusedLock>;

// Bob is a user and an admin, and the log already has a line. Deleting bob would therefore change
// the names, passwords, admins and log files if the lock were not refused.
void writeAnnAndBob(const Fixture& f) {
    f.install.write(InstallFile::UserNames, crlf({"ann", "bob"}));
    f.install.write(InstallFile::Passwords, crlf({"ANN\xB5"
                                                  "0",
                                                  "BOB\xB5"
                                                  "0"}));
    f.install.write(InstallFile::Admins, crlf({"bob"}));
    f.install.write(InstallFile::AdminLog, crlf({"a line"}));
}

// Maps every file under data/ and logs/ by "dir/name" to its bytes. Comparing two of these maps
// catches any file created, removed or changed, a journal or lock file included.
std::map<std::string, std::string> dataAndLogs(const test::TempInstall& install) {
    std::map<std::string, std::string> files;
    for (const char* directory : {"data", "logs"}) {
        for (const auto& entry : std::filesystem::directory_iterator(install.root() / directory)) {
            const std::string name =
                std::string(directory) + "/" + entry.path().filename().string();
            files[name] = install.read(name);
        }
    }
    return files;
}

TEST(LockRefusalTest, AChangeWithoutTheLockIsRefusedWithTheReasonAndWritesNothing) {
    for (const Refusal& refusal : kRefusals) {
        SCOPED_TRACE(refusal.reason);
        Fixture f;
        f.files.refusal = refusal.refusal;
        f.files.reason = refusal.reason;
        writeAnnAndBob(f);
        const auto before = dataAndLogs(f.install);

        const Status status = DeleteUser(f.db, f.logs, "bob");

        ASSERT_FALSE(status.ok());
        // The lock is asked for exactly once, with no retry, before the change is refused.
        EXPECT_EQ(f.files.attempts, 1);
        EXPECT_EQ(status.file(), InstallFile::ChangeLock);
        EXPECT_EQ(status.operation(), FileOperation::Lock);
        EXPECT_EQ(dataAndLogs(f.install), before);
        // The lock file is named as it is on the disk, by the windows as by the command line.
        const std::string expected = "The file " + f.install.dir().text() +
                                     test::native("/data/change.lck ") + refusal.words;
        EXPECT_EQ(failureText(status, f.install.dir(), changeFailureConsequence(status)), expected);
        // FileNaming::RealPath must give the same text, since the lock file is named by its path
        // on disk in either case.
        EXPECT_EQ(failureText(status, f.install.dir(), changeFailureConsequence(status),
                              FileNaming::RealPath),
                  expected);
    }
}

RecoveryResult recover(Fixture& f) {
    return RecoverStoppedChange(f.files, f.install.dir(), f.logs);
}

// Whoever may not lock the data leaves a journal to someone who may, and says so; without a
// journal it does not even try the lock.
TEST(LockRefusalTest, RecoveryRunsOnlyUnderTheLock) {
    const std::map<LockRefusal, Recovery> outcomes = {
        {LockRefusal::Busy, Recovery::Busy},
        {LockRefusal::NotPermitted, Recovery::NotPermitted},
        {LockRefusal::Failed, Recovery::LockFailed},
    };
    for (const Refusal& refusal : kRefusals) {
        SCOPED_TRACE(refusal.reason);
        Fixture f;
        f.files.refusal = refusal.refusal;
        f.files.reason = refusal.reason;
        writeAnnAndBob(f);
        // With no journal there is nothing to recover, and the lock is never asked for, so
        // attempts stays 0.
        EXPECT_EQ(recover(f).outcome, Recovery::NothingFound);
        EXPECT_EQ(f.files.attempts, 0);

        // A change of ours, stopped after its append to usernams.ini.
        f.install.write(InstallFile::UserNames, crlf({"ann", "bob", "carol"}));
        // This is a sealed journal with one cut step and no "done" line. Recovery therefore sees a
        // well-formed, unfinished change that it would need the lock to act on.
        f.install.write(InstallFile::ChangeJournal,
                        test::sealedJournalOf("cut\tfile\t\\data\\usernams.ini\t10\r\n"));
        const auto before = dataAndLogs(f.install);
        const RecoveryResult recovery = recover(f);
        // Each refusal maps to its own Recovery outcome. Reading must stop, and the data,
        // including the appended name and the journal, stays as it was.
        EXPECT_EQ(recovery.outcome, outcomes.at(refusal.refusal));
        EXPECT_FALSE(readingMayGoOn(recovery));
        EXPECT_EQ(dataAndLogs(f.install), before);
    }
}

TEST(LockRefusalTest, WhatRecoveryCouldNotDoIsSaidWithTheFilesOnTheDisk) {
    const test::TempInstall install;
    const std::string data = install.dir().text() + test::native("/data/");
    // The outcome is set when the result is built, and the reason is set afterwards. Both texts
    // name the files by their path under the install directory and end with "Nothing was read."
    RecoveryResult notPermitted{Recovery::NotPermitted};
    notPermitted.reason = "Permission denied";
    EXPECT_EQ(recoveryText(notPermitted, install.dir()),
              "The data files are being changed, or a change of them was stopped before it was "
              "complete: " +
                  data +
                  "change.jnl is there.  This user may not lock the data files to finish or "
                  "undo the change (Permission denied); the next command run by someone who may "
                  "change the data files will.  Nothing was read.");
    RecoveryResult failed{Recovery::LockFailed};
    failed.reason = "Too many levels of symbolic links";
    EXPECT_EQ(recoveryText(failed, install.dir()),
              "A change of the data files was stopped before it was complete, and " + data +
                  "change.lck could not be locked to finish or undo it (Too many levels of "
                  "symbolic links).  Nothing was read.");
}

}  // namespace
}  // namespace dw
