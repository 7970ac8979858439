// What the windows read before they show anything: the main window's counts, the names the
// log-in offers, and one user for the User Options dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/forwardingfilesystem.h"
#include "userdb/administrators.h"
#include "userdb/statistics.h"
#include "userdb/userrights.h"
#include "userdbfixture.h"

namespace dw {
namespace {

using test::crlf;
using test::TempInstall;

// Cannot open the files it is told to, whether they are there or not.
class UnreadableFiles final : public test::ForwardingFileSystem {
  public:
    // Blocks a file by comparing only its final name component with each entry, so "cpass.ini" is
    // refused in whatever directory it is asked for. A blocked file yields a null stream; every
    // other file, and every file while the list is empty, is opened by the forwarding base.
    std::unique_ptr<std::istream> openRead(const Path& file) override {
        for (const std::string& name : unreadable) {
            if (file.filename() == name) return nullptr;
        }
        return ForwardingFileSystem::openRead(file);
    }
    // Filled in by a test after the fixture and its files are made, so the files can be written
    // first and fail only when the code under test reads them.
    std::vector<std::string> unreadable;
};

// Builds the state most tests start from. The names include a line of two blanks and an empty
// line. The administrators include "ghost", who is no user, and "CY", who differs from "Cy" only
// in case. The error log is removed, so its count is -1 rather than 0.
void writeUsers(const TempInstall& install) {
    install.write(InstallFile::UserNames, crlf({"Ann", "  ", "", "Bob", "Cy"}));
    install.write(InstallFile::Admins, crlf({"ann", "ghost", "", "CY"}));
    install.write(InstallFile::Disabled, crlf({"Bob"}));
    install.write(InstallFile::CanChange, crlf({"Ann", "Bob", "", "Cy"}));
    install.write(InstallFile::MustChange, "");
    // The first line of each log is a header and is not counted: three lines give loginEvents 2,
    // and the header alone gives adminEvents 0.
    install.write(InstallFile::LockerLog, crlf({"header", "one", "two"}));
    install.write(InstallFile::AdminLog, crlf({"header"}));
    install.remove(InstallFile::ErrorLog);
}

TEST(ReadStatisticsTest, CountsEachFileAsTheMainWindowShowsIt) {
    test::UserDbFixture<RealFileSystem> f;
    writeUsers(f.install);

    const StatisticsRead read = ReadStatistics(f.db, f.logs);

    ASSERT_TRUE(read.status.ok());
    ASSERT_TRUE(read.userNames.has_value());
    EXPECT_EQ(*read.userNames, crlf({"Ann", "  ", "", "Bob", "Cy"}));
    EXPECT_TRUE(read.notOpened.empty());
    const Statistics& c = read.counts;
    // Ann, "  ", Bob and Cy make 4. In the same way canChange below is 3, because the empty line
    // in that list is skipped too.
    EXPECT_EQ(c.users, 4);           // a line of blanks is a user, an empty line is not
    // "ann" and "CY" match users whatever their case, and "ghost" matches nobody, giving 2.
    EXPECT_EQ(c.administrators, 2);  // "ghost" is no user
    EXPECT_EQ(c.disabled, 1);
    EXPECT_EQ(c.canChange, 3);
    EXPECT_EQ(c.mustChange, 0);
    EXPECT_EQ(c.loginEvents, 2);
    EXPECT_EQ(c.adminEvents, 0);
    EXPECT_EQ(c.errorEvents, -1);  // missing
}

TEST(ReadStatisticsTest, WithoutTheUserNamesNothingElseIsReadOrMade) {
    test::UserDbFixture<RealFileSystem> f;
    writeUsers(f.install);
    // Disabled is removed as well, to show that a missing flag file is not made when the reading
    // has already stopped at the user names.
    f.install.remove(InstallFile::UserNames);
    f.install.remove(InstallFile::Disabled);

    const StatisticsRead read = ReadStatistics(f.db, f.logs);

    EXPECT_FALSE(read.userNames.has_value());
    EXPECT_TRUE(read.notOpened.empty());
    EXPECT_FALSE(f.install.exists(InstallFile::Disabled));
    EXPECT_EQ(read.counts.loginEvents, -1);
}

// notOpened lists the missing files in the order they are read, Disabled before MustChange. Each
// is created empty and counts 0, and the reading goes on to the logs.
TEST(ReadStatisticsTest, MissingFlagFilesAreMadeEmptyInOrderAndCounted) {
    test::UserDbFixture<RealFileSystem> f;
    writeUsers(f.install);
    f.install.remove(InstallFile::Disabled);
    f.install.remove(InstallFile::MustChange);

    const StatisticsRead read = ReadStatistics(f.db, f.logs);

    ASSERT_TRUE(read.status.ok());
    EXPECT_EQ(read.notOpened, (std::vector<UserFile>{UserFile::Disabled, UserFile::MustChange}));
    EXPECT_TRUE(f.install.exists(InstallFile::Disabled));
    EXPECT_EQ(f.install.read(InstallFile::MustChange), "");
    EXPECT_EQ(read.counts.disabled, 0);
    EXPECT_EQ(read.counts.canChange, 3);
    EXPECT_EQ(read.counts.loginEvents, 2);
}

// A flag file that is there but cannot be read is never replaced by an empty one: the reading
// stops at it, with the counts after it unread.
TEST(ReadStatisticsTest, AnUnreadableFlagFileStopsTheReadingAndKeepsItsContent) {
    // Reads through UnreadableFiles, so f.files is the object whose unreadable list the test sets.
    test::UserDbFixture<UnreadableFiles> f;
    writeUsers(f.install);
    f.files.unreadable = {"cpass.ini"};

    const StatisticsRead read = ReadStatistics(f.db, f.logs);

    ASSERT_FALSE(read.status.ok());
    EXPECT_EQ(read.status.file(), InstallFile::CanChange);
    EXPECT_EQ(read.status.operation(), FileOperation::Read);
    // CanChange exists but could not be opened, so it is listed here too. Disabled, read before
    // it, still has its count of 1. The logs, read after it, keep -1.
    EXPECT_EQ(read.notOpened, std::vector<UserFile>{UserFile::CanChange});
    EXPECT_EQ(f.install.read(InstallFile::CanChange), crlf({"Ann", "Bob", "", "Cy"}));
    EXPECT_EQ(read.counts.disabled, 1);
    EXPECT_EQ(read.counts.loginEvents, -1);
}

TEST(ReadAdministratorNamesTest, OffersTheListedUsersInFileOrder) {
    test::UserDbFixture<RealFileSystem> f;
    writeUsers(f.install);
    // The names come back in file order and with the file's own case ("CY", not "Cy"). The text
    // after the comma on the first line is not offered, and neither is the empty line.
    f.install.write(InstallFile::Admins, "CY,\"ghost\"\r\nann\r\n\r\n");

    const AdministratorNames read = ReadAdministratorNames(f.db);

    ASSERT_TRUE(read.status.ok());
    EXPECT_FALSE(read.repairTried);
    EXPECT_EQ(read.names, (std::vector<std::string>{"CY", "ann"}));
}

TEST(ReadAdministratorNamesTest, AMissingFileIsMadeEmptyAndOffersNobody) {
    test::UserDbFixture<RealFileSystem> f;
    writeUsers(f.install);
    f.install.remove(InstallFile::Admins);

    const AdministratorNames read = ReadAdministratorNames(f.db);

    ASSERT_TRUE(read.status.ok());
    // A missing file counts as a repair attempt; the repair leaves an empty file and offers no
    // names.
    EXPECT_TRUE(read.repairTried);
    EXPECT_TRUE(read.names.empty());
    EXPECT_TRUE(f.install.exists(InstallFile::Admins));
    EXPECT_EQ(f.install.read(InstallFile::Admins), "");
}

// Asking again would never end: a file that stays unreadable is a failure to read it.
TEST(ReadAdministratorNamesTest, AFileThatStaysUnreadableIsAReadFailure) {
    test::UserDbFixture<UnreadableFiles> f;
    writeUsers(f.install);
    // Only aprefs.ini is blocked. The repair is tried, but an existing file keeps its content
    // rather than being emptied.
    f.files.unreadable = {"aprefs.ini"};

    const AdministratorNames read = ReadAdministratorNames(f.db);

    ASSERT_FALSE(read.status.ok());
    EXPECT_EQ(read.status.file(), InstallFile::Admins);
    EXPECT_EQ(read.status.operation(), FileOperation::Read);
    EXPECT_TRUE(read.repairTried);
    EXPECT_EQ(f.install.read(InstallFile::Admins), crlf({"ann", "ghost", "", "CY"}));
}

TEST(LoadUserTest, ReadsTheFiveRightsOfAUserFoundCaseAside) {
    test::UserDbFixture<RealFileSystem> f;
    writeUsers(f.install);
    // Repair lists "BOB" in upper case, and "bob" must still pick it up.
    f.install.write(InstallFile::Repair, crlf({"BOB"}));
    struct Case {
        const char* name;
        bool administrator, mayLogIn, mayChange, mustChange, repair;
    };
    // Each right is looked up in its own list. Bob appears in Disabled, so he may not log in. "  "
    // is listed only among the names, so logging in is its only right.
    const Case cases[] = {
        {"Ann", true, true, true, false, false},
        {"bob", false, false, true, false, true},
        {"Cy", true, true, true, false, false},
        {"  ", false, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LoadedUser user = LoadUser(f.db, c.name);
        ASSERT_TRUE(user.status.ok());
        ASSERT_TRUE(user.found);
        EXPECT_EQ(user.rights.administrator, c.administrator);
        EXPECT_EQ(user.rights.mayLogIn, c.mayLogIn);
        EXPECT_EQ(user.rights.mayChangePassword, c.mayChange);
        EXPECT_EQ(user.rights.mustChangePassword, c.mustChange);
        EXPECT_EQ(user.rights.repairAccount, c.repair);
    }
}

TEST(LoadUserTest, AUserGoneOrAnUnreadableListIsToldApart) {
    test::UserDbFixture<RealFileSystem> f;
    writeUsers(f.install);
    // Names must match whole: a prefix ("Bo") or a trailing blank ("Ann ") finds nobody, and that
    // is no error.
    for (const char* gone : {"ghost", "Bo", "Ann "}) {
        const LoadedUser user = LoadUser(f.db, gone);
        EXPECT_TRUE(user.status.ok()) << gone;
        EXPECT_FALSE(user.found) << gone;
    }
    // Without the names file, LoadUser reports a read failure that names the file, which a caller
    // can tell apart from a user who is simply absent.
    f.install.remove(InstallFile::UserNames);
    const LoadedUser user = LoadUser(f.db, "Ann");
    ASSERT_FALSE(user.status.ok());
    EXPECT_EQ(user.status.file(), InstallFile::UserNames);
    EXPECT_EQ(user.status.operation(), FileOperation::Read);
    EXPECT_FALSE(user.found);
}

}  // namespace
}  // namespace dw
