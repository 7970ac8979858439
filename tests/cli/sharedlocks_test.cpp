// An installation shared as the Debian package shares it, run by root and by the members of
// its group with the real doorwarden: the lock files that root makes still let every member
// in; nobody who may not write the data can hold them to keep the writers out; and root's
// backup into a folder of a member's leaves no copy to that member. As root only.

#include <gtest/gtest.h>

#ifdef _WIN32
TEST(SharedInstallationLocks, ArePosix) {
    GTEST_SKIP() << "accounts, groups and modes of files are POSIX's";
}
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>

#include "support/sharedinstall.h"

namespace dw {
namespace {

namespace fs = std::filesystem;
using test::Layout;
using test::OutsideDirectory;
using test::Person;
using test::ProgramRun;
using test::SharedInstall;

constexpr const char* kLockFiles[] = {"data/change.lck", "data/program.lck"};

struct Attributes {
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
    bool regular = false;
};

Attributes attributesOf(const fs::path& file) {
    struct stat info {};
    EXPECT_EQ(::lstat(file.c_str(), &info), 0) << file;
    return {info.st_uid, info.st_gid, info.st_mode & 07777, S_ISREG(info.st_mode)};
}

class SharedInstallationLocks : public testing::Test {
  protected:
    void SetUp() override {
        std::string whyNot;
        accounts_ = test::Accounts::get(whyNot);
        if (accounts_ == nullptr) GTEST_SKIP() << whyNot;
    }
    const test::Accounts& accounts() const { return *accounts_; }

  private:
    const test::Accounts* accounts_ = nullptr;
};

// Root's umask (022) would make the lock files 0640; the members could then not open them to
// write, and every change of theirs would end as though the data could not be locked.
TEST_F(SharedInstallationLocks, AMembersChangeAfterRootsGoesThrough) {
    SharedInstall install(accounts(), Layout::Package);
    // As the package lays it out: data is root's link to the group's directory elsewhere.
    const OutsideDirectory store(accounts().of(Person::Root));
    fs::rename(install.path("data"), store.path() / "data");
    test::plantLink(store.path() / "data", install.path("data"), accounts().of(Person::Root));

    ASSERT_EQ(install.run(Person::Root, {"add", "eve"}, "secret\n").status, 0);
    const ProgramRun member = install.run(Person::Member, {"add", "fay"}, "secret\n");

    EXPECT_EQ(member.status, 0) << member.err;
    EXPECT_EQ(install.read("data/usernams.ini"), "ann\r\nbob\r\neve\r\nfay\r\n");
    for (const char* lock : kLockFiles) {
        SCOPED_TRACE(lock);
        const Attributes made = attributesOf(install.path(lock));
        EXPECT_EQ(made.owner, 0u);
        EXPECT_EQ(made.group, accounts().group());
        EXPECT_EQ(made.mode, 0660u);
    }
}

// A child process, as `who`, that opens each lock file every way it can and locks what it
// opened, and holds it until it is let go.
class LockHolder {
  public:
    LockHolder(const test::Account& who, const SharedInstall& install) {
        int report[2];
        int release[2];
        if (::pipe(report) != 0 || ::pipe(release) != 0) return;
        child_ = ::fork();
        if (child_ == 0) {
            ::close(report[0]);
            ::close(release[1]);
            const std::string held = test::become(who) ? tryToHold(install) : "could not become";
            (void)!::write(report[1], held.data(), held.size());
            ::close(report[1]);
            char ignored = 0;
            (void)!::read(release[0], &ignored, 1);  // until the parent closes its end
            ::_exit(0);
        }
        ::close(report[1]);
        ::close(release[0]);
        release_ = release[1];
        std::array<char, 512> buffer{};
        for (ssize_t got; (got = ::read(report[0], buffer.data(), buffer.size())) > 0;) {
            held_.append(buffer.data(), static_cast<std::size_t>(got));
        }
        ::close(report[0]);
    }
    ~LockHolder() {
        if (release_ >= 0) ::close(release_);
        int status = 0;
        if (child_ > 0) ::waitpid(child_, &status, 0);
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    // What the child got hold of, e.g. "data/change.lck read and locked; "; empty for nothing.
    const std::string& held() const { return held_; }

  private:
    static std::string tryToHold(const SharedInstall& install) {
        std::string held;
        for (const char* lock : kLockFiles) {
            for (const int access : {O_RDONLY, O_RDWR}) {
                const int fd = ::open(install.path(lock).c_str(), access | O_NOFOLLOW);
                if (fd < 0) continue;  // kept open by the child until it ends
                const bool locked = ::flock(fd, LOCK_SH | LOCK_NB) == 0;
                held += std::string(lock) + (access == O_RDONLY ? " read" : " written") +
                        (locked ? " and locked; " : "; ");
            }
        }
        return held;
    }

    pid_t child_ = -1;
    int release_ = -1;
    std::string held_;
};

TEST_F(SharedInstallationLocks, NobodyWhoMayNotWriteTheDataCanHoldTheLocks) {
    struct Case {
        const char* what;
        Layout layout;
        Person holder;
        Person changer;
        // Lock files left 0644 by an earlier hand (a touch under the usual umask): the next run
        // of root's puts them right.
        bool leftByAnEarlierHand;
    };
    const Case cases[] = {
        {"a member of a group that may only read, against root", Layout::GroupReads, Person::Member,
         Person::Root, false},
        {"a user who may only read, as every user may, against a member", Layout::WorldReads,
         Person::Reader, Person::Member, true},
        {"a stranger, where every user may read, against a member", Layout::WorldReads,
         Person::Stranger, Person::Member, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SharedInstall install(accounts(), c.layout);
        if (c.leftByAnEarlierHand) {
            for (const char* lock : kLockFiles) {
                install.write(lock, "");
                ASSERT_EQ(::chmod(install.path(lock).c_str(), 0644), 0);
            }
        }
        ASSERT_EQ(install.run(Person::Root, {"add", "eve"}, "secret\n").status, 0);

        const LockHolder holder(accounts().of(c.holder), install);
        const ProgramRun change = install.run(c.changer, {"add", "fay"}, "secret\n");

        EXPECT_EQ(holder.held(), "");
        EXPECT_EQ(change.status, 0) << change.err;
        EXPECT_EQ(install.read("data/usernams.ini"), "ann\r\nbob\r\neve\r\nfay\r\n");
    }
}

// A member owns the folder root backs up into and has left a pfile.ini there for everyone to
// read, and a link in place of welcome.ini. Every copy must be a new file of root's, with its
// data file's group and mode and never more, pfile.ini's shown to nobody outside the group.
TEST_F(SharedInstallationLocks, RootsBackupLeavesNoCopyToTheFoldersOwner) {
    struct Case {
        const char* what;
        Layout layout;
        mode_t copies;     // the mode of each copy but pfile.ini's
        mode_t passwords;  // the mode of pfile.ini's copy
    };
    const Case cases[] = {
        {"files of the group only", Layout::Package, 0660, 0660},
        {"files every user may read", Layout::WorldReads, 0664, 0660},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SharedInstall install(accounts(), c.layout);
        const test::Account& member = accounts().of(Person::Member);
        const OutsideDirectory folder(member);
        const OutsideDirectory elsewhere(accounts().of(Person::Root));
        const fs::path sentinel = elsewhere.write("sentinel.txt", "root's own\n");
        const fs::path planted = folder.write("pfile.ini", "planted\r\n");
        ASSERT_EQ(::chmod(planted.c_str(), 0666), 0);
        test::plantLink(sentinel, folder.path() / "welcome.ini", member);

        const ProgramRun run = install.run(Person::Root, {"backup", folder.path().string()});

        ASSERT_EQ(run.status, 0) << run.err;
        for (const char* name :
             {"prog.ini", "mcpass.ini", "aprefs.ini", "boot.ini", "welcome.ini", "delete.ini",
              "pfile.ini", "usernams.ini", "disable.ini", "cpass.ini"}) {
            SCOPED_TRACE(name);
            const Attributes copy = attributesOf(folder.path() / name);
            EXPECT_TRUE(copy.regular);
            EXPECT_EQ(copy.owner, 0u);
            EXPECT_EQ(copy.group, accounts().group());
            EXPECT_EQ(copy.mode, std::string(name) == "pfile.ini" ? c.passwords : c.copies);
            EXPECT_EQ(test::bytesOf(folder.path() / name),
                      install.read("data/" + std::string(name)));
        }
        EXPECT_EQ(test::bytesOf(sentinel), "root's own\n");
    }
}

}  // namespace
}  // namespace dw
#endif
