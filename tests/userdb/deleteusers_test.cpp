/*
 * Exercises DeleteUsers, which walks a list of names and asks a front-end callback, by index,
 * whether to delete, skip or stop, letting it rewrite the name to delete. The result is a
 * DeletionRun holding a Status, the count deleted in that run, and whether a log line was missed.
 * UnwritableFile forwards to the real file system but refuses to open, for writing, any file whose
 * name starts with a chosen prefix, forcing a single file to fail. Repair entries go with each
 * user deleted here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/forwardingfilesystem.h"
#include "userdb/deleteuser.h"
#include "userdbfixture.h"

namespace dw {
namespace {

using test::crlf;
using test::loggedAt1405;

// Refuses to write one file and its companions (X.tmp, X.old), as a disk that refuses that file
// alone would.
class UnwritableFile final : public test::ForwardingFileSystem {
  public:
    std::unique_ptr<OutputFile> openWrite(const Path& file, WriteMode mode) override {
        // A prefix match also catches the file's .tmp and .old companions. An empty prefix refuses
        // nothing.
        if (!refused.empty() && file.filename().string().starts_with(refused)) return nullptr;
        return ForwardingFileSystem::openWrite(file, mode);
    }
    std::string refused;
};

void writeThreeUsers(const test::TempInstall& install) {
    install.write(InstallFile::UserNames, crlf({"Ann", "Bob", "Cy"}));
    install.write(InstallFile::Passwords, crlf({"Ann\xB5"
                                                "1",
                                                "Bob\xB5"
                                                "2",
                                                "Cy\xB5"
                                                "3"}));
    // Repair lists all three users, so repairLeft shows that each deletion in a run also removes
    // the user's repair entry.
    install.write(InstallFile::Repair, crlf({"Ann", "Bob", "Cy"}));
}

// What the front end answers for each name, and what the run leaves.
TEST(DeleteUsersTest, EachNameIsDeletedSkippedOrEndsTheRunAsTheFrontEndSays) {
    using enum NextDeletion;
    struct Case {
        const char* what;
        std::vector<NextDeletion> answers;  // for Ann, Bob, Cy
        std::size_t deleted;
        std::string namesLeft;
        std::string repairLeft;
    };
    const Case cases[] = {
        {"all", {Delete, Delete, Delete}, 3, "", ""},
        {"a name that is no user", {Delete, Skip, Delete}, 2, crlf({"Bob"}), crlf({"Bob"})},
        {"No at the second", {Delete, Stop, Delete}, 1, crlf({"Bob", "Cy"}), crlf({"Bob", "Cy"})},
        {"cancelled at once",
         {Stop, Delete, Delete},
         0,
         crlf({"Ann", "Bob", "Cy"}),
         crlf({"Ann", "Bob", "Cy"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::UserDbFixture<RealFileSystem> f;
        writeThreeUsers(f.install);
        std::vector<std::size_t> asked;
        // The callback receives the index into the name list and a mutable name; asked records
        // each index it was called with.
        const DeletionRun run =
            DeleteUsers(f.db, f.logs, {"Ann", "Bob", "Cy"}, [&](std::size_t index, std::string&) {
                asked.push_back(index);
                return c.answers[index];
            });
        ASSERT_TRUE(run.ok());
        EXPECT_EQ(run.deleted, c.deleted);
        EXPECT_FALSE(run.logMissed);
        EXPECT_EQ(f.install.read(InstallFile::UserNames), c.namesLeft);
        EXPECT_EQ(f.install.read(InstallFile::Repair), c.repairLeft);
        // Nobody is asked about after the run stopped.
        const auto stop = std::find(c.answers.begin(), c.answers.end(), Stop);
        // Worked counts: with no Stop all 3 names are asked about; a Stop at index 1 gives 1 + 1 =
        // 2; a Stop at index 0 gives 1.
        EXPECT_EQ(asked.size(), stop == c.answers.end()
                                    ? c.answers.size()
                                    : static_cast<std::size_t>(stop - c.answers.begin()) + 1);
    }
}

// The front end may name the entry a typed name stands for; the log names that entry.
TEST(DeleteUsersTest, TheNameTheFrontEndGivesIsTheOneDeletedAndLogged) {
    test::UserDbFixture<RealFileSystem> f;
    writeThreeUsers(f.install);
    // The callback replaces the typed "BOB" with "Bob", and both the deletion and the log line use
    // the replaced name.
    const DeletionRun run = DeleteUsers(f.db, f.logs, {"BOB"}, [](std::size_t, std::string& name) {
        name = "Bob";
        return NextDeletion::Delete;
    });
    ASSERT_TRUE(run.ok());
    EXPECT_EQ(f.install.read(InstallFile::UserNames), crlf({"Ann", "Cy"}));
    EXPECT_EQ(f.install.read(InstallFile::AdminLog), loggedAt1405("   - User deleted - 'Bob'"));
}

// A deletion that fails leaves its user whole and ends the run; those before it stay deleted.
TEST(DeleteUsersTest, TheFirstFailureStopsTheRunWithTheUsersBeforeItDeleted) {
    test::UserDbFixture<UnwritableFile> f;
    writeThreeUsers(f.install);
    int asked = 0;
    const auto countAsked = [&](std::size_t, std::string&) {
        ++asked;
        return NextDeletion::Delete;
    };
    // Ann is deleted before any refusal is set, so this first run already makes asked equal 1.
    ASSERT_TRUE(DeleteUsers(f.db, f.logs, {"Ann"}, countAsked).ok());
    // Refusing "pfile." makes the Passwords write fail, per the expected file below.
    f.files.refused = "pfile.";

    const DeletionRun run = DeleteUsers(f.db, f.logs, {"Bob", "Cy"}, countAsked);

    ASSERT_FALSE(run.ok());
    EXPECT_EQ(run.status.file(), InstallFile::Passwords);
    // The count covers this run only, so Ann's earlier deletion is not included and Bob's failed
    // one is not counted.
    EXPECT_EQ(run.deleted, 0u);
    EXPECT_EQ(asked, 2);  // Ann, then Bob; Cy is never asked about
    // Bob's name and repair entries survive whole despite the failure.
    EXPECT_EQ(f.install.read(InstallFile::UserNames), crlf({"Bob", "Cy"}));
    EXPECT_EQ(f.install.read(InstallFile::Repair), crlf({"Bob", "Cy"}));
}

TEST(DeleteUsersTest, ALogThatCannotBeWrittenIsToldOnceAndDeletesEveryone) {
    test::UserDbFixture<RealFileSystem> f;
    writeThreeUsers(f.install);
    // A directory at the admin log's path means no line can be appended.
    std::filesystem::create_directories(f.install.root() /
                                        test::TempInstall::relativeOf(InstallFile::AdminLog));

    // With an empty callback every name is deleted, as the count of 2 shows.
    const DeletionRun run = DeleteUsers(f.db, f.logs, {"Ann", "Cy"}, {});

    ASSERT_TRUE(run.ok());
    EXPECT_EQ(run.deleted, 2u);
    // A single flag covers all missed lines, however many users were deleted.
    EXPECT_TRUE(run.logMissed);
    EXPECT_EQ(f.install.read(InstallFile::UserNames), crlf({"Bob"}));
}

}  // namespace
}  // namespace dw
