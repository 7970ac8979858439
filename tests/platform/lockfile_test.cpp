// The lock files take the permissions of the data for writing: whoever may write usernams.ini
// may open and lock them, nobody else may even open them, whatever the umask of whoever made
// them and whatever an earlier hand left there.

#include <gtest/gtest.h>

#ifdef _WIN32
TEST(LockFile, TakesThePermissionsOfTheData) {
    GTEST_SKIP() << "Windows locks with LockFileEx on files the folder's access list guards";
}
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "platform/lockfile.h"
#include "support/tempinstall.h"

namespace dw {
namespace {

namespace fs = std::filesystem;
using test::TempInstall;

constexpr gid_t kDataGroup = 4322;
constexpr uid_t kOtherUser = 4321;
constexpr mode_t kMissing = 01000;  // no usernams.ini at all

struct Attributes {
    mode_t mode = 0;
    gid_t group = 0;
};

Attributes attributesOfOpen(int fd) {
    struct stat info {};
    EXPECT_EQ(::fstat(fd, &info), 0);
    return {info.st_mode & 07777, info.st_gid};
}

// Opens the lock file under `umask`, as a program started with it would.
int openUnder(mode_t umask, const fs::path& lock) {
    const mode_t before = ::umask(umask);
    const int fd = openLockFile(lock);
    ::umask(before);
    return fd;
}

std::string octal(mode_t mode) {
    std::ostringstream text;
    text << '0' << std::oct << mode;
    return text.str();
}

bool asRoot() {
    return ::geteuid() == 0;
}

// What stood at the lock file's name before the program opened it.
enum class Before {
    Nothing,
    LeftByAnEarlierHand,  // made 0644, as a touch under the usual umask makes it
    // A file with a second name, which may be someone's own file linked into the data
    // directory: its permissions are none of the program's business, and stay as they are.
    SomeonesOwnFileLinkedIn,
};

const char* whatStood(Before before) {
    switch (before) {
        case Before::Nothing:
            return "nothing there before";
        case Before::LeftByAnEarlierHand:
            return "a lock file left 0644 by an earlier hand";
        case Before::SomeonesOwnFileLinkedIn:
            return "someone's own file linked in";
    }
    return "?";
}

TEST(LockFile, GetsReadAndWriteForEachClassThatMayWriteTheData) {
    struct Case {
        const char* what;
        mode_t data;  // usernams.ini's mode, or kMissing
        mode_t directory;
        mode_t expected;
    };
    const Case cases[] = {
        {"the package's files, the group's", 0660, 02770, 0660},
        {"files their owner alone writes", 0644, 0755, 0600},
        {"a group that may only read", 0640, 02750, 0600},
        {"files every user may write", 0666, 0777, 0666},
        {"no usernams.ini: the group's directory", kMissing, 02770, 0660},
        {"no usernams.ini: the owner's directory", kMissing, 0755, 0600},
    };
    for (const Case& c : cases) {
        for (const mode_t umask : {mode_t{022}, mode_t{0}, mode_t{077}}) {
            for (const Before before :
                 {Before::Nothing, Before::LeftByAnEarlierHand, Before::SomeonesOwnFileLinkedIn}) {
                SCOPED_TRACE(std::string(c.what) + ", umask " + octal(umask) + ", " +
                             whatStood(before));
                TempInstall install;
                TempInstall elsewhere;
                const fs::path data = install.root() / "data";
                if (c.data != kMissing) {
                    install.write("data/usernams.ini", "ann\r\n");
                    fs::permissions(data / "usernams.ini", fs::perms(c.data));
                }
                if (before == Before::LeftByAnEarlierHand) {
                    install.write("data/change.lck", "");
                    fs::permissions(data / "change.lck", fs::perms(0644));
                }
                if (before == Before::SomeonesOwnFileLinkedIn) {
                    elsewhere.write("own.txt", "someone's own file\r\n");
                    fs::permissions(elsewhere.root() / "own.txt", fs::perms(0604));
                    fs::create_hard_link(elsewhere.root() / "own.txt", data / "change.lck");
                }
                ASSERT_EQ(::chmod(data.c_str(), c.directory), 0);

                const int fd = openUnder(umask, data / "change.lck");

                ASSERT_GE(fd, 0);
                EXPECT_EQ(attributesOfOpen(fd).mode,
                          before == Before::SomeonesOwnFileLinkedIn ? 0604u : c.expected);
                EXPECT_EQ(::fcntl(fd, F_GETFL) & O_ACCMODE, O_RDWR);
                ::close(fd);
                if (before == Before::SomeonesOwnFileLinkedIn) {
                    EXPECT_EQ(elsewhere.read("own.txt"), "someone's own file\r\n");
                }
            }
        }
    }
}

// The group is the data directory's, for a new lock file and for one of another user's, which
// root puts right.
TEST(LockFile, TakesTheGroupOfTheDataDirectory) {
    if (!asRoot()) GTEST_SKIP() << "giving files another group and owner needs root";
    for (const bool othersFile : {false, true}) {
        SCOPED_TRACE(othersFile ? "a lock file of another user" : "a new lock file");
        TempInstall install;
        const fs::path data = install.root() / "data";
        install.write("data/usernams.ini", "ann\r\n");
        ASSERT_EQ(::chmod((data / "usernams.ini").c_str(), 0660), 0);
        ASSERT_EQ(::chown(data.c_str(), 0, kDataGroup), 0);
        if (othersFile) {
            install.write("data/program.lck", "");
            ASSERT_EQ(::chown((data / "program.lck").c_str(), kOtherUser, kOtherUser), 0);
            ASSERT_EQ(::chmod((data / "program.lck").c_str(), 0604), 0);
        }

        const int fd = openUnder(022, data / "program.lck");

        ASSERT_GE(fd, 0);
        const Attributes made = attributesOfOpen(fd);
        EXPECT_EQ(made.group, kDataGroup);
        EXPECT_EQ(made.mode, 0660u);
        ::close(fd);
    }
}

}  // namespace
}  // namespace dw
#endif
