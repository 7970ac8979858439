/*
 * Tests CheckAdministratorLogIn against user, administrator and password files written afresh for
 * each case, checking the outcome and the exact admin log line, and tests createIfMissing on the
 * user database. Admission needs the name to be a user and an administrator in any case, and a
 * whole password line under the name in capitals that matches the encoded password. Each refusal
 * logs one line with the name as typed, while admission logs nothing.
 */
#include "userdb/adminlogin.h"

#include <gtest/gtest.h>

#include "logs/messages.h"
#include "userdb/password.h"
#include "userdb/userdbfixture.h"

namespace dw {
namespace {

using test::crlf;
using test::loggedAt1405;
using test::UserDbFixture;

TEST(AdministratorLogInTest, OutcomesAndTheirLogLines) {
    struct Case {
        const char* what;
        LogInAttempt attempt;
        LogInOutcome outcome;
        std::string log;
    };
    // The attempt's bool and optional password mark whether the name and password could be stored.
    // Either false or nullopt gives a refusal with the log line for a wrong name or password.
    const Case cases[] = {
        {"name in any case, right password", {"ALICE", true, "secret"}, LogInOutcome::Admitted, ""},
        {"same code, other letters", {"alice", true, "terces"}, LogInOutcome::Admitted, ""},
        {"wrong password",
         {"Alice", true, "Secret"},
         LogInOutcome::WrongPassword,
         loggedAt1405(logmsg::invalidPassword("Alice"))},
        {"password not storable",
         {"Alice", true, std::nullopt},
         LogInOutcome::WrongPassword,
         loggedAt1405(logmsg::invalidPassword("Alice"))},
        {"not listed",
         {"bob", true, "secret"},
         LogInOutcome::NotAnAdministrator,
         loggedAt1405(logmsg::notAnAdministrator("bob"))},
        {"trailing blank is part of the name",
         {"Alice ", true, "secret"},
         LogInOutcome::NotAnAdministrator,
         loggedAt1405(logmsg::notAnAdministrator("Alice "))},
        {"name not storable",
         {"Alice", false, "secret"},
         LogInOutcome::NotAnAdministrator,
         loggedAt1405(logmsg::notAnAdministrator("Alice"))},
        // An administrator's line but a password line of another user's code prefix.
        {"whole line, not prefix",
         {"Al", true, "secret"},
         LogInOutcome::WrongPassword,
         loggedAt1405(logmsg::invalidPassword("Al"))},
        // Listed as administrator with a password line, but no longer (or never) a user.
        {"administrator who is not a user",
         {"ghost", true, "secret"},
         LogInOutcome::NotAnAdministrator,
         loggedAt1405(logmsg::notAnAdministrator("ghost"))},
    };
    for (const Case& c : cases) {
        UserDbFixture<RealFileSystem> f;
        f.install.write(InstallFile::UserNames, crlf({"Alice", "al", "bob"}));
        f.install.write(InstallFile::Admins, crlf({"alice", "Al", "Ghost"}));
        // AL's line carries an extra trailing character, so only a whole-line match can refuse it.
        // Ghost has a password line and an administrator line but no user line.
        f.install.write(InstallFile::Passwords, crlf({"ALICE" + EncodePassword("secret"),
                                                      "AL" + EncodePassword("secret") + "0",
                                                      "GHOST" + EncodePassword("secret")}));
        EXPECT_EQ(CheckAdministratorLogIn(f.db, f.logs, c.attempt), c.outcome) << c.what;
        EXPECT_EQ(f.install.read(InstallFile::AdminLog), c.log) << c.what;
    }
}

TEST(AdministratorLogInTest, UnreadablePasswordFileIsReportedWithoutALogLine) {
    UserDbFixture<RealFileSystem> f;
    f.install.write(InstallFile::Admins, crlf({"alice"}));
    // With no password file the check stops before any log line, so the log file is never created.
    EXPECT_EQ(CheckAdministratorLogIn(f.db, f.logs, {"alice", true, "x"}),
              LogInOutcome::PasswordsUnreadable);
    EXPECT_FALSE(f.install.exists(InstallFile::AdminLog));
}

TEST(AdministratorLogInTest, MissingAdminFileListsNobody) {
    UserDbFixture<RealFileSystem> f;
    f.install.write(InstallFile::Passwords, crlf({"ALICE\xB5"
                                                  "0"}));
    // Without the administrator file the name is refused as not an administrator, even with a
    // password line for ALICE present.
    EXPECT_EQ(CheckAdministratorLogIn(f.db, f.logs, {"alice", true, ""}),
              LogInOutcome::NotAnAdministrator);
}

TEST(CreateIfMissingTest, MakesAMissingFileEmptyAndLeavesAnExistingOneAlone) {
    UserDbFixture<RealFileSystem> f;
    // createIfMissing makes an absent file empty and must leave an existing file's lines
    // untouched.
    ASSERT_TRUE(f.db.createIfMissing(UserFile::Admins).ok());
    EXPECT_TRUE(f.install.exists(InstallFile::Admins));
    EXPECT_EQ(f.install.read(InstallFile::Admins), "");
    f.install.write(InstallFile::Disabled, crlf({"bob"}));
    ASSERT_TRUE(f.db.createIfMissing(UserFile::Disabled).ok());
    EXPECT_EQ(f.install.read(InstallFile::Disabled), crlf({"bob"}));
}

TEST(CreateIfMissingTest, AFileThatCannotBeMadeIsACreateFailure) {
    UserDbFixture<RealFileSystem> f;
    // Removing the data directory leaves nowhere to make the file, so the status names it with a
    // Create operation.
    std::filesystem::remove_all(f.install.root() / "data");
    const Status status = f.db.createIfMissing(UserFile::MustChange);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.file(), InstallFile::MustChange);
    EXPECT_EQ(status.operation(), FileOperation::Create);
}

}  // namespace
}  // namespace dw
