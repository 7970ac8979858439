// The program killed in the middle of a rewrite, at random moments: a child process rewrites a
// file over and over and is killed. Whenever it dies, X.ini holds one whole generation, and
// X.old, which existed before, still exists and holds one whole generation too.

#include <gtest/gtest.h>

#ifdef _WIN32
#include <cstdlib>
#include <fstream>
#include <thread>

#include "support/programcopy.h"
#else
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <random>

#include "support/tempinstall.h"
#include "userdb/saferewrite.h"

namespace dw {
namespace {

using test::crlf;
using test::TempInstall;

// Two generations of different sizes, so that a torn file cannot pass for either.
std::vector<std::string> generation(int which) {
    std::vector<std::string> lines;
    const int count = which == 0 ? 3 : 3000;
    for (int i = 0; i < count; ++i)
        lines.push_back("user" + std::to_string(which) + "-" + std::to_string(i));
    return lines;
}

std::string bytesOf(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

// The file and its X.old after a kill: each holds one whole generation.
void expectWholeGenerations(const TempInstall& install, const std::string& first,
                            const std::string& second, int& secondSeen) {
    const std::string now = install.read("data/aprefs.ini");
    ASSERT_TRUE(now == first || now == second) << "torn: " << now.size() << " bytes";
    if (now == second) ++secondSeen;
    ASSERT_TRUE(install.exists("data/aprefs.old"));
    const std::string old = install.read("data/aprefs.old");
    ASSERT_TRUE(old == first || old == second) << "torn X.old: " << old.size() << " bytes";
}

#ifdef _WIN32
// Windows has no fork: the child is a copy of this test program, started afresh, that runs
// SafeRewriteCrashChild alone. It writes "S" to X.progress when it starts and "R" after each
// completed rewrite.
constexpr const char* kChildFile = "DW_CRASH_CHILD_FILE";

Path progressOf(const Path& file) {
    Path progress = file;
    progress += ".progress";
    return progress;
}

std::uintmax_t bytesIn(const Path& file) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    return error ? 0 : size;
}

// Waits until `file` holds at least `count` bytes, or the time is up.
void awaitBytes(const Path& file, std::uintmax_t count) {
    const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (bytesIn(file) < count && std::chrono::steady_clock::now() < giveUpAt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TEST(SafeRewriteCrashChild, RewritesUntilKilled) {
    const char* target = std::getenv(kChildFile);
    if (target == nullptr) GTEST_SKIP() << "SafeRewriteCrashTest's child, run in its copies only";
    const Path file(target);
    std::ofstream progress(progressOf(file), std::ios::binary | std::ios::app);
    progress << 'S' << std::flush;
    RealFileSystem files;
    for (int round = 0;; ++round) {
        const std::vector<std::string> lines = generation(round % 2);
        (void)safeRewrite(files, file, WhenMissing::Fail,
                          [&lines](const LineSource&, const LineSink& write) {
                              for (const std::string& line : lines) write(line);
                          });
        progress << 'R' << std::flush;
    }
}

TEST(SafeRewriteCrashTest, AKilledRewriteLeavesWholeGenerationsAndAnOldFile) {
    TempInstall install;
    const std::string first = bytesOf(generation(0));
    const std::string second = bytesOf(generation(1));
    install.write("data/aprefs.ini", first);
    install.write("data/aprefs.old", first);
    const Path file = install.root() / "data" / "aprefs.ini";
    const Path progress = progressOf(file);

    std::mt19937 random(20261212);
    std::uniform_int_distribution<int> microseconds(0, 20000);
    // A program takes a while to start under Wine: fewer kills than with fork.
    const auto stopAt = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int kills = 0;
    int secondSeen = 0;
    while ((kills < 40 || secondSeen == 0) && std::chrono::steady_clock::now() < stopAt) {
        const std::uintmax_t before = bytesIn(progress);
        test::TestProgramCopy child("SafeRewriteCrashChild.RewritesUntilKilled", kChildFile,
                                    file.string());
        ASSERT_TRUE(child.started());
        // Killed mostly inside the first rewrites; every fourth time after two have completed.
        awaitBytes(progress, before + (kills % 4 == 3 ? 3 : 1));
        std::this_thread::sleep_for(std::chrono::microseconds(microseconds(random)));
        child.kill();
        ++kills;

        SCOPED_TRACE("after kill " + std::to_string(kills));
        expectWholeGenerations(install, first, second, secondSeen);
        if (HasFatalFailure()) return;
    }
    EXPECT_GE(kills, 10);
    EXPECT_GT(secondSeen, 0) << "no rewrite ever completed: the kills tested nothing";
}

#else
// Rewrites the file over and over, alternating the generations, and reports each completed
// rewrite with one byte on `done`.
[[noreturn]] void rewriteForever(const Path& file, int done) {
    RealFileSystem files;
    for (int round = 0;; ++round) {
        const std::vector<std::string> lines = generation(round % 2);
        (void)safeRewrite(files, file, WhenMissing::Fail,
                          [&lines](const LineSource&, const LineSink& write) {
                              for (const std::string& line : lines) write(line);
                          });
        const char byte = 1;
        (void)!::write(done, &byte, 1);
    }
}

// Waits until the child has completed `count` rewrites, or the time is up.
void awaitRewrites(int done, int count) {
    for (int seen = 0; seen < count;) {
        pollfd ready{done, POLLIN, 0};
        if (::poll(&ready, 1, 2000) <= 0) return;
        char byte = 0;
        if (::read(done, &byte, 1) == 1) ++seen;
    }
}

TEST(SafeRewriteCrashTest, AKilledRewriteLeavesWholeGenerationsAndAnOldFile) {
    TempInstall install;
    const std::string first = bytesOf(generation(0));
    const std::string second = bytesOf(generation(1));
    install.write("data/aprefs.ini", first);
    install.write("data/aprefs.old", first);
    const Path file = install.root() / "data" / "aprefs.ini";

    std::mt19937 random(20261212);
    std::uniform_int_distribution<int> microseconds(0, 4000);
    const auto stopAt = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int kills = 0;
    int secondSeen = 0;  // the child got far enough to write the other generation
    while ((kills < 300 || secondSeen == 0) && std::chrono::steady_clock::now() < stopAt) {
        int done[2];
        ASSERT_EQ(::pipe(done), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) rewriteForever(file, done[1]);
        // Mostly inside the first rewrites; every fourth kill only after the child has written
        // the other generation, so that completed rewrites are tested too however slow the
        // machine is.
        if (kills % 4 == 3) awaitRewrites(done[0], 2);
        ::usleep(static_cast<useconds_t>(microseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(done[0]);
        ::close(done[1]);
        ++kills;

        SCOPED_TRACE("after kill " + std::to_string(kills));
        expectWholeGenerations(install, first, second, secondSeen);
        if (HasFatalFailure()) return;
    }
    EXPECT_GE(kills, 50);
    EXPECT_GT(secondSeen, 0) << "no rewrite ever completed: the kills tested nothing";
}

#endif

}  // namespace
}  // namespace dw
