#include "userdb/addusers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "logs/messages.h"
#include "support/faultyfilesystem.h"
#include "userdb/userdbfixture.h"

namespace dw {
namespace {

using test::crlf;
using test::FaultyFileSystem;
using test::kUserFilesInOrder;
using test::loggedAt1405;
using test::UserDbFixture;

// ann and stale flag lines: "DORA" may not log in, "eve" is a repair account without a user,
// and "BOB" is already an administrator. An unterminated last line in usernams.ini must not
// swallow the first new name.
template <typename Files>
void writeExisting(const UserDbFixture<Files>& f) {
    f.install.write(InstallFile::UserNames, "ann");
    f.install.write(InstallFile::Passwords, crlf({"ANN\xB5"
                                                  "0"}));
    f.install.write(InstallFile::Admins, crlf({"ann", "BOB"}));
    f.install.write(InstallFile::Disabled, crlf({"DORA", ""}));
    f.install.write(InstallFile::CanChange, "");
    f.install.write(InstallFile::MustChange, "");
    f.install.write(InstallFile::Repair, crlf({"eve"}));
}

// Every right set some way across the batch, stale lines to keep and to drop.
std::vector<NewUser> mixedBatch() {
    return {
        {"bob", "builder", Rights{false, true, true, false, false}},
        {"Carol", "", Rights{true, false, false, true, true}},
        {"dora", "x", Rights{}},
        {" eve,\"q\"", "p w", Rights{true, true, false, false, false}},
        {"\xC9mile", "\xB5", Rights{false, false, true, true, false}},
    };
}

std::array<std::string, 8> filesAndLog(const test::TempInstall& install) {
    std::array<std::string, 8> contents;
    for (std::size_t i = 0; i < 7; ++i) contents[i] = install.read(kUserFilesInOrder[i]);
    contents[7] = install.read(InstallFile::AdminLog);
    return contents;
}

TEST(AddUsersTest, LeavesTheFilesExactlyAsAddingOneByOneWithNext) {
    UserDbFixture<RealFileSystem> oneByOne;
    writeExisting(oneByOne);
    for (const NewUser& user : mixedBatch()) {
        ASSERT_EQ(AddUser(oneByOne.db, oneByOne.logs, user, Placement::Last).outcome,
                  AddOutcome::Added);
    }
    UserDbFixture<RealFileSystem> batch;
    writeExisting(batch);
    const AddUsersResult result = AddUsers(batch.db, batch.logs, mixedBatch());
    ASSERT_TRUE(result.added());

    const auto expected = filesAndLog(oneByOne.install);
    const auto actual = filesAndLog(batch.install);
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(actual[i], expected[i]) << i;
    // Spelled out once, so that both paths cannot be wrong the same way.
    EXPECT_EQ(actual[0], crlf({"ann", "bob", "Carol", "dora", " eve,\"q\"", "\xC9mile"}));
    EXPECT_EQ(actual[2], crlf({"ann", "Carol", " eve,\"q\""}));
    EXPECT_EQ(actual[3], crlf({"", "Carol", "\xC9mile"}));
    EXPECT_EQ(actual[6], crlf({"eve", "Carol"}));
    EXPECT_EQ(actual[7], loggedAt1405(logmsg::userAdded("bob")) +
                             loggedAt1405(logmsg::userAdded("Carol")) +
                             loggedAt1405(logmsg::userAdded("dora")) +
                             loggedAt1405(logmsg::userAdded(" eve,\"q\"")) +
                             loggedAt1405(logmsg::userAdded("\xC9mile")));
}

// A flag file that does not exist is created only when some user of the batch is listed in it.
TEST(AddUsersTest, CreatesAMissingFlagFileOnlyForAListedUser) {
    UserDbFixture<RealFileSystem> f;
    writeExisting(f);
    f.install.remove(InstallFile::MustChange);
    f.install.remove(InstallFile::Admins);
    const AddUsersResult result = AddUsers(f.db, f.logs, {{"fay", "", Rights{true}}});
    ASSERT_TRUE(result.added());
    EXPECT_EQ(f.install.read(InstallFile::Admins), crlf({"fay"}));
    EXPECT_FALSE(f.install.exists(InstallFile::MustChange));
}

TEST(AddUsersTest, RefusesEveryBadUserAndThenAddsNone) {
    UserDbFixture<RealFileSystem> f;
    writeExisting(f);
    const std::vector<NewUser> users = {
        {"good", "", Rights{}},
        {"", "", Rights{}},
        {"nineteen-characters", "", Rights{}},
        {"eighteen-character", "", Rights{}},  // the longest accepted
        {"tab\there", "", Rights{}},
        {"pw", "nineteen-characters", Rights{}},
        {"ANN", "", Rights{}},
        {"Good", "", Rights{}},
        {"   ", "", Rights{}},                      // blanks are a name
        {"Mu\xB5x", "", Rights{}},                  // would read as MU's password line
        {"nul", std::string("p\0w", 3), Rights{}},  // would be stored as "pw"
        {"esc\x1B", "", Rights{}},
    };
    const auto before = filesAndLog(f.install);
    const AddUsersResult result = AddUsers(f.db, f.logs, users);
    ASSERT_TRUE(result.status.ok());
    const std::vector<std::pair<std::size_t, NewUserRefusal>> expected = {
        {1, NewUserRefusal::BlankName},        {2, NewUserRefusal::NameTooLong},
        {4, NewUserRefusal::NameHasControl},   {5, NewUserRefusal::PasswordTooLong},
        {6, NewUserRefusal::AlreadyExists},    {7, NewUserRefusal::RepeatedInBatch},
        {9, NewUserRefusal::NameHasSeparator}, {10, NewUserRefusal::PasswordHasNul},
        {11, NewUserRefusal::NameHasControl},
    };
    ASSERT_EQ(result.refusals.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(result.refusals[i].index, expected[i].first) << i;
        EXPECT_EQ(result.refusals[i].reason, expected[i].second) << i;
    }
    EXPECT_EQ(filesAndLog(f.install), before);
    EXPECT_FALSE(f.install.exists("data/aprefs.old"));
}

TEST(AddUsersTest, AMissingMainFileIsAReadFailureBeforeAnythingIsWritten) {
    for (InstallFile missing : {InstallFile::UserNames, InstallFile::Passwords}) {
        UserDbFixture<RealFileSystem> f;
        writeExisting(f);
        f.install.remove(missing);
        const auto before = filesAndLog(f.install);
        const AddUsersResult result = AddUsers(f.db, f.logs, mixedBatch());
        ASSERT_FALSE(result.status.ok()) << missing;
        EXPECT_EQ(result.status.file(), missing);
        EXPECT_EQ(result.status.operation(), FileOperation::Read);
        EXPECT_EQ(filesAndLog(f.install), before);
    }
}

// Every file operation of the batch fails in turn. The batch is one change: a failure leaves
// every file as it was (the files written before it are put back) and no "User added" line; a
// log that cannot be written leaves the users added and says so.
TEST(AddUsersTest, AFailingOperationLeavesEveryFileAsItWas) {
    std::array<std::string, 8> before;
    std::array<std::string, 8> after;
    {
        UserDbFixture<RealFileSystem> f;
        writeExisting(f);
        before = filesAndLog(f.install);
        ASSERT_TRUE(AddUsers(f.db, f.logs, mixedBatch()).added());
        after = filesAndLog(f.install);
    }
    bool completed = false;
    bool someFailureAfterAWrite = false;
    for (long n = 1; n < 400 && !completed; ++n) {
        SCOPED_TRACE("failing operation " + std::to_string(n));
        UserDbFixture<FaultyFileSystem> f;
        writeExisting(f);
        f.install.write("data/aprefs.old", "an older generation\r\n");
        f.files.failOperation(n);
        const AddUsersResult result = AddUsers(f.db, f.logs, mixedBatch());
        completed = !f.files.faultInjected();
        const auto now = filesAndLog(f.install);
        if (result.status.ok()) {
            for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(now[i], after[i]) << i;
            EXPECT_EQ(now[7], result.status.logWritten() ? after[7] : before[7]);
            continue;
        }
        ASSERT_FALSE(result.status.leftPartlyChanged());
        EXPECT_EQ(now, before);
        EXPECT_EQ(f.install.read("data/aprefs.old"), "an older generation\r\n");
        // A flag file fails only after usernams.ini and pfile.ini were appended to.
        const InstallFile failed = result.status.file();
        someFailureAfterAWrite = someFailureAfterAWrite || (failed != InstallFile::UserNames &&
                                                            failed != InstallFile::Passwords &&
                                                            failed != InstallFile::ChangeJournal);
    }
    EXPECT_TRUE(completed);
    EXPECT_TRUE(someFailureAfterAWrite);  // failures after files were written were put back
}

}  // namespace
}  // namespace dw
