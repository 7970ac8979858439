// Changes of several files killed at random moments: a child process deletes users one after
// the other, imports a batch, restores a backup, or runs the command line to rename a user and
// set its rights or to clear all three logs, and is killed. After each kill the next
// program's recovery runs; then every change is whole in every file or absent from all of them
// (their X.old generations included), and its log lines are there exactly when it stands.

#include <gtest/gtest.h>

#ifdef _WIN32
#include <fstream>
#include <thread>

#include "support/programcopy.h"
#else
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "support/tempinstall.h"
#include "support/testsystem.h"
#include "userdb/addusers.h"
#include "userdb/backup.h"
#include "userdb/deleteuser.h"
#include "userdb/recovery.h"
#include "userdb/userdbfixture.h"

namespace dw {
namespace {

using test::FixedClock;
using test::TempInstall;
using Files = std::map<std::string, std::string>;

constexpr int kUsers = 1500;
constexpr int kDeleted = 6;

std::unique_ptr<TempInstall> makeInstall() {
    // No flush costs anything there, so that more kills fit in the time.
    const test::ScratchOnMemoryDisk fast;
    return std::make_unique<TempInstall>();
}

std::string name(int i) {
    return "user" + std::to_string(i);
}

void writeStart(const TempInstall& install) {
    std::string names;
    std::string passwords;
    std::string admins;
    for (int i = 0; i < kUsers; ++i) {
        names += name(i) + "\r\n";
        passwords += "USER" + std::to_string(i) + "\xB5" + std::to_string(i) + "\r\n";
        if (i % 3 == 0) admins += name(i) + "\r\n";
    }
    install.write(InstallFile::UserNames, names);
    install.write(InstallFile::Passwords, passwords);
    install.write(InstallFile::Admins, admins);
    install.write(InstallFile::Disabled, admins);
    install.write(InstallFile::MustChange, "");
    for (InstallFile file : kBackupSet) {
        if (!install.exists(file)) install.write(file, "1\r\n");
        install.write("disk/" + std::string(diskFileName(file)), "restored\r\n");
    }
    install.write("data/usernams.old", "an older generation\r\n");
    // Shorter than the line a clearing writes: a clearing that stands must not be cut back to it.
    install.write(InstallFile::AdminLog, "a log line\r\n");
    install.write(InstallFile::LockerLog, "a log-in\r\nanother log-in\r\n");
    // errorlog.txt is missing: a clearing creates it.
    install.write(InstallFile::DirIni, install.dir().text() + "\r\n");
}

// One run of doorwarden, as a script starts it: the next program's recovery first, then the
// command, on the installation the program is in.
int runCommandLine(FileSystem& files, const InstallDir& dir, const std::vector<std::string>& args) {
    class NoOtherCopy final : public SingleInstance {
      public:
        bool anotherCopyRunning() override { return false; }
    };
    FixedClock clock;
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    cli::Environment env{
        in,         out,
        err,        files,
        clock,      [](const InstallDir&) { return std::make_unique<NoOtherCopy>(); },
        dir.root(), false,
        false,      [](std::string_view) { return std::optional<std::string>(); },
        "",         [](const InstallDir&) { return std::optional<std::string>(); }};
    return cli::run(args, env);
}

// Whatever a change leaves beside the files while it runs: its journal, the kept copies and the
// temporaries of the rewrites and of the whole-file writer.
std::vector<std::string> leftovers(const Files& files) {
    std::vector<std::string> found;
    for (const auto& [file, bytes] : files) {
        for (const std::string ending : {".new", ".tmp", ".undo", "change.jnl"}) {
            if (file.size() >= ending.size() &&
                file.compare(file.size() - ending.size(), ending.size(), ending) == 0) {
                found.push_back(file);
            }
        }
    }
    return found;
}

// Every file of data\ and logs\; the change lock's file stays, as a lock file does.
Files filesOf(const TempInstall& install) {
    Files files;
    for (const char* directory : {"data", "logs"}) {
        for (const auto& entry : std::filesystem::directory_iterator(install.root() / directory)) {
            const std::string relative =
                std::string(directory) + "/" + entry.path().filename().string();
            if (entry.path().filename() != "change.lck") files[relative] = install.read(relative);
        }
    }
    return files;
}

// The files that differ from the nearest known state, to tell what was left half made.
std::string differences(const Files& now, const std::vector<Files>& states) {
    std::string nearest;
    std::size_t fewest = SIZE_MAX;
    for (std::size_t i = 0; i < states.size(); ++i) {
        std::string names;
        std::size_t count = 0;
        for (const auto& [file, bytes] : now) {
            const auto known = states[i].find(file);
            if (known == states[i].end() || known->second != bytes) {
                names += " " + file;
                ++count;
            }
        }
        for (const auto& [file, bytes] : states[i]) {
            if (now.count(file) == 0) {
                names += " missing " + file;
                ++count;
            }
        }
        if (count < fewest) {
            fewest = count;
            nearest = "state " + std::to_string(i) + ":" + names;
        }
    }
    return nearest;
}

struct Scenario {
    const char* name;
    // Runs the changes; `changed` hears after each one that stands.
    std::function<void(FileSystem&, const InstallDir&, const std::function<void()>& changed)> run;
};

const Scenario kScenarios[] = {
    {"delete one user after the other",
     [](FileSystem& files, const InstallDir& dir, const std::function<void()>& changed) {
         FixedClock clock;
         UserDatabase db(files, dir);
         EventLogs logs(files, dir, clock);
         for (int i = 0; i < kDeleted; ++i) {
             if (DeleteUser(db, logs, name(i * 7)).ok()) changed();
         }
     }},
    {"import",
     [](FileSystem& files, const InstallDir& dir, const std::function<void()>& changed) {
         FixedClock clock;
         UserDatabase db(files, dir);
         EventLogs logs(files, dir, clock);
         std::vector<NewUser> users;
         for (int i = 0; i < 2000; ++i) {
             users.push_back({"new" + std::to_string(i), "pw", Rights{i % 2 == 0, i % 3 == 0}});
         }
         if (AddUsers(db, logs, users).added()) changed();
     }},
    {"restore",
     [](FileSystem& files, const InstallDir& dir, const std::function<void()>& changed) {
         const BackupDisk disk{dir.root() / "disk", "disk"};
         if (RestoreFiles(files, dir, disk).ok()) changed();
     }},
    {"modify --rename --rights",
     [](FileSystem& files, const InstallDir& dir, const std::function<void()>& changed) {
         const std::vector<std::string> args{"modify",   name(3),    "--rename",
                                             "renamed3", "--rights", "am"};
         if (runCommandLine(files, dir, args) == 0) changed();
     }},
    {"log clear all",
     [](FileSystem& files, const InstallDir& dir, const std::function<void()>& changed) {
         if (runCommandLine(files, dir, {"log", "clear", "all"}) == 0) changed();
     }},
};

#ifdef _WIN32
// Windows has no fork: the child is a copy of this test program, started afresh, that runs
// ChangeCrashChild alone on the installation it is given, and writes "started" there first.
constexpr const char* kChildTask = "DW_CHANGE_CRASH_CHILD";

TEST(ChangeCrashChild, RunsAScenario) {
    const char* task = std::getenv(kChildTask);
    if (task == nullptr) GTEST_SKIP() << "ChangeCrashTest's child, run in its copies only";
    const std::string text(task);
    const std::size_t bar = text.find('|');
    const std::filesystem::path root(text.substr(bar + 1));
    std::ofstream(root / "started") << 'S';
    RealFileSystem files;
    kScenarios[std::stoul(text.substr(0, bar))].run(files, InstallDir(root, root.string()), [] {});
}

// Runs the scenario in a child process and kills it `delay` after it has started.
void killMidway(std::size_t scenario, const TempInstall& install, std::chrono::microseconds delay) {
    test::TestProgramCopy child("ChangeCrashChild.RunsAScenario", kChildTask,
                                std::to_string(scenario) + "|" + install.root().string());
    ASSERT_TRUE(child.started());
    const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!install.exists("started") && std::chrono::steady_clock::now() < giveUpAt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::this_thread::sleep_for(delay);
    child.kill();
}
#else
// Runs the scenario in a child process and kills it after `delay`.
void killMidway(std::size_t scenario, const TempInstall& install, std::chrono::microseconds delay) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        RealFileSystem files;
        kScenarios[scenario].run(files, install.dir(), [] {});
        ::_exit(0);
    }
    ::usleep(static_cast<useconds_t>(delay.count()));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
}
#endif

TEST(ChangeCrashTest, AKilledChangeIsWholeOrAbsentOnceTheNextProgramStarts) {
    std::mt19937 random(20261213);
    int stoppedChanges = 0;
    for (std::size_t index = 0; index < std::size(kScenarios); ++index) {
        const Scenario& scenario = kScenarios[index];
        SCOPED_TRACE(scenario.name);
        // Every state the files may be found in: before, and after each change.
        std::vector<Files> states;
        std::chrono::microseconds duration{};
        {
            const auto install = makeInstall();
            writeStart(*install);
            states.push_back(filesOf(*install));
            RealFileSystem files;
            const auto start = std::chrono::steady_clock::now();
            scenario.run(files, install->dir(), [&] { states.push_back(filesOf(*install)); });
            duration = std::chrono::duration_cast<std::chrono::microseconds>(
                std::chrono::steady_clock::now() - start);
        }
        ASSERT_GE(states.size(), 2u);
        std::uniform_int_distribution<long long> delay(0, duration.count() + 200);
        // A program takes a while to start under Wine: more time, fewer kills than with fork.
        const auto stopAt =
            std::chrono::steady_clock::now() + std::chrono::seconds(test::kOnWindows ? 30 : 12);
        int kills = 0;
        while (kills < 100 && std::chrono::steady_clock::now() < stopAt) {
            const auto install = makeInstall();
            writeStart(*install);
            killMidway(index, *install, std::chrono::microseconds(delay(random)));
            if (HasFatalFailure()) return;
            ++kills;

            SCOPED_TRACE("kill " + std::to_string(kills));
            RealFileSystem files;
            FixedClock clock;
            EventLogs logs(files, install->dir(), clock);
            const Recovery recovery = RecoverStoppedChange(files, install->dir(), logs).outcome;
            ASSERT_NE(recovery, Recovery::Failed);
            ASSERT_NE(recovery, Recovery::Busy);
            if (recovery != Recovery::NothingFound) ++stoppedChanges;
            const Files now = filesOf(*install);
            EXPECT_EQ(leftovers(now), std::vector<std::string>{});
            bool known = false;
            for (const Files& state : states) known = known || now == state;
            ASSERT_TRUE(known) << "half made after recovery; differs from "
                               << differences(now, states);
        }
        EXPECT_GE(kills, test::kOnWindows ? 10 : 30);
    }
    EXPECT_GT(stoppedChanges, 0) << "no kill stopped a change: the kills tested nothing";
}

}  // namespace
}  // namespace dw
