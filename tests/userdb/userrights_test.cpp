/*
 * Tests ApplyRights, which writes a user's rights into five flag files in a temporary install and
 * may append lines to the admin log. Each test builds a fresh UserDbFixture over the real file
 * system, seeds the flag files through writeFlags, calls ApplyRights, then reads the files back.
 * The cases cover per-right logging, silent runs, removing former names, and putting files back
 * when one of them cannot be rewritten.
 */
#include "userdb/userrights.h"

#include <gtest/gtest.h>

#include "logs/messages.h"
#include "userdb/userdbfixture.h"

namespace dw {
namespace {

using test::crlf;
using test::loggedAt1405;
using test::UserDbFixture;

// Gives every flag file the same content, so each test starts from a known state; the admin log is
// left alone.
void writeFlags(const test::TempInstall& install, std::string_view bytes) {
    for (InstallFile file : {InstallFile::Admins, InstallFile::Disabled, InstallFile::CanChange,
                             InstallFile::MustChange, InstallFile::Repair}) {
        install.write(file, bytes);
    }
}

TEST(ApplyRightsTest, EachRightLogsItsBranchAfterItsFile) {
    struct Case {
        Rights rights;
        std::vector<std::string> messages;
    };
    // The second case sets repairAccount yet lists no repair message, and the log is compared
    // whole, so exactly these lines must appear, in this order.
    const Case cases[] = {
        {Rights{false, true, true, false, false},
         {logmsg::canLogIn("Bob"), logmsg::canChangePassword("Bob")}},
        {Rights{true, false, false, true, true},
         {logmsg::isAdministrator("Bob"), logmsg::cannotLogIn("Bob"),
          logmsg::cannotChangePassword("Bob"), logmsg::mustChangePassword("Bob")}},
    };
    for (const Case& c : cases) {
        // A new fixture for each case keeps one case's files and log out of the next.
        UserDbFixture<RealFileSystem> f;
        writeFlags(f.install, "");
        ASSERT_TRUE(ApplyRights(f.db, f.logs, "Bob", c.rights, RightsLog::EachRight).ok());
        std::string expected;
        // Each expected line carries the stamp loggedAt1405 adds, and the lines are joined in
        // order.
        for (const std::string& message : c.messages) expected += loggedAt1405(message);
        EXPECT_EQ(f.install.read(InstallFile::AdminLog), expected);
        EXPECT_EQ(f.install.read(InstallFile::Admins), c.rights.administrator ? crlf({"Bob"}) : "");
        EXPECT_EQ(f.install.read(InstallFile::Disabled), c.rights.mayLogIn ? "" : crlf({"Bob"}));
        EXPECT_EQ(f.install.read(InstallFile::Repair), c.rights.repairAccount ? crlf({"Bob"}) : "");
    }
}

TEST(ApplyRightsTest, SilentWritesTheFlagsWithoutALogLine) {
    UserDbFixture<RealFileSystem> f;
    // The lowercase "bob" checks that names match regardless of case: Admins is emptied, and
    // CanChange gets no second entry.
    writeFlags(f.install, crlf({"bob"}));
    ASSERT_TRUE(ApplyRights(f.db, f.logs, "Bob", Rights{}, RightsLog::Silent).ok());
    EXPECT_EQ(f.install.read(InstallFile::CanChange), crlf({"bob"}));  // already listed, case aside
    EXPECT_EQ(f.install.read(InstallFile::Admins), "");
    // Silent must not even create the admin log.
    EXPECT_FALSE(f.install.exists(InstallFile::AdminLog));
}

TEST(ApplyRightsTest, FormerNamesLeaveEveryFlagFile) {
    UserDbFixture<RealFileSystem> f;
    writeFlags(f.install, crlf({"bob", "bobby"}));
    const Rights onlyRepair{false, true, false, false, true};
    // The trailing list holds former names: "Bob" leaves every file while "bobby" stays, so only
    // whole names match, and "carol" is added after the lines that remain.
    ASSERT_TRUE(ApplyRights(f.db, f.logs, "carol", onlyRepair, RightsLog::Silent, {"Bob"}).ok());
    EXPECT_EQ(f.install.read(InstallFile::Repair), crlf({"bobby", "carol"}));
    EXPECT_EQ(f.install.read(InstallFile::Admins), crlf({"bobby"}));
    EXPECT_EQ(f.install.read(InstallFile::Disabled), crlf({"bobby"}));
}

TEST(ApplyRightsTest, AFileThatCannotBeRewrittenPutsTheOthersBackAndLogsNothing) {
    UserDbFixture<RealFileSystem> f;
    writeFlags(f.install, "");
    // A directory at cpass.tmp's path makes the CanChange rewrite fail.
    std::filesystem::create_directory(f.install.root() / "data" / "cpass.tmp");
    const Status status = ApplyRights(f.db, f.logs, "Bob", Rights{true}, RightsLog::EachRight);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.file(), InstallFile::CanChange);
    EXPECT_FALSE(status.leftPartlyChanged());
    // aprefs.ini was written before cpass.ini failed, and is put back.
    EXPECT_EQ(f.install.read(InstallFile::Admins), "");
    EXPECT_FALSE(f.install.exists(InstallFile::AdminLog));
    // No .old file is left behind either.
    EXPECT_FALSE(f.install.exists("data/mcpass.old"));
}

}  // namespace
}  // namespace dw
