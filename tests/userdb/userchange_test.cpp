// Every user change is all or nothing: a failure at any file operation leaves every per-user
// file and the administration log as they were, and a log line that cannot be written leaves
// the change made.

#include "userdb/userchange.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <set>

#include "logs/messages.h"
#include "status/failuretext.h"
#include "support/faultyfilesystem.h"
#include "support/forwardingfilesystem.h"
#include "support/testsystem.h"
#include "userdb/adduser.h"
#include "userdb/deleteuser.h"
#include "userdb/edituser.h"
#include "userdb/recovery.h"
#include "userdb/userchanges.h"
#include "userdb/userdbfixture.h"
#include "userdb/userrights.h"

namespace dw {
namespace {

using test::crlf;
using test::FaultyFileSystem;
using test::kUserFilesInOrder;
using test::UserDbFixture;

using Fixture = UserDbFixture<FaultyFileSystem>;
using Files = std::array<std::string, 7>;

const std::string kEarlierLogLine = test::loggedAt1405("   - Administration software opened.");

// Bob and Bobby in every file, so that every change has something to write everywhere.
void writeBobAndBobby(const Fixture& f) {
    f.install.write(InstallFile::UserNames, crlf({"Bob", "Bobby"}));
    f.install.write(InstallFile::Passwords, crlf({"BOB\xB5"
                                                  "5880",
                                                  "BOBBY\xB5"
                                                  "100"}));
    for (InstallFile flag : {InstallFile::Admins, InstallFile::Disabled, InstallFile::CanChange,
                             InstallFile::MustChange, InstallFile::Repair}) {
        f.install.write(flag, crlf({"bobby", "BOB", ""}));
    }
    f.install.write(InstallFile::AdminLog, kEarlierLogLine);
}

Files readUserFiles(const Fixture& f) {
    Files files;
    for (std::size_t i = 0; i < files.size(); ++i) files[i] = f.install.read(kUserFilesInOrder[i]);
    return files;
}

// The names in data\ and logs\, leaving out the X.old generations a rewrite may renew.
std::set<std::string> leftoverNames(const Fixture& f) {
    std::set<std::string> names;
    for (const char* directory : {"data", "logs"}) {
        for (const auto& entry :
             std::filesystem::directory_iterator(f.install.root() / directory)) {
            const std::string name = entry.path().filename().string();
            // The change lock's file stays, as a lock file does.
            if (entry.path().extension() != ".old" && name != "change.lck") names.insert(name);
        }
    }
    return names;
}

using ChangeCase = test::UserChangeCase;
const auto& kChanges = test::userChanges();

// Fails every file operation of each change in turn, N = 1, 2, ... until the change runs
// without a fault; once with failing writes doing nothing, once with them writing half.
TEST(UserChangeTest, AFailureAtAnyFileOperationChangesNothing) {
    const test::ScratchOnMemoryDisk fast;  // some thousand changes, each flushing several times
    for (const bool shortWrites : {false, true}) {
        for (const ChangeCase& change : kChanges) {
            SCOPED_TRACE(std::string(change.name) + (shortWrites ? ", short writes" : ""));
            Files before;
            Files after;
            std::string logAfter;
            {
                Fixture f;
                writeBobAndBobby(f);
                before = readUserFiles(f);
                ASSERT_TRUE(change.run(f).ok());
                after = readUserFiles(f);
                logAfter = f.install.read(InstallFile::AdminLog);
                ASSERT_NE(after, before);
                ASSERT_NE(logAfter, kEarlierLogLine);
            }
            bool completed = false;
            long faults = 0;
            for (long n = 1; n < 500 && !completed; ++n) {
                SCOPED_TRACE("failing operation " + std::to_string(n));
                Fixture f;
                if (shortWrites) f.files.makeFailingWritesShort();
                writeBobAndBobby(f);
                const std::set<std::string> namesBefore = leftoverNames(f);
                f.files.failOperation(n);
                const Status status = change.run(f);
                const bool injected = f.files.faultInjected();
                // The next program to start clears up whatever a failure in the clearing up
                // itself left behind.
                f.files.failOperation(0);
                (void)RecoverStoppedChange(f.files, f.install.dir(), f.logs);
                EXPECT_EQ(leftoverNames(f), namesBefore);
                if (!injected) {
                    ASSERT_TRUE(status.ok());
                    EXPECT_TRUE(status.logWritten());
                    EXPECT_EQ(readUserFiles(f), after);
                    EXPECT_EQ(f.install.read(InstallFile::AdminLog), logAfter);
                    completed = true;
                    continue;
                }
                ++faults;  // every N before the last one failed an operation
                if (status.ok()) {
                    // The log lines or the clearing up after them failed: the change stands,
                    // and says so exactly when its lines are missing.
                    EXPECT_EQ(readUserFiles(f), after);
                    const std::string log = f.install.read(InstallFile::AdminLog);
                    EXPECT_EQ(log == logAfter, status.logWritten());
                    EXPECT_EQ(log.rfind(kEarlierLogLine, 0), 0U);
                } else {
                    // The message will say so: "Nothing was changed."
                    EXPECT_EQ(changeFailureConsequence(status), Consequence::NothingChanged);
                    EXPECT_EQ(readUserFiles(f), before);
                    EXPECT_EQ(f.install.read(InstallFile::AdminLog), kEarlierLogLine);
                }
            }
            EXPECT_TRUE(completed);
            // Each change reads and replaces several files: a change that went around the
            // failing file system would complete at N = 1.
            EXPECT_GE(faults, 5);
        }
    }
}

// A file that cannot be replaced is found before the first file is written, whichever it is.
TEST(UserChangeTest, AReadOnlyFileStopsTheChangeBeforeAnythingIsWritten) {
    for (const ChangeCase& change : kChanges) {
        for (const InstallFile readOnly : kUserFilesInOrder) {
            SCOPED_TRACE(std::string(change.name) + ", read-only " +
                         std::string(openedPath(readOnly)));
            Fixture f;
            writeBobAndBobby(f);
            const Files before = readUserFiles(f);
            const auto path = f.install.root() / test::TempInstall::relativeOf(readOnly);
            ASSERT_TRUE(test::makeReadOnly(path));
            f.files.failOperation(0);
            const Status status = change.run(f);
            if (status.ok()) continue;  // the change does not write this file
            EXPECT_EQ(readUserFiles(f), before);
            EXPECT_EQ(status.file(), readOnly);
            EXPECT_EQ(status.operation(), FileOperation::Write);
            EXPECT_EQ(f.install.read(InstallFile::AdminLog), kEarlierLogLine);
            // Nothing was even begun: no X.old was made.
            EXPECT_FALSE(f.install.exists("data/usernams.old"));
            EXPECT_FALSE(f.install.exists("data/aprefs.old"));
        }
    }
}

// A file system whose data directory takes no new files.
class ClosedDirectory final : public test::ForwardingFileSystem {
  public:
    bool canCreateIn(const Path&) override { return false; }
};

TEST(UserChangeTest, ADirectoryThatTakesNoNewFilesStopsTheChangeBeforeAnythingIsWritten) {
    UserDbFixture<ClosedDirectory> f;
    f.install.write(InstallFile::UserNames, crlf({"Bob"}));
    f.install.write(InstallFile::Passwords, "");
    const Status status = DeleteUser(f.db, f.logs, "bob");
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.file(), InstallFile::UserNames);
    EXPECT_EQ(status.operation(), FileOperation::Write);
    EXPECT_EQ(f.install.read(InstallFile::UserNames), crlf({"Bob"}));
}

// A file that cannot be put back: the failure says that files stay changed, and the journal
// stays, so that the next program to start puts them back.
class RefusesToPutBack final : public test::ForwardingFileSystem {
  public:
    std::unique_ptr<OutputFile> openWrite(const Path& file, WriteMode mode) override {
        // The rewrite of aprefs.ini fails; every rename after it (the undo) fails too.
        if (file.filename() == "aprefs.tmp") failing = true;
        if (failing) return nullptr;
        return ForwardingFileSystem::openWrite(file, mode);
    }
    bool rename(const Path& from, const Path& to) override {
        return !failing && ForwardingFileSystem::rename(from, to);
    }

    bool failing = false;
};

TEST(UserChangeTest, AFileThatCannotBePutBackIsReportedAndPutBackAtTheNextStart) {
    UserDbFixture<RefusesToPutBack> f;
    f.install.write(InstallFile::UserNames, crlf({"Bob", "Ann"}));
    f.install.write("data/usernams.old", crlf({"older"}));
    f.install.write(InstallFile::Passwords, "");
    f.install.write(InstallFile::Admins, crlf({"Bob"}));
    const Status status = DeleteUser(f.db, f.logs, "bob");
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.file(), InstallFile::Admins);
    EXPECT_TRUE(status.leftPartlyChanged());
    EXPECT_EQ(f.install.read(InstallFile::UserNames), crlf({"Ann"}));
    EXPECT_FALSE(f.install.exists(InstallFile::AdminLog));
    EXPECT_TRUE(f.install.exists(InstallFile::ChangeJournal));

    f.files.failing = false;
    EXPECT_EQ(RecoverStoppedChange(f.files, f.install.dir(), f.logs).outcome, Recovery::Undone);
    EXPECT_EQ(f.install.read(InstallFile::UserNames), crlf({"Bob", "Ann"}));
    EXPECT_EQ(f.install.read("data/usernams.old"), crlf({"older"}));
    EXPECT_EQ(f.install.read(InstallFile::Admins), crlf({"Bob"}));
    EXPECT_FALSE(f.install.exists(InstallFile::ChangeJournal));
    EXPECT_FALSE(f.install.exists(InstallFile::AdminLog));
}

}  // namespace
}  // namespace dw
