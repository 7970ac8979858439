// Clear All Logs: the three logs cleared with one and the same line, or none of them.

#include "userdb/clearlogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "status/failuretext.h"
#include "support/tempinstall.h"
#include "userdb/userdbfixture.h"

namespace dw {
namespace {

using test::crlf;
using Fixture = test::UserDbFixture<RealFileSystem>;

// A clock that moves on by one second each time it is read.
class TickingClock final : public Clock {
  public:
    // The seconds field is read before the increment, so the first call gives 00:01:00 and a
    // second call would give 00:01:01; the expected line holding 00:01:00 in all three logs shows
    // ClearAllLogs reads the clock only once.
    LocalDateTime now() const override { return {2000, 1, 5, 0, 1, ticks_++}; }

  private:
    // Mutable because now() is const and still has to advance the count.
    mutable int ticks_ = 0;
};

// Only the admin and locker logs are written first, so the error log is created by the clear
// rather than replaced.
TEST(ClearAllLogsTest, WritesOneAndTheSameLineIntoAllThree) {
    test::TempInstall install;
    RealFileSystem files;
    TickingClock clock;
    UserDatabase db(files, install.dir());
    EventLogs logs(files, install.dir(), clock);
    // The earlier lines "x", "y" and "z" must vanish, so clearing replaces each log's contents
    // rather than appending to them.
    install.write(InstallFile::AdminLog, crlf({"x", "y"}));
    install.write(InstallFile::LockerLog, crlf({"z"}));
    ASSERT_TRUE(ClearAllLogs(db, logs).ok());
    // A month-day-year stamp built from the first tick; any log carrying 00:01:01 would mean a
    // second clock read.
    const std::string line = "01-05-2000   00:01:00   - Log cleared\r\n";
    EXPECT_EQ(install.read(InstallFile::AdminLog), line);
    EXPECT_EQ(install.read(InstallFile::LockerLog), line);
    EXPECT_EQ(install.read(InstallFile::ErrorLog), line);
}

TEST(ClearAllLogsTest, AMissingLogsDirectoryOfAnInstallationIsMadeAgain) {
    Fixture f;
    f.install.write(InstallFile::DirIni, "C:\\DW\r\n");
    // Removes the whole logs directory, so ClearAllLogs has to recreate it before any of the three
    // files can be written.
    std::filesystem::remove_all(f.install.root() / "logs");
    ASSERT_TRUE(ClearAllLogs(f.db, f.logs).ok());
    for (InstallFile log : {InstallFile::AdminLog, InstallFile::LockerLog, InstallFile::ErrorLog}) {
        // Streaming the InstallFile into the expectation names which log differs when one fails.
        EXPECT_EQ(f.install.read(log), test::loggedAt1405("   - Log cleared")) << log;
    }
}

// A log that cannot be replaced is found before the first log is cleared, whichever it is.
TEST(ClearAllLogsTest, ALogThatCannotBeReplacedLeavesEveryLogUncleared) {
    // Each case names the log to spoil, how to spoil it, and the FileOperation the failing Status
    // must report for that log.
    const struct {
        const char* what;
        InstallFile log;
        std::function<void(const test::TempInstall&, InstallFile)> spoil;
        FileOperation failed;
    } cases[] = {
        {"the last log read-only", InstallFile::ErrorLog,
         [](const test::TempInstall& install, InstallFile log) {
             // Leaving only owner_read takes away write permission, so the log can still be read
             // and is expected to fail on Write.
             std::filesystem::permissions(install.root() / test::TempInstall::relativeOf(log),
                                          std::filesystem::perms::owner_read);
         },
         FileOperation::Write},
        {"a folder in place of the middle log", InstallFile::LockerLog,
         [](const test::TempInstall& install, InstallFile log) {
             // The file is removed first because create_directory does not replace an existing
             // file.
             install.remove(log);
             // A directory at the log's path cannot be read as a log, so this case expects a Read
             // failure.
             std::filesystem::create_directory(install.root() / test::TempInstall::relativeOf(log));
         },
         FileOperation::Read},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.install.write(InstallFile::AdminLog, crlf({"an administration line"}));
        f.install.write(InstallFile::LockerLog, crlf({"a log-in"}));
        f.install.write(InstallFile::ErrorLog, crlf({"an error"}));
        c.spoil(f.install, c.log);
        // Snapshots are taken after spoiling, so the comparisons below check that ClearAllLogs
        // changed nothing from the state it was given.
        const std::string admin = f.install.read(InstallFile::AdminLog);
        const std::string locker = f.install.read(InstallFile::LockerLog);
        const std::string error = f.install.read(InstallFile::ErrorLog);

        const Status status = ClearAllLogs(f.db, f.logs);
        ASSERT_FALSE(status.ok());
        EXPECT_EQ(status.file(), c.log);
        EXPECT_EQ(status.operation(), c.failed);
        // The Status must map to NothingChanged even when the spoiled log is the last of the
        // three, which means every log is checked before the first is cleared.
        EXPECT_EQ(changeFailureConsequence(status), Consequence::NothingChanged);
        EXPECT_EQ(f.install.read(InstallFile::AdminLog), admin);
        EXPECT_EQ(f.install.read(InstallFile::LockerLog), locker);
        EXPECT_EQ(f.install.read(InstallFile::ErrorLog), error);
    }
}

}  // namespace
}  // namespace dw
