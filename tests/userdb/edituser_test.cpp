#include "userdb/edituser.h"

#include <gtest/gtest.h>

#include "logs/messages.h"
#include "support/faultyfilesystem.h"
#include "userdb/password.h"
#include "userdb/userdbfixture.h"

namespace dw {
namespace {

using test::crlf;
using test::FaultyFileSystem;
using test::loggedAt1405;
using test::UserDbFixture;

template <typename Files>
void writeBobAndBobby(const UserDbFixture<Files>& f) {
    f.install.write(InstallFile::UserNames, crlf({"bob", "bobby"}));
    f.install.write(InstallFile::Passwords, crlf({"BOB\xB5"
                                                  "5880",
                                                  "BOBBY\xB5"
                                                  "100"}));
}

TEST(RenameUserTest, ChangesOnlyTheUsersLinesAndKeepsItsPasswordCode) {
    UserDbFixture<RealFileSystem> f;
    writeBobAndBobby(f);
    const RenameResult result = RenameUser(f.db, f.logs, "Bob", "carol");
    ASSERT_EQ(result.outcome, RenameOutcome::Renamed);
    EXPECT_EQ(f.install.read(InstallFile::UserNames), crlf({"carol", "bobby"}));
    EXPECT_EQ(f.install.read(InstallFile::Passwords), crlf({"CAROL\xB5"
                                                            "5880",
                                                            "BOBBY\xB5"
                                                            "100"}));
    EXPECT_EQ(f.install.read(InstallFile::AdminLog),
              loggedAt1405(logmsg::userRenamed("Bob", "carol")));
}

TEST(RenameUserTest, RefusesAnyListedNameTheUsersOwnIncluded) {
    for (const char* taken : {"BOBBY", "BOB"}) {
        UserDbFixture<RealFileSystem> f;
        writeBobAndBobby(f);
        const RenameResult result = RenameUser(f.db, f.logs, "bob", taken);
        EXPECT_EQ(result.outcome, RenameOutcome::AlreadyExists) << taken;
        EXPECT_EQ(f.install.read(InstallFile::UserNames), crlf({"bob", "bobby"}));
        EXPECT_FALSE(f.install.exists(InstallFile::AdminLog));
    }
}

TEST(RenameUserTest, AMissingPasswordFileIsAReadFailureBeforeAnythingIsWritten) {
    UserDbFixture<RealFileSystem> f;
    writeBobAndBobby(f);
    f.install.remove(InstallFile::Passwords);
    const RenameResult result = RenameUser(f.db, f.logs, "bob", "carol");
    ASSERT_EQ(result.outcome, RenameOutcome::Failed);
    EXPECT_EQ(result.status.file(), InstallFile::Passwords);
    EXPECT_EQ(result.status.operation(), FileOperation::Read);
    EXPECT_EQ(f.install.read(InstallFile::UserNames), crlf({"bob", "bobby"}));
}

TEST(ChangePasswordTest, ReplacesTheUsersLineOnlyAndLogsIt) {
    UserDbFixture<RealFileSystem> f;
    writeBobAndBobby(f);
    ASSERT_TRUE(ChangePassword(f.db, f.logs, "Bob", "xyz").ok());
    EXPECT_EQ(f.install.read(InstallFile::Passwords), crlf({"BOB" + EncodePassword("xyz"),
                                                            "BOBBY\xB5"
                                                            "100"}));
    EXPECT_EQ(f.install.read(InstallFile::AdminLog), loggedAt1405(logmsg::passwordChanged("Bob")));
}

TEST(ChangePasswordTest, AUserWithoutAPasswordLineKeepsHavingNoneButIsLogged) {
    UserDbFixture<RealFileSystem> f;
    writeBobAndBobby(f);
    ASSERT_TRUE(ChangePassword(f.db, f.logs, "bo", "xyz").ok());
    EXPECT_EQ(f.install.read(InstallFile::Passwords), crlf({"BOB\xB5"
                                                            "5880",
                                                            "BOBBY\xB5"
                                                            "100"}));
    EXPECT_EQ(f.install.read(InstallFile::AdminLog), loggedAt1405(logmsg::passwordChanged("bo")));
}

TEST(ChangePasswordTest, AnUnwritablePasswordFileIsReportedAndNotLogged) {
    UserDbFixture<RealFileSystem> f;
    writeBobAndBobby(f);
    // A directory where the rewrite wants its temporary file.
    std::filesystem::create_directory(f.install.root() / "data" / "pfile.tmp");
    const Status status = ChangePassword(f.db, f.logs, "bob", "xyz");
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.file(), InstallFile::Passwords);
    EXPECT_EQ(status.operation(), FileOperation::Write);
    EXPECT_FALSE(f.install.exists(InstallFile::AdminLog));
}

}  // namespace
}  // namespace dw
