/*
 * Exercises DeleteUser against a temporary installation with a fixed clock, checking which lines
 * are removed from the user names, passwords and four flag files, what is left in repair, and the
 * line appended to the admin log. Matching ignores case but covers whole names only, so "Bob"
 * takes BOB and bob while Bobby stays. A forwarding file system counts directory flushes against
 * renames. The remaining cases cover missing files, a read-only file that stops the deletion
 * before any write, and a log that cannot be written, which leaves the deletion standing but
 * reported.
 */
#include "userdb/deleteuser.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/faultyfilesystem.h"
#include "support/forwardingfilesystem.h"
#include "support/tempinstall.h"
#include "support/testsystem.h"

namespace dw {
namespace {

using test::crlf;
using test::FaultyFileSystem;
using test::TempInstall;

class FixedClock final : public Clock {
  public:
    LocalDateTime now() const override { return {1999, 12, 7, 14, 5, 9}; }
};

// The line FixedClock produces: 1999-12-07 14:05:09 appears month first, then day, then year.
constexpr std::string_view kDeletedLine = "12-07-1999   14:05:09   - User deleted - 'Bob'\r\n";
const InstallFile kFlagFiles[] = {InstallFile::Admins, InstallFile::CanChange,
                                  InstallFile::MustChange, InstallFile::Disabled};

// BOB and BOBBY in every per-user file, in assorted cases.
void writeBobAndBobby(const TempInstall& install) {
    install.write(InstallFile::UserNames, crlf({"BOB", "Bobby", "Ann"}));
    // Each entry is split into two literals because a hex escape keeps consuming hex digits;
    // written as one literal, "\xB5" "5880" would run on into "\xB55880".
    install.write(InstallFile::Passwords, crlf({"BOB\xB5"
                                                "5880",
                                                "BOBBY\xB5"
                                                "100",
                                                "ANN\xB5"
                                                "0",
                                                "bob\xB5"
                                                "20"}));
    // Each flag file holds bobby, bob, an empty line and Bob; after deleting Bob only "bobby" and
    // the empty line may remain.
    for (InstallFile file : kFlagFiles) install.write(file, crlf({"bobby", "bob", "", "Bob"}));
    install.write(InstallFile::Repair, crlf({"BOB", "bobby"}));
}

// install and files are declared before db and logs, and members are initialized in declaration
// order, so db and logs are built from an already-made file system and directory.
template <typename Files>
struct Deletion {
    TempInstall install;
    Files files;
    FixedClock clock;
    UserDatabase db{files, install.dir()};
    EventLogs logs{files, install.dir(), clock};
};

TEST(DeleteUserTest, RemovesBobEverywhereButKeepsBobbyAndRepair) {
    Deletion<RealFileSystem> d;
    writeBobAndBobby(d.install);
    d.install.write(InstallFile::AdminLog, crlf({"earlier"}));

    // Without a RepairEntry argument the repair file must come out unchanged, with BOB still in
    // it.
    ASSERT_TRUE(DeleteUser(d.db, d.logs, "Bob").ok());

    EXPECT_EQ(d.install.read(InstallFile::UserNames), crlf({"Bobby", "Ann"}));
    EXPECT_EQ(d.install.read(InstallFile::Passwords), crlf({"BOBBY\xB5"
                                                            "100",
                                                            "ANN\xB5"
                                                            "0"}));
    for (InstallFile file : kFlagFiles)
        EXPECT_EQ(d.install.read(file), crlf({"bobby", ""})) << file;
    EXPECT_EQ(d.install.read(InstallFile::Repair), crlf({"BOB", "bobby"}));
    // No backup of repair is left behind, which fits repair not being rewritten at all.
    EXPECT_FALSE(d.install.exists("data/repair.old"));
    EXPECT_EQ(d.install.read(InstallFile::AdminLog), crlf({"earlier"}) + std::string(kDeletedLine));
}

// Counts the directory flushes and whether each came after every rename so far.
class SyncCountingFileSystem final : public test::ForwardingFileSystem {
  public:
    // Counts renames since the last flush, so a zero after a run shows a flush followed the final
    // rename.
    bool rename(const Path& from, const Path& to) override {
        ++renamesSinceSync;
        return ForwardingFileSystem::rename(from, to);
    }
    bool syncDirectory(const Path& directory) override {
        // Records only the directory's last path component, so each entry reads "data".
        syncs.push_back(directory.filename().string());
        renamesSinceSync = 0;
        return ForwardingFileSystem::syncDirectory(directory);
    }
    std::vector<std::string> syncs;
    int renamesSinceSync = 0;
};

TEST(DeleteUserTest, FlushesTheDataDirectoryOnceAfterEveryRename) {
    Deletion<SyncCountingFileSystem> d;
    writeBobAndBobby(d.install);
    ASSERT_TRUE(DeleteUser(d.db, d.logs, "Bob").ok());
    // Once for the journal made, once after the six renames, once for the journal removed.
    EXPECT_EQ(d.files.syncs, (std::vector<std::string>{"data", "data", "data"}));
    // Zero here means none of the six renames went unflushed.
    EXPECT_EQ(d.files.renamesSinceSync, 0);

    // A deletion refused for a read-only file writes nothing, so it has nothing to flush.
    d.files.syncs.clear();
    // Rewrites the files so Bob exists again for the refused deletion that follows.
    writeBobAndBobby(d.install);
    const auto mcpass = d.install.root() / TempInstall::relativeOf(InstallFile::MustChange);
    ASSERT_TRUE(test::makeReadOnly(mcpass));
    EXPECT_EQ(DeleteUser(d.db, d.logs, "Bob").file(), InstallFile::MustChange);
    EXPECT_TRUE(d.files.syncs.empty());
    EXPECT_EQ(d.files.renamesSinceSync, 0);

    // Outside a deletion every rewrite flushes by itself.
    d.files.syncs.clear();
    // A single rewrite through the database, with no DeleteUser around it, flushes exactly once by
    // itself.
    ASSERT_TRUE(d.db.removeName(UserFile::Names, "Ann").ok());
    EXPECT_EQ(d.files.syncs, std::vector<std::string>{"data"});
}

TEST(DeleteUserTest, LogsTheNameExactlyAsGiven) {
    Deletion<RealFileSystem> d;
    d.install.write(InstallFile::UserNames, crlf({"O'Brien, Pat"}));
    // An empty passwords file holds no entry for the user, and the deletion still succeeds.
    d.install.write(InstallFile::Passwords, "");
    ASSERT_TRUE(DeleteUser(d.db, d.logs, "O'Brien, Pat").ok());
    EXPECT_EQ(d.install.read(InstallFile::UserNames), "");
    // The apostrophe and comma are logged verbatim between the quotes, with no escaping.
    EXPECT_EQ(d.install.read(InstallFile::AdminLog),
              "12-07-1999   14:05:09   - User deleted - 'O'Brien, Pat'\r\n");
}

// Only three files exist; the others must be treated as empty and must not be created by the
// deletion.
TEST(DeleteUserTest, MissingFilesCountAsEmptyAndAreNotCreated) {
    Deletion<RealFileSystem> d;
    d.install.write(InstallFile::UserNames, crlf({"Bob"}));
    d.install.write(InstallFile::Passwords, crlf({"BOB\xB5"
                                                  "0"}));
    d.install.write(InstallFile::CanChange, crlf({"Bob", "Ann"}));
    ASSERT_TRUE(DeleteUser(d.db, d.logs, "bob").ok());
    EXPECT_EQ(d.install.read(InstallFile::CanChange), crlf({"Ann"}));
    for (InstallFile file : {InstallFile::Admins, InstallFile::MustChange, InstallFile::Disabled,
                             InstallFile::Repair}) {
        EXPECT_FALSE(d.install.exists(file)) << file;
    }
    // No temporary or backup companion files may be left behind either.
    for (const char* companion : {"data/aprefs.tmp", "data/aprefs.old"}) {
        EXPECT_FALSE(d.install.exists(companion)) << companion;
    }
    // The log carries the lowercase "bob" as it was passed in, not the "Bob" that was stored.
    EXPECT_EQ(d.install.read(InstallFile::AdminLog),
              "12-07-1999   14:05:09   - User deleted - 'bob'\r\n");
}

TEST(DeleteUserTest, AReadOnlyFileStopsTheDeletionBeforeAnythingIsWritten) {
    Deletion<RealFileSystem> d;
    writeBobAndBobby(d.install);
    const std::string namesBefore = d.install.read(InstallFile::UserNames);
    const auto mcpass = d.install.root() / TempInstall::relativeOf(InstallFile::MustChange);
    // ASSERT rather than EXPECT, because if the file stays writable the rest of the test checks
    // nothing.
    ASSERT_TRUE(test::makeReadOnly(mcpass));

    const Status status = DeleteUser(d.db, d.logs, "Bob");

    EXPECT_FALSE(status.ok());
    EXPECT_EQ(status.file(), InstallFile::MustChange);
    EXPECT_EQ(status.operation(), FileOperation::Write);
    // The names file is untouched even though only MustChange was made read-only, so every file is
    // checked before anything is written.
    EXPECT_EQ(d.install.read(InstallFile::UserNames), namesBefore);
    for (InstallFile file : kFlagFiles) {
        EXPECT_EQ(d.install.read(file), crlf({"bobby", "bob", "", "Bob"})) << file;
    }
    // The admin log is not even created when the deletion is refused.
    EXPECT_FALSE(d.install.exists(InstallFile::AdminLog));
}

// A log that cannot be written does not undo the deletion: every file is cleared, repair.ini
// too when asked, and the result says only the log line is missing.
TEST(DeleteUserTest, AnUnwritableLogLeavesTheUserDeletedAndSaysSo) {
    Deletion<RealFileSystem> d;
    writeBobAndBobby(d.install);
    // A directory where the log should be: no line can be appended, whoever runs the test.
    std::filesystem::create_directory(d.install.root() /
                                      TempInstall::relativeOf(InstallFile::AdminLog));

    // RepairEntry::Remove also takes BOB out of repair, leaving only bobby there.
    const Status status = DeleteUser(d.db, d.logs, "Bob", RepairEntry::Remove);

    ASSERT_TRUE(status.ok());
    // ok() and logWritten() are reported separately: the deletion counts as done even though the
    // line is missing.
    EXPECT_FALSE(status.logWritten());
    EXPECT_EQ(d.install.read(InstallFile::UserNames), crlf({"Bobby", "Ann"}));
    for (InstallFile file : kFlagFiles) EXPECT_EQ(d.install.read(file), crlf({"bobby", ""}));
    EXPECT_EQ(d.install.read(InstallFile::Repair), crlf({"bobby"}));
}

}  // namespace
}  // namespace dw
