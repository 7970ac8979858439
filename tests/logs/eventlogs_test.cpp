/*
 * Tests log-line formatting and EventLogs: appending one line or several under one stamp,
 * clearing, counting events, recreating a missing logs directory, reporting a log that cannot be
 * written, and leaving the log as it was when an append fails. A settable clock makes every stamp
 * known, and a faulty file system fails the nth file operation, optionally with a short write.
 */
#include "logs/eventlogs.h"

#include <gtest/gtest.h>

#include "logs/messages.h"
#include "support/faultyfilesystem.h"
#include "support/tempinstall.h"

namespace dw {
namespace {

using test::crlf;
using test::TempInstall;

class SettableClock final : public Clock {
  public:
    // moment is public so a test can move the time between appends; its default matches the
    // 12-07-1999 14:05:09 stamps in the expected strings.
    LocalDateTime now() const override { return moment; }
    LocalDateTime moment{1999, 12, 7, 14, 5, 9};
};

TEST(FormatLogLineTest, PadsEveryPart) {
    struct Case {
        LocalDateTime when;
        std::string line;
    };
    const Case cases[] = {
        {{2000, 1, 5, 0, 1, 0}, "01-05-2000   00:01:00   - Log cleared\r\n"},
        {{1999, 12, 7, 14, 5, 9}, "12-07-1999   14:05:09   - Log cleared\r\n"},
        {{2024, 10, 31, 23, 59, 59}, "10-31-2024   23:59:59   - Log cleared\r\n"},
        {{987, 2, 3, 4, 5, 6}, "02-03-0987   04:05:06   - Log cleared\r\n"},
    };
    // Month, day, hour, minute and second are padded to two digits and the year to four, so 987 is
    // written 0987.
    for (const Case& c : cases) EXPECT_EQ(FormatLogLine(c.when, logmsg::kLogCleared), c.line);
}

TEST(FormatLogLineTest, TwentyOneCharactersBeforeTheMessage) {
    const std::string line = FormatLogLine({1999, 12, 7, 14, 5, 9}, logmsg::kAdministrationOpened);
    EXPECT_EQ(line.substr(21), std::string(logmsg::kAdministrationOpened) + "\r\n");
}

// A log line that cannot be written whole is not written at all, even when the disk took half
// of it: the log keeps exactly its old bytes.
TEST(EventLogsFaultTest, AFailedAppendLeavesTheLogAsItWas) {
    const std::string before = crlf({"12-06-1999   10:00:00   - Log cleared"});
    bool succeeded = false;
    // Fails operation 1, then 2, and so on, until n passes the number of operations the append
    // needs and it succeeds. There are at most 19 tries, and the test fails if none of them
    // succeeds.
    for (long n = 1; n < 20 && !succeeded; ++n) {
        SCOPED_TRACE("failing operation " + std::to_string(n));
        TempInstall install;
        install.write("logs/admin.txt", before);
        SettableClock clock;
        test::FaultyFileSystem files;
        // Short writes put part of the bytes on disk before the failure, so the comparison with
        // the old bytes shows that the partial tail is removed again.
        files.makeFailingWritesShort();
        files.failOperation(n);
        const bool ok = EventLogs(files, install.dir(), clock)
                            .AppendLogLines(LogFile::Admin,
                                            {logmsg::kAdministrationOpened, logmsg::kLogCleared});
        if (ok) {
            // A success while a fault was injected would mean the failure was hidden from the
            // caller.
            EXPECT_FALSE(files.faultInjected()) << "a fault was swallowed";
            EXPECT_EQ(install.read("logs/admin.txt"),
                      before + FormatLogLine(clock.moment, logmsg::kAdministrationOpened) +
                          FormatLogLine(clock.moment, logmsg::kLogCleared));
            succeeded = true;
            continue;
        }
        EXPECT_TRUE(files.faultInjected());
        EXPECT_EQ(install.read("logs/admin.txt"), before);
    }
    EXPECT_TRUE(succeeded);
}

class EventLogsTest : public testing::Test {
  protected:
    // An installation, in which a missing logs folder is made again.
    EventLogsTest() { install.write(InstallFile::DirIni, "C:\\DW\r\n"); }

    TempInstall install;
    RealFileSystem files;
    SettableClock clock;
    EventLogs logs{files, install.dir(), clock};
};

TEST_F(EventLogsTest, AppendCreatesTheFileAndTheLogsDirectory) {
    // The logs directory is removed first, so the append must create both the directory and the
    // file.
    std::filesystem::remove_all(install.root() / "logs");
    ASSERT_TRUE(logs.AppendLogLine(LogFile::Admin, logmsg::userAdded("Bob")));
    EXPECT_EQ(install.read(InstallFile::AdminLog),
              "12-07-1999   14:05:09   - User added - 'Bob'\r\n");
    // Moving the clock shows that each append takes its own stamp; the quote and comma in the name
    // are written as given.
    clock.moment = {2000, 1, 5, 0, 1, 0};
    ASSERT_TRUE(logs.AppendLogLine(LogFile::Admin, logmsg::userDeleted("O'Neil, Al")));
    EXPECT_EQ(install.read(InstallFile::AdminLog),
              crlf({"12-07-1999   14:05:09   - User added - 'Bob'",
                    "01-05-2000   00:01:00   - User deleted - 'O'Neil, Al'"}));
}

TEST_F(EventLogsTest, AppendSeveralLinesWithOneStamp) {
    ASSERT_TRUE(logs.AppendLogLines(LogFile::Admin,
                                    {logmsg::kDoorwardenEnabled, logmsg::kAdminPasswordOff}));
    EXPECT_EQ(install.read(InstallFile::AdminLog),
              crlf({"12-07-1999   14:05:09   - Doorwarden was enabled",
                    "12-07-1999   14:05:09   - Administration password turned off"}));
}

TEST_F(EventLogsTest, ClearLeavesOnlyItsOwnLine) {
    install.write(InstallFile::LockerLog, crlf({"a", "b", "c"}));
    ASSERT_TRUE(logs.clear(LogFile::Locker));
    EXPECT_EQ(install.read(InstallFile::LockerLog), "12-07-1999   14:05:09   - Log cleared\r\n");
    ASSERT_TRUE(logs.clear(LogFile::Error));  // a missing log is created
    EXPECT_EQ(install.read(InstallFile::ErrorLog), "12-07-1999   14:05:09   - Log cleared\r\n");
    // Clearing also recreates a missing logs directory.
    std::filesystem::remove_all(install.root() / "logs");
    ASSERT_TRUE(logs.clear(LogFile::Admin));
    EXPECT_EQ(install.read(InstallFile::AdminLog), "12-07-1999   14:05:09   - Log cleared\r\n");
}

TEST_F(EventLogsTest, CountEventsSkipsEmptyLinesAndTheFirstLine) {
    // Both a missing and an empty log give -1, while a freshly cleared log gives 0.
    EXPECT_EQ(logs.countEvents(LogFile::Admin), -1);  // missing
    install.write(InstallFile::AdminLog, "");
    EXPECT_EQ(logs.countEvents(LogFile::Admin), -1);  // empty
    ASSERT_TRUE(logs.clear(LogFile::Admin));
    EXPECT_EQ(logs.countEvents(LogFile::Admin), 0);
    ASSERT_TRUE(logs.AppendLogLine(LogFile::Admin, logmsg::userAdded("A")));
    ASSERT_TRUE(logs.AppendLogLine(LogFile::Admin, logmsg::userAdded("B")));
    EXPECT_EQ(logs.countEvents(LogFile::Admin), 2);
    // The first line is skipped, as the cleared log's header line is, and so are empty lines;
    // "one" is dropped, leaving "two" and "three", a count of 2.
    install.write(InstallFile::LockerLog, "one\r\n\r\ntwo\r\n\r\nthree");
    EXPECT_EQ(logs.countEvents(LogFile::Locker), 2);
}

TEST_F(EventLogsTest, AnUnwritableLogIsReported) {
    std::filesystem::remove_all(install.root() / "logs");
    // A plain file named logs keeps the directory from being created, so both the append and the
    // clear must return false.
    install.write("logs", "a file where the directory should be");
    EXPECT_FALSE(logs.AppendLogLine(LogFile::Admin, logmsg::kLogCleared));
    EXPECT_FALSE(logs.clear(LogFile::Error));
}

TEST(LogPathsTest, UnderLogs) {
    // Each maps onto its entry of the installation's file list, which pins the spellings.
    const std::pair<LogFile, InstallFile> logs[] = {{LogFile::Admin, InstallFile::AdminLog},
                                                    {LogFile::Locker, InstallFile::LockerLog},
                                                    {LogFile::Error, InstallFile::ErrorLog}};
    for (const auto& [log, listed] : logs) {
        EXPECT_EQ(installFile(log), listed);
        // The relative path of each log must equal the path opened for its installation file.
        EXPECT_EQ(relativePath(log), openedPath(listed));
    }
}

}  // namespace
}  // namespace dw
