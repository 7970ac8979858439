// A command that changes several files changes them as one: `modify --rename --rights` and
// `log clear all` meet a failure at every file operation in turn, and a disk that fills up at
// every operation in turn. Whatever fails, every file of data\ and logs\ is byte for byte as it
// was before the command or as the command leaves it, and the exit status says which; once the
// next command has started, no temporary, kept copy or journal is left either.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/clifixture.h"
#include "platform/text1252.h"
#include "status/failuretext.h"
#include "support/faultyfilesystem.h"
#include "support/testsystem.h"

namespace dw {
namespace {

using test::CliFixture;
using test::crlf;
using test::FaultyFileSystem;
using Files = std::map<std::string, std::string>;

void writeStart(const CliFixture& f) {
    f.install.write(InstallFile::UserNames, crlf({"bob", "bobby", "dee"}));
    f.install.write(InstallFile::Passwords, crlf({"BOB\xB5"
                                                  "100",
                                                  "BOBBY\xB5"
                                                  "200",
                                                  "DEE\xB5"
                                                  "0"}));
    f.install.write(InstallFile::Admins, crlf({"bobby"}));
    f.install.write(InstallFile::Disabled, crlf({"bob"}));
    f.install.write(InstallFile::CanChange, crlf({"bob", "bobby"}));
    f.install.write(InstallFile::Repair, crlf({"BOB"}));
    // mcpass.ini is missing: the rights create it.
    for (const char* old : {"usernams.old", "pfile.old", "aprefs.old"}) {
        f.install.write(std::string("data/") + old, crlf({"an older generation"}));
    }
    // The administration log is missing: a clearing creates it, and nothing that comes after
    // the clearing may take it away again.
    f.install.write(InstallFile::LockerLog, crlf({"a log-in", "another log-in"}));
    f.install.write(InstallFile::ErrorLog, crlf({"an error"}));
}

// Every file of data\ and logs\ with its bytes; the change lock's file stays, as a lock file does.
Files everyFile(const CliFixture& f) {
    Files files;
    for (const char* directory : {"data", "logs"}) {
        for (const auto& entry :
             std::filesystem::directory_iterator(f.install.root() / directory)) {
            const std::string name = entry.path().filename().string();
            if (name == "change.lck") continue;
            files[std::string(directory) + "/" + name] =
                f.install.read(std::string(directory) + "/" + name);
        }
    }
    return files;
}

// What a change leaves beside the files while it runs: the journal, the kept copies and the
// temporaries of the rewrites and of the whole-file writer.
bool isCompanion(const std::string& name) {
    for (const char* ending : {".undo", ".tmp", ".new", "change.jnl"}) {
        const std::string end(ending);
        if (name.size() >= end.size() &&
            name.compare(name.size() - end.size(), end.size(), end) == 0)
            return true;
    }
    return false;
}

Files withoutCompanions(Files files) {
    for (auto it = files.begin(); it != files.end();) {
        it = isCompanion(it->first) ? files.erase(it) : std::next(it);
    }
    return files;
}

struct Command {
    const char* what;
    std::vector<std::string> args;
};

const Command kCommands[] = {
    {"rename with rights", {"modify", "bob", "--rename", "Carol", "--rights", "am"}},
    {"clear all logs", {"log", "clear", "all"}},
};

struct Fault {
    const char* what;
    std::function<void(FaultyFileSystem&, long n)> arm;
};

const Fault kFaults[] = {
    {"the operation fails", [](FaultyFileSystem& files, long n) { files.failOperation(n); }},
    {"the operation writes half and fails",
     [](FaultyFileSystem& files, long n) {
         files.makeFailingWritesShort();
         files.failOperation(n);
     }},
    {"the disk fills up from the operation on",
     [](FaultyFileSystem& files, long n) { files.fillDiskAt(n); }},
};

TEST(WholeChangeTest, AFailureAnywhereLeavesEveryFileAsBeforeOrAsAfterTheCommand) {
    const test::ScratchOnMemoryDisk fast;  // some thousand commands, each flushing many times
    for (const Command& command : kCommands) {
        SCOPED_TRACE(command.what);
        Files before;
        Files after;
        {
            CliFixture f;
            writeStart(f);
            before = everyFile(f);
            ASSERT_EQ(f.run(command.args).status, cli::kExitSuccess);
            after = everyFile(f);
            ASSERT_NE(after, before);
        }
        for (const Fault& fault : kFaults) {
            SCOPED_TRACE(fault.what);
            bool completed = false;
            int failures = 0;
            for (long n = 1; n < 1000 && !completed; ++n) {
                SCOPED_TRACE("operation " + std::to_string(n));
                CliFixture f;
                writeStart(f);
                FaultyFileSystem faulty;
                f.fileLayer = &faulty;
                fault.arm(faulty, n);
                const test::CliRun run = f.run(command.args);
                completed = !faulty.faultInjected();

                // The change stands, or it does not; only its log lines may be missing, and the
                // command then says so.
                const bool unlogged =
                    run.err.find(utf8From1252(logFailureText(
                        f.install.dir(), FileNaming::RealPath))) != std::string::npos;
                Files expected = run.status == cli::kExitSuccess ? after : before;
                if (run.status == cli::kExitSuccess && unlogged) {
                    // The log as before: missing, or made empty by the append that failed.
                    expected.erase("logs/admin.txt");
                    if (f.install.exists(InstallFile::AdminLog) &&
                        f.install.read(InstallFile::AdminLog).empty()) {
                        expected["logs/admin.txt"] = "";
                    }
                }
                if (run.status != cli::kExitSuccess) ++failures;
                EXPECT_EQ(withoutCompanions(everyFile(f)), expected) << run.err;

                // The next command clears up whatever the clearing up itself left behind.
                f.fileLayer = nullptr;
                (void)f.run({"list"});
                EXPECT_EQ(everyFile(f), expected) << run.err;
            }
            EXPECT_TRUE(completed);
            // A command that went around the failing layer would never fail.
            EXPECT_GE(failures, 3);
        }
    }
}

}  // namespace
}  // namespace dw
