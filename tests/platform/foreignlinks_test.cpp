// Symbolic links in a directory that others may write, such as a data directory shared by a
// group: the real file system follows one only when it belongs to the user running the program
// or to the directory's owner. Any other link is refused by every operation, which then changes
// nothing, neither where the link leads nor the link itself. As root, the tests hand links to
// users that need not exist (lchown), so that they need no accounts.

#include <gtest/gtest.h>

#ifdef _WIN32
TEST(ForeignLinks, ArePosix) {
    GTEST_SKIP() << "links of other users are POSIX's: Windows follows its rare links itself";
}
#else
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iterator>

#include "platform/filesystem.h"
#include "platform/wholefile.h"
#include "support/tempinstall.h"
#include "support/testsystem.h"
#include "userdb/userfiles.h"

namespace dw {
namespace {

namespace fs = std::filesystem;
using test::crlf;
using test::TempInstall;

constexpr uid_t kOtherUser = 4321;
constexpr uid_t kThirdUser = 4323;

// A scratch installation, and outside it a file a planted link could lead to.
struct LinkFixture {
    TempInstall install;
    TempInstall elsewhere;
    fs::path sentinel = elsewhere.root() / "sentinel.txt";
    fs::path missing = elsewhere.root() / "missing.txt";
    fs::path link = install.root() / "data/aprefs.ini";
    RealFileSystem files;

    LinkFixture() { elsewhere.write("sentinel.txt", "sentinel\n"); }

    void plant(const fs::path& target, uid_t owner) const {
        fs::create_symlink(target, link);
        EXPECT_EQ(::lchown(link.c_str(), owner, static_cast<gid_t>(-1)), 0);
    }
    // The link as it was planted, and what it leads to as it was.
    void expectUntouched(const fs::path& target) const {
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::read_symlink(link), target);
        if (target == sentinel) {
            EXPECT_EQ(elsewhere.read("sentinel.txt"), "sentinel\n");
        } else {
            EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
        }
    }
};

bool asRoot() {
    return ::geteuid() == 0;
}

std::string readAll(FileSystem& files, const Path& path) {
    auto in = files.openRead(path);
    if (!in) return "<refused>";
    return std::string(std::istreambuf_iterator<char>(*in), std::istreambuf_iterator<char>());
}

bool writeThrough(FileSystem& files, const Path& path, WriteMode mode) {
    auto out = files.openWrite(path, mode);
    return out && out->write("planted\r\n") && out->commit();
}

// One operation on the link's path; true when it did what was asked.
struct Operation {
    const char* name;
    std::function<bool(RealFileSystem&, const LinkFixture&)> run;
};

const Operation kOperations[] = {
    {"openRead", [](RealFileSystem& files,
                    const LinkFixture& f) { return readAll(files, f.link) != "<refused>"; }},
    {"openWrite to empty it",
     [](RealFileSystem& files, const LinkFixture& f) {
         return writeThrough(files, f.link, WriteMode::Truncate);
     }},
    {"openWrite to append",
     [](RealFileSystem& files, const LinkFixture& f) {
         return writeThrough(files, f.link, WriteMode::Append);
     }},
    {"cutTo", [](RealFileSystem& files, const LinkFixture& f) { return files.cutTo(f.link, 2); }},
    {"linkOrCopy",
     [](RealFileSystem& files, const LinkFixture& f) {
         return files.linkOrCopy(f.link, f.install.root() / "data/copy.ini");
     }},
    {"the whole-file writer",
     [](RealFileSystem& files, const LinkFixture& f) {
         return writeWholeFile(files, f.link, "whole\r\n");
     }},
    {"the safe rewrite",
     [](RealFileSystem& files, const LinkFixture& f) {
         return UserDatabase(files, f.install.dir()).addName(UserFile::Admins, "eve").ok();
     }},
    {"an append of a user",
     [](RealFileSystem& files, const LinkFixture& f) {
         return UserDatabase(files, f.install.dir()).appendLine(UserFile::Admins, "eve").ok();
     }},
};

TEST(ForeignLinks, EveryOperationRefusesALinkOfAnotherUserAndChangesNothing) {
    if (!asRoot()) GTEST_SKIP() << "a link of another user is made with lchown, which needs root";
    for (const bool dangling : {false, true}) {
        for (const Operation& operation : kOperations) {
            SCOPED_TRACE(std::string(operation.name) + (dangling ? ", dangling link" : ""));
            LinkFixture f;
            const fs::path target = dangling ? f.missing : f.sentinel;
            f.plant(target, kOtherUser);

            EXPECT_FALSE(operation.run(f.files, f));

            f.expectUntouched(target);
            EXPECT_EQ(f.files.failureReason().reason, kForeignLinkReason);
            EXPECT_FALSE(fs::exists(f.install.root() / "data/copy.ini"));
        }
    }
}

// The questions asked before a change: the link stands there, as something that is no file to
// replace, and it leads nowhere.
TEST(ForeignLinks, TheQuestionsSeeSomethingThatIsNotAFileToReplace) {
    if (!asRoot()) GTEST_SKIP() << "a link of another user is made with lchown, which needs root";
    for (const bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "dangling link" : "link to a file");
        LinkFixture f;
        f.plant(dangling ? f.missing : f.sentinel, kOtherUser);
        EXPECT_TRUE(f.files.exists(f.link));
        EXPECT_TRUE(f.files.isSomethingElse(f.link));
        EXPECT_TRUE(f.files.isReadOnly(f.link));
        EXPECT_EQ(f.files.resolveLinks(f.link), f.link);
        EXPECT_FALSE(
            UserDatabase(f.files, f.install.dir()).checkReplaceable(UserFile::Admins, false).ok());
    }
}

// Whose links are followed: the runner's own (root here) and the directory owner's, also when
// the directory is another user's; not a third user's in that directory.
TEST(ForeignLinks, ALinkOfTheRunnerOrOfTheDirectorysOwnerIsFollowed) {
    if (!asRoot()) GTEST_SKIP() << "a link of another user is made with lchown, which needs root";
    struct Case {
        const char* what;
        uid_t directoryOwner;
        uid_t linkOwner;
        bool followed;
    };
    const Case cases[] = {
        {"the runner's link", 0, 0, true},
        {"the runner's link in another user's directory", kOtherUser, 0, true},
        {"the directory owner's link", kOtherUser, kOtherUser, true},
        {"a third user's link in another user's directory", kOtherUser, kThirdUser, false},
        {"another user's link in the runner's directory", 0, kOtherUser, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LinkFixture f;
        const fs::path data = f.install.root() / "data";
        ASSERT_EQ(::chown(data.c_str(), c.directoryOwner, static_cast<gid_t>(-1)), 0);
        f.plant(f.sentinel, c.linkOwner);
        UserDatabase db(f.files, f.install.dir());

        EXPECT_EQ(readAll(f.files, f.link), c.followed ? "sentinel\n" : "<refused>");
        EXPECT_EQ(db.addName(UserFile::Admins, "eve").ok(), c.followed);

        EXPECT_EQ(f.elsewhere.read("sentinel.txt"),
                  c.followed ? crlf({"sentinel", "eve"}) : "sentinel\n");
        EXPECT_TRUE(fs::is_symlink(f.link));
    }
}

// A chain of links is only as good as its worst link; the reason names the one refused.
TEST(ForeignLinks, AChainIsRefusedAtAnyLinkOfAnotherUserWhichTheReasonNames) {
    if (!asRoot()) GTEST_SKIP() << "a link of another user is made with lchown, which needs root";
    LinkFixture f;
    const fs::path hop = f.install.root() / "data/hop";
    fs::create_symlink(f.sentinel, hop);
    ASSERT_EQ(::lchown(hop.c_str(), kOtherUser, static_cast<gid_t>(-1)), 0);
    f.plant("hop", 0);  // root's own link, to the other user's

    EXPECT_EQ(readAll(f.files, f.link), "<refused>");
    EXPECT_EQ(f.files.failureReason().reason,
              "the way to it leads through " + fs::canonical(hop.parent_path()).string() +
                  "/hop, a symbolic link owned by another user, which is not followed");
    EXPECT_FALSE(writeWholeFile(f.files, f.link, "x\r\n"));
    EXPECT_EQ(f.elsewhere.read("sentinel.txt"), "sentinel\n");
}

// A directory on the way that is another user's link is refused too: data/sub/x, with sub a
// link of another user to a directory elsewhere.
TEST(ForeignLinks, ADirectoryLinkOfAnotherUserOnTheWayIsRefused) {
    if (!asRoot()) GTEST_SKIP() << "a link of another user is made with lchown, which needs root";
    LinkFixture f;
    const fs::path sub = f.install.root() / "data/sub";
    fs::create_directory_symlink(f.elsewhere.root(), sub);
    ASSERT_EQ(::lchown(sub.c_str(), kOtherUser, static_cast<gid_t>(-1)), 0);

    EXPECT_EQ(readAll(f.files, sub / "sentinel.txt"), "<refused>");
    EXPECT_FALSE(writeThrough(f.files, sub / "new.txt", WriteMode::Truncate));
    EXPECT_FALSE(f.files.rename(f.sentinel, sub / "moved.txt"));
    EXPECT_FALSE(f.files.remove(sub / "sentinel.txt"));
    EXPECT_EQ(f.elsewhere.read("sentinel.txt"), "sentinel\n");
    EXPECT_FALSE(f.elsewhere.exists("new.txt"));
}

// Whoever runs the program, the system's reason for a failure is kept for the message, with
// the name of the file it was about.
TEST(FailureReason, IsTheSystemsWordsForTheLastFailureUntilForgotten) {
    TempInstall install;
    RealFileSystem files;
    const auto noted = [&files] {
        const FileFailure failure = files.failureReason();
        return failure.file + ": " + failure.reason;
    };
    EXPECT_EQ(noted(), ": ");
    EXPECT_EQ(files.openRead(install.root() / "data/none.ini"), nullptr);
    EXPECT_EQ(noted(), "none.ini: no such file or directory");
    EXPECT_TRUE(files.exists(install.root() / "data"));  // an answer, not a failure
    EXPECT_EQ(noted(), "none.ini: no such file or directory");
    ASSERT_TRUE(test::makePipe(install.root() / "data/pipe.ini"));
    EXPECT_EQ(files.openWrite(install.root() / "data/pipe.ini", WriteMode::Append), nullptr);
    EXPECT_EQ(noted(), "pipe.ini: it is not a regular file");
    std::filesystem::create_directory(install.root() / "data/aprefs.tmp");
    EXPECT_FALSE(files.remove(install.root() / "data/aprefs.tmp"));
    EXPECT_EQ(noted(), "aprefs.tmp: is a directory");
    files.forgetFailure();
    EXPECT_EQ(noted(), ": ");
}

}  // namespace
}  // namespace dw
#endif
