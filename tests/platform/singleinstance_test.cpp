/*
 * Tests that a lock taken for an installation lets only one copy run on it at a time. Each
 * DirectoryLockSingleInstance is built from the data directory and the installation root and
 * reports a State of Held, HeldByAnotherCopy or Unavailable. The lock lasts as long as its object,
 * so later objects on the same installation see it held until that object is destroyed. A copy on
 * another installation is not affected. On POSIX the tests also show that a killed holder's lock
 * is released and that an outside flock on the data directory does not count as a copy.
 */
#include "platform/singleinstance.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "support/tempinstall.h"

namespace dw {
namespace {

namespace fs = std::filesystem;
using State = DirectoryLockSingleInstance::State;
using test::TempInstall;

// Lists everything under directory, recursively and sorted, so two listings compare equal whatever
// order the iterator yields.
std::vector<fs::path> entriesOf(const fs::path& directory) {
    std::vector<fs::path> entries;
    for (const auto& entry : fs::recursive_directory_iterator(directory)) {
        entries.push_back(entry.path());
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

TEST(DirectoryLockSingleInstance, OnlyTheFirstCopyOnAnInstallationRuns) {
    TempInstall install;
    TempInstall other;
    const auto before = entriesOf(install.root());
    {
        // The enclosing scope destroys first, second and elsewhere, releasing the lock before
        // afterTheFirstEnded is built.
        DirectoryLockSingleInstance first(install.root() / "data", install.root());
        EXPECT_EQ(first.state(), State::Held);
        EXPECT_FALSE(first.anotherCopyRunning());

        DirectoryLockSingleInstance second(install.root() / "data", install.root());
        EXPECT_EQ(second.state(), State::HeldByAnotherCopy);
        EXPECT_TRUE(second.anotherCopyRunning());

        // A different installation has its own lock, so first does not block it.
        DirectoryLockSingleInstance elsewhere(other.root() / "data", other.root());
        EXPECT_FALSE(elsewhere.anotherCopyRunning());
        // Only the lock file is made.
        auto withLockFile = before;
        // The only new entry is program.lck in the data directory.
        withLockFile.push_back(install.root() / "data" / "program.lck");
        std::sort(withLockFile.begin(), withLockFile.end());
        EXPECT_EQ(entriesOf(install.root()), withLockFile);
    }
    DirectoryLockSingleInstance afterTheFirstEnded(install.root() / "data", install.root());
    EXPECT_EQ(afterTheFirstEnded.state(), State::Held);
}

#ifdef _WIN32
TEST(DirectoryLockSingleInstance, ALockOnTheDataDirectoryItselfKeepsNoCopyOut) {
    GTEST_SKIP() << "Windows locks no directory: only the lock file can be locked there";
}

TEST(DirectoryLockSingleInstance, TheLockOfAKilledCopyIsReleased) {
    GTEST_SKIP() << "a copy to kill is made with fork, which Windows does not have";
}
#else
// Anyone who can read the data directory can lock the directory itself; that keeps no copy out.
TEST(DirectoryLockSingleInstance, ALockOnTheDataDirectoryItselfKeepsNoCopyOut) {
    TempInstall install;
    // The test opens and flocks the directory itself. The copy built under that lock still reports
    // Held, so its lock does not rest on a flock of the directory.
    const int directory = ::open((install.root() / "data").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(directory, 0);
    ASSERT_EQ(::flock(directory, LOCK_EX | LOCK_NB), 0);
    {
        DirectoryLockSingleInstance copy(install.root() / "data", install.root());
        EXPECT_EQ(copy.state(), State::Held);
    }
    ::close(directory);
}

// A copy that is killed cannot clean up; the system releases its lock all the same.
TEST(DirectoryLockSingleInstance, TheLockOfAKilledCopyIsReleased) {
    TempInstall install;
    // The pipe makes the parent wait until the child has built its object and written whether it
    // holds the lock.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DirectoryLockSingleInstance copy(install.root() / "data", install.root());
        const char held = copy.state() == State::Held ? 'y' : 'n';
        (void)::write(ready[1], &held, 1);
        // The child never returns. It holds the lock until SIGKILL ends it, so no destructor of
        // its object runs.
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(held, 'y');
    {
        DirectoryLockSingleInstance whileItRuns(install.root() / "data", install.root());
        EXPECT_TRUE(whileItRuns.anotherCopyRunning());
    }
    ::kill(child, SIGKILL);
    int status = 0;
    // waitpid returns only after the child has ended, so next is built once the process holding
    // the lock is gone.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    DirectoryLockSingleInstance next(install.root() / "data", install.root());
    EXPECT_EQ(next.state(), State::Held);
}

#endif

// Without a data directory the start-up reports the missing files and ends; until it does, the
// installation directory itself keeps a second copy out. Nothing is created.
TEST(DirectoryLockSingleInstance, AMissingDataDirectoryLocksTheInstallationInstead) {
    TempInstall install;
    fs::remove_all(install.root() / "data");
    // With no data directory, the lock is taken on the installation root; the last check shows
    // data is not created.
    DirectoryLockSingleInstance first(install.root() / "data", install.root());
    EXPECT_EQ(first.state(), State::Held);
    DirectoryLockSingleInstance second(install.root() / "data", install.root());
    EXPECT_EQ(second.state(), State::HeldByAnotherCopy);
    EXPECT_FALSE(fs::exists(install.root() / "data"));
}

TEST(DirectoryLockSingleInstance, ADataDirectoryThatCannotBeOpenedIsReported) {
    TempInstall install;
    fs::remove_all(install.root() / "data");
    // A file where the data directory should be gives Unavailable, and anotherCopyRunning then
    // reports no other copy.
    install.write("data", "a file where the directory should be");
    DirectoryLockSingleInstance copy(install.root() / "data", install.root());
    EXPECT_EQ(copy.state(), State::Unavailable);
    EXPECT_FALSE(copy.anotherCopyRunning());
}

}  // namespace
}  // namespace dw
