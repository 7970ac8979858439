/*
 * Tests AddUser on a real file system seeded by writeAnn, reading the user files back to check the
 * new user's name and password lines, the flag files, the .old generations and the admin log. Each
 * test builds a fresh fixture and must call writeAnn before AddUser. The refusal and read-failure
 * tests then check that nothing was written or logged.
 */
#include "userdb/adduser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "logs/messages.h"
#include "support/faultyfilesystem.h"
#include "userdb/password.h"
#include "userdb/userdbfixture.h"

namespace dw {
namespace {

using test::crlf;
using test::FaultyFileSystem;
using test::kInstallFilesInOrder;
using test::kUserFilesInOrder;
using test::loggedAt1405;
using test::UserDbFixture;

// ann exists; a stale "carol" sits in disable.ini, and nobody else is in the flag files.
template <typename Files>
void writeAnn(const UserDbFixture<Files>& f) {
    // The name is stored as typed, while its password line is keyed by the name in capitals, the
    // same form kCarolPasswordLine uses.
    f.install.write(InstallFile::UserNames, crlf({"ann"}));
    f.install.write(InstallFile::Passwords, crlf({"ANN\xB5"
                                                  "0"}));
    f.install.write(InstallFile::Admins, crlf({"ann"}));
    f.install.write(InstallFile::Disabled, crlf({"CAROL"}));
    for (InstallFile file :
         {InstallFile::CanChange, InstallFile::MustChange, InstallFile::Repair}) {
        // Written empty, so that every flag file exists before AddUser runs.
        f.install.write(file, "");
    }
}

NewUser carol(const Rights& rights) {
    return {"Carol", "abc", rights};
}

// Built with EncodePassword rather than spelled out, so the expected line follows the password
// encoding.
const std::string kCarolPasswordLine = "CAROL" + EncodePassword("abc");

TEST(AddUserTest, NextAppendsAndDoneRewritesWithTheNewUserFirst) {
    struct Case {
        Placement placement;
        std::string names;
        std::string passwords;
    };
    // Last appends Carol after ann in both files. First puts her before ann and, being a rewrite,
    // leaves a usernams.old.
    const Case cases[] = {
        {Placement::Last, crlf({"ann", "Carol"}),
         crlf({"ANN\xB5"
               "0",
               kCarolPasswordLine})},
        {Placement::First, crlf({"Carol", "ann"}),
         crlf({kCarolPasswordLine,
               "ANN\xB5"
               "0"})},
    };
    for (const Case& c : cases) {
        UserDbFixture<RealFileSystem> f;
        writeAnn(f);
        const AddResult result = AddUser(f.db, f.logs, carol(Rights{}), c.placement);
        ASSERT_EQ(result.outcome, AddOutcome::Added);
        EXPECT_EQ(f.install.read(InstallFile::UserNames), c.names);
        EXPECT_EQ(f.install.read(InstallFile::Passwords), c.passwords);
        // Only the rewrite keeps a previous generation.
        EXPECT_EQ(f.install.exists("data/usernams.old"), c.placement == Placement::First);
        // One log line for the added user, whichever placement was used.
        EXPECT_EQ(f.install.read(InstallFile::AdminLog), loggedAt1405(logmsg::userAdded("Carol")));
    }
}

TEST(AddUserTest, RewritesEveryFlagFileWhicheverWayItsRightIsSet) {
    UserDbFixture<RealFileSystem> f;
    writeAnn(f);
    // Default rights: may log in (the stale CAROL leaves disable.ini) and may change password.
    ASSERT_EQ(AddUser(f.db, f.logs, carol(Rights{}), Placement::Last).outcome, AddOutcome::Added);
    EXPECT_EQ(f.install.read(InstallFile::Admins), crlf({"ann"}));
    EXPECT_EQ(f.install.read(InstallFile::Disabled), "");
    EXPECT_EQ(f.install.read(InstallFile::CanChange), crlf({"Carol"}));
    EXPECT_EQ(f.install.read(InstallFile::MustChange), "");
    EXPECT_EQ(f.install.read(InstallFile::Repair), "");
    // These generations exist even for files whose content comes out as before, since every flag
    // file is rewritten.
    for (const char* old : {"data/aprefs.old", "data/disable.old", "data/mcpass.old"}) {
        EXPECT_TRUE(f.install.exists(old)) << old;
    }
}

TEST(AddUserTest, RefusesANameThatExistsInAnyCaseAndWritesNothing) {
    UserDbFixture<RealFileSystem> f;
    writeAnn(f);
    // ANN matches ann in any case. The refusal comes before any write, so the status stays ok and
    // neither cpass.old nor the admin log appears.
    const AddResult result = AddUser(f.db, f.logs, {"ANN", "", Rights{}}, Placement::First);
    EXPECT_EQ(result.outcome, AddOutcome::AlreadyExists);
    EXPECT_TRUE(result.status.ok());
    EXPECT_EQ(f.install.read(InstallFile::UserNames), crlf({"ann"}));
    EXPECT_FALSE(f.install.exists("data/cpass.old"));
    EXPECT_FALSE(f.install.exists(InstallFile::AdminLog));
}

TEST(AddUserTest, AMissingMainFileIsAReadFailureBeforeAnythingIsWritten) {
    // Each pass removes one main file. The failure must name that same file as a Read, the removed
    // file must not be recreated, disable.ini must be unchanged and nothing must be logged.
    for (const auto& [missing, file] :
         {std::pair{InstallFile::UserNames, InstallFile::UserNames},
          std::pair{InstallFile::Passwords, InstallFile::Passwords}}) {
        UserDbFixture<RealFileSystem> f;
        writeAnn(f);
        f.install.remove(missing);
        const AddResult result = AddUser(f.db, f.logs, carol(Rights{}), Placement::Last);
        ASSERT_EQ(result.outcome, AddOutcome::Failed) << missing;
        EXPECT_EQ(result.status.file(), file);
        EXPECT_EQ(result.status.operation(), FileOperation::Read);
        EXPECT_FALSE(f.install.exists(missing));
        EXPECT_EQ(f.install.read(InstallFile::Disabled), crlf({"CAROL"}));
        EXPECT_FALSE(f.install.exists(InstallFile::AdminLog));
    }
}

}  // namespace
}  // namespace dw
