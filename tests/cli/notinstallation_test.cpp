// A directory that is no installation (no dir.ini, or no data folder) is refused by every
// command before anything is made in it; the log writer makes no logs folder there either.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "cli/clifixture.h"
#include "logs/eventlogs.h"
#include "logs/messages.h"
#include "platform/installation.h"

namespace dw {
namespace {

using test::CliFixture;
using test::CliRun;

// Every entry below the installation directory, so that a file made anywhere shows.
std::set<std::string> entriesUnder(const std::filesystem::path& root) {
    // Paths relative to the root are collected in a set, so two listings compare regardless of the
    // order in which they were traversed.
    std::set<std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        entries.insert(entry.path().lexically_relative(root).string());
    }
    return entries;
}

struct Broken {
    const char* what;
    void (*make)(CliFixture& f);
};

// Each entry breaks a fresh installation in one way: the configuration file or the data folder is
// missing, or its place is taken by the wrong kind of entry.
const Broken kBroken[] = {
    {"no dir.ini", [](CliFixture& f) { f.install.remove(InstallFile::DirIni); }},
    {"no data folder",
     [](CliFixture& f) { std::filesystem::remove_all(f.install.root() / "data"); }},
    {"a file named data",
     [](CliFixture& f) {
         std::filesystem::remove_all(f.install.root() / "data");
         f.install.write("data", "not a folder");
     }},
    {"dir.ini is a folder",
     [](CliFixture& f) {
         // dir.ini is removed first so that a directory can take its name.
         f.install.remove(InstallFile::DirIni);
         std::filesystem::create_directory(f.install.root() / "dir.ini");
     }},
};

const std::vector<std::vector<std::string>> kCommands = {
    {"list"},
    {"add", "carol"},
    {"delete", "ann"},
    {"import", "-"},
    {"log", "show", "admin"},
    {"log", "clear", "all"},
    {"prefs"},
    {"check"},
    {"check", "--fix"},
    {"backup", "elsewhere"},
    {"restore", "elsewhere"},
};

TEST(NotAnInstallationTest, EveryCommandIsRefusedAndNothingIsMade) {
    for (const Broken& broken : kBroken) {
        for (const auto& args : kCommands) {
            CliFixture f;
            // The logs folder is removed first, so a command that made it again would show up in
            // the comparison of entries.
            std::filesystem::remove_all(f.install.root() / "logs");
            f.install.write(InstallFile::UserNames, "ann\r\n");
            broken.make(f);
            // The listing is taken after the breaking, so only what the command itself creates can
            // differ.
            const auto before = entriesUnder(f.install.root());
            const CliRun result = f.run(args, "dan,pw\n");
            EXPECT_EQ(result.status, cli::kExitFileFailed) << broken.what << ": " << args.front();
            EXPECT_EQ(result.err, "doorwarden: " + notAnInstallationText(f.install.dir()) + "\n")
                << broken.what << ": " << args.front();
            EXPECT_EQ(entriesUnder(f.install.root()), before)
                << broken.what << ": " << args.front();
            // No lock was taken, so each command refuses before it reaches the installation lock.
            EXPECT_EQ(f.locksTaken, 0) << broken.what << ": " << args.front();
        }
    }
}

TEST(NotAnInstallationTest, TheMessageSaysWhatIsMissingAndThatNothingWasDone) {
    const InstallDir dir("/tmp/x", "/tmp/x");
    EXPECT_EQ(notAnInstallationText(dir),
              "The directory /tmp/x is not a Doorwarden installation: it has no dir.ini or no "
              "data folder.  Nothing was done.");
}

// The logs folder of a real installation is made again when it is missing; elsewhere it is not.
TEST(NotAnInstallationTest, TheLogWriterMakesLogsOnlyInAnInstallation) {
    // The same calls are made once in an intact installation and once with dir.ini removed. Each
    // call's success, and whether a logs folder now exists, must match which of the two it is.
    for (const bool installation : {true, false}) {
        CliFixture f;
        std::filesystem::remove_all(f.install.root() / "logs");
        if (!installation) f.install.remove(InstallFile::DirIni);
        EventLogs logs(f.files, f.install.dir(), f.clock);
        EXPECT_EQ(logs.AppendLogLine(LogFile::Admin, logmsg::kLogCleared), installation);
        EXPECT_EQ(logs.clear(LogFile::Error), installation);
        EXPECT_EQ(f.install.exists("logs"), installation);
    }
}

}  // namespace
}  // namespace dw
