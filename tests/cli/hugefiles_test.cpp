// A multi-gigabyte file (a sparse one is enough) in place of each kind of file: every command
// ends, in a child process under a time limit, with its result or a message; none aborts.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/clifixture.h"
#include "support/childprocess.h"
#include "support/testsystem.h"

namespace dw {
namespace {

using test::CliFixture;
using test::crlf;

constexpr std::uintmax_t kHuge = 3ull * 1024 * 1024 * 1024;

struct HugeFile {
    const char* relative;  // under the installation; "disk/..." is the restore's disk
    const char* shown;     // how messages name it
};

const HugeFile kHugeFiles[] = {
    {"data/usernams.ini", "USERNAMS.INI"}, {"data/pfile.ini", "PFILE.INI"},
    {"data/disable.ini", "DISABLE.INI"},   {"data/aprefs.ini", "APREFS.INI"},
    {"data/prog.ini", "PROG.INI"},         {"data/welcome.ini", "WELCOME.INI"},
    {"logs/admin.txt", "ADMIN.TXT"},       {"disk/usernams.ini", "usernams.ini"},
};

const std::vector<std::vector<std::string>> kCommands = {
    {"list"},        {"add", "carol"},     {"delete", "ann"},   {"check"}, {"log", "show", "admin"},
    {"import", "-"}, {"backup", "BACKUP"}, {"restore", "DISK"},
};

// A sparse file: it takes no room on the disk, but says it holds three gigabytes.
void makeHuge(const std::filesystem::path& file) {
    if (!std::filesystem::exists(file)) std::ofstream(file, std::ios::binary).flush();
    std::filesystem::resize_file(file, kHuge);
}

void writeStart(const CliFixture& f) {
    f.install.write(InstallFile::UserNames, crlf({"ann", "Bob"}));
    f.install.write(InstallFile::Passwords, crlf({"ANN\xB5"
                                                  "0",
                                                  "BOB\xB5"
                                                  "0"}));
    f.install.write(InstallFile::Admins, crlf({"ann"}));
    f.install.write(InstallFile::AskForPassword, " 0 \r\n");
    f.install.write(InstallFile::LockerEnabled, " 0 \r\n");
    f.install.write(InstallFile::Welcome, "Hello\r\n");
    f.install.write(InstallFile::ConfirmDelete, " 1 \r\n");
    f.install.write(InstallFile::AdminLog, crlf({"a line"}));
    for (const char* name :
         {"prog.ini", "mcpass.ini", "aprefs.ini", "boot.ini", "welcome.ini", "delete.ini",
          "pfile.ini", "usernams.ini", "disable.ini", "cpass.ini"}) {
        f.install.write(std::string("disk/") + name, "1\r\n");
    }
    std::filesystem::create_directories(f.install.root() / "backup");
}

TEST(HugeFilesTest, EveryCommandEndsWithAResultOrAMessage) {
    for (const HugeFile& huge : kHugeFiles) {
        for (auto args : kCommands) {
            SCOPED_TRACE(std::string(huge.relative) + ": " + args.front());
            const auto outcome = test::runInChild(
                [&] {
                    CliFixture f;
                    writeStart(f);
                    makeHuge(f.install.root() / huge.relative);
                    if (args.back() == "BACKUP")
                        args.back() = (f.install.root() / "backup").string();
                    if (args.back() == "DISK") args.back() = (f.install.root() / "disk").string();
                    const test::CliRun run = f.run(args, "dan,pw\n");
                    std::ostringstream answer;
                    answer << run.status << '\n' << run.err << run.out;
                    return answer.str();
                },
                std::chrono::seconds(20));
            ASSERT_TRUE(outcome.has_value()) << "the command did not end, or died";
            const int status = std::stoi(*outcome);
            const std::string err = outcome->substr(outcome->find('\n') + 1);
            if (status != 0) {
                // A refusal or a file that could not be read; never a usage error or a crash.
                EXPECT_TRUE(status >= 1 && status <= 3) << status;
                // A refusal is said on standard error; the check's findings on the output.
                EXPECT_TRUE(err.find("doorwarden: ") != std::string::npos ||
                            (args.front() == "check" && !err.empty()))
                    << err;
            }
        }
    }
}

// The reader that needs the huge file names it.
TEST(HugeFilesTest, TheMessageNamesTheHugeFile) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"data/usernams.ini", {"list"}},
        {"data/disable.ini", {"add", "carol", "--disabled"}},
        {"data/pfile.ini", {"delete", "ann"}},
    };
    for (const auto& [relative, args] : cases) {
        const auto outcome = test::runInChild(
            [&] {
                CliFixture f;
                writeStart(f);
                makeHuge(f.install.root() / relative);
                const test::CliRun run = f.run(args, "secret\n");
                return std::to_string(run.status) + "\n" + run.err;
            },
            std::chrono::seconds(20));
        ASSERT_TRUE(outcome.has_value()) << relative;
        EXPECT_EQ(outcome->substr(0, 2), "2\n") << relative;  // a file could not be read
        EXPECT_NE(outcome->find(test::native(relative)), std::string::npos) << *outcome;
    }
}

}  // namespace
}  // namespace dw
