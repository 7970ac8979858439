/*
 * Tests renaming a user, changing a password and saving several user options at once, each against
 * a fresh UserDbFixture on the real file system. writeBobAndBobby seeds two users, "bob" and
 * "bobby", each with a password line holding the name in capitals, the byte \xB5 and a code.
 * writeEveryFile adds the rights files, an older generation and a log line. The Save test runs its
 * steps one by one in one installation and as a single Save in another, then compares every file
 * of both.
 */
#include "userdb/edituser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>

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
    // "bob" is a prefix of "bobby", so these tests also show that a change to bob leaves the
    // longer name's lines alone.
    f.install.write(InstallFile::UserNames, crlf({"bob", "bobby"}));
    // The literal is split after \xB5 because a hex escape takes every hex digit after it, so
    // "\xB55880" would be one escape and not \xB5 followed by "5880".
    f.install.write(InstallFile::Passwords, crlf({"BOB\xB5"
                                                  "5880",
                                                  "BOBBY\xB5"
                                                  "100"}));
}

TEST(RenameUserTest, ChangesOnlyTheUsersLinesAndKeepsItsPasswordCode) {
    UserDbFixture<RealFileSystem> f;
    writeBobAndBobby(f);
    // The user is asked for as "Bob" while the file holds "bob", so the lookup ignores case; the
    // log keeps the name as given, and only the prefix of the password line changes while its code
    // 5880 stays.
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
    // "BOBBY" is another user in another case, and "BOB" is bob's own name; both are refused. Each
    // pass builds a new fixture, so one refusal cannot affect the next.
    for (const char* taken : {"BOBBY", "BOB"}) {
        UserDbFixture<RealFileSystem> f;
        writeBobAndBobby(f);
        const RenameResult result = RenameUser(f.db, f.logs, "bob", taken);
        EXPECT_EQ(result.outcome, RenameOutcome::AlreadyExists) << taken;
        EXPECT_EQ(f.install.read(InstallFile::UserNames), crlf({"bob", "bobby"}));
        // A refused rename leaves no log file at all.
        EXPECT_FALSE(f.install.exists(InstallFile::AdminLog));
    }
}

TEST(RenameUserTest, AMissingPasswordFileIsAReadFailureBeforeAnythingIsWritten) {
    UserDbFixture<RealFileSystem> f;
    writeBobAndBobby(f);
    // The names file still exists, so the only failure left is the missing password file.
    f.install.remove(InstallFile::Passwords);
    const RenameResult result = RenameUser(f.db, f.logs, "bob", "carol");
    ASSERT_EQ(result.outcome, RenameOutcome::Failed);
    EXPECT_EQ(result.status.file(), InstallFile::Passwords);
    EXPECT_EQ(result.status.operation(), FileOperation::Read);
    // The names file is unchanged, so the read failure stopped the rename before any file was
    // written.
    EXPECT_EQ(f.install.read(InstallFile::UserNames), crlf({"bob", "bobby"}));
}

// Every file of data\ and logs\ with its bytes, the X.old generations included.
std::map<std::string, std::string> everyFile(const UserDbFixture<RealFileSystem>& f) {
    std::map<std::string, std::string> files;
    for (const char* directory : {"data", "logs"}) {
        for (const auto& entry :
             std::filesystem::directory_iterator(f.install.root() / directory)) {
            const std::string name = entry.path().filename().string();
            // The change lock's file is skipped, so whether it remains after a change does not
            // make two installations differ.
            if (name == "change.lck") continue;
            files[std::string(directory) + "/" + name] =
                f.install.read(std::string(directory) + "/" + name);
        }
    }
    return files;
}

void writeEveryFile(const UserDbFixture<RealFileSystem>& f) {
    writeBobAndBobby(f);
    // Admins holds "BOB" in capitals, so the rights step has to match that line regardless of
    // case.
    f.install.write(InstallFile::Admins, crlf({"bobby", "BOB"}));
    f.install.write(InstallFile::CanChange, crlf({"bob"}));
    f.install.write(InstallFile::Repair, crlf({"bobby"}));
    // An existing older generation shows whether both ways of saving treat X.old files alike.
    f.install.write("data/usernams.old", crlf({"an older generation"}));
    f.install.write(InstallFile::AdminLog, loggedAt1405("   - Administration opened."));
}

// One Save writes what the rename, the password change and the rights, made one after the
// other, write: the same bytes in every file, X.old generations and log lines included.
TEST(SaveUserOptionsTest, WritesWhatItsStepsWriteOneByOne) {
    const Rights rights{true, false, true, true, false};
    const struct {
        const char* what;
        std::optional<std::string> newName;
        std::optional<std::string> password;
    } cases[] = {
        {"rights only", std::nullopt, std::nullopt},
        {"rename and rights", "Carol", std::nullopt},
        {"password and rights", std::nullopt, "xyz"},
        {"rename, password and rights", "Carol", "xyz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UserDbFixture<RealFileSystem> oneByOne;
        writeEveryFile(oneByOne);
        // After a rename, the password and rights steps must be given the new name. The old name
        // goes into formerNames for ApplyRights.
        std::string name = "bob";
        std::vector<std::string> formerNames;
        if (c.newName) {
            ASSERT_EQ(RenameUser(oneByOne.db, oneByOne.logs, name, *c.newName).outcome,
                      RenameOutcome::Renamed);
            formerNames.push_back(name);
            name = *c.newName;
        }
        if (c.password) {
            ASSERT_TRUE(ChangePassword(oneByOne.db, oneByOne.logs, name, *c.password).ok());
        }
        ASSERT_TRUE(
            ApplyRights(oneByOne.db, oneByOne.logs, name, rights, RightsLog::EachRight, formerNames)
                .ok());

        UserDbFixture<RealFileSystem> together;
        writeEveryFile(together);
        const SaveResult result =
            SaveUserOptions(together.db, together.logs, "bob", {c.newName, c.password, rights});
        ASSERT_EQ(result.outcome, SaveOutcome::Saved);
        EXPECT_TRUE(result.status.logWritten());
        EXPECT_EQ(everyFile(together), everyFile(oneByOne));
    }
}

TEST(SaveUserOptionsTest, ATakenNameWritesNothing) {
    UserDbFixture<RealFileSystem> f;
    writeEveryFile(f);
    const auto before = everyFile(f);
    // The new name is taken, so the password "xyz" is not written either; every file keeps its
    // bytes.
    const SaveResult result = SaveUserOptions(f.db, f.logs, "bob", {"BOBBY", "xyz", Rights{}});
    EXPECT_EQ(result.outcome, SaveOutcome::AlreadyExists);
    EXPECT_EQ(everyFile(f), before);
}

TEST(ChangePasswordTest, ReplacesTheUsersLineOnlyAndLogsIt) {
    UserDbFixture<RealFileSystem> f;
    writeBobAndBobby(f);
    ASSERT_TRUE(ChangePassword(f.db, f.logs, "Bob", "xyz").ok());
    // The new line is "BOB" followed directly by what EncodePassword returns; bobby's line keeps
    // its bytes.
    EXPECT_EQ(f.install.read(InstallFile::Passwords), crlf({"BOB" + EncodePassword("xyz"),
                                                            "BOBBY\xB5"
                                                            "100"}));
    EXPECT_EQ(f.install.read(InstallFile::AdminLog), loggedAt1405(logmsg::passwordChanged("Bob")));
}

TEST(ChangePasswordTest, AUserWithoutAPasswordLineKeepsHavingNoneButIsLogged) {
    UserDbFixture<RealFileSystem> f;
    writeBobAndBobby(f);
    // "bo" is a prefix of BOB's line but owns none, so the password file keeps its bytes. The call
    // still succeeds and is logged.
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
    // A failed change writes no log line.
    EXPECT_FALSE(f.install.exists(InstallFile::AdminLog));
}

}  // namespace
}  // namespace dw
