// The command line's readers never see half a change: list, check, backup and log show wait
// for a change being written, within a bound, and then give up with a message.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "cli/clifixture.h"
#include "userdb/changejournal.h"
#include "userdb/recovery.h"

namespace dw {
namespace {

using test::CliFixture;
using test::CliRun;
using test::crlf;

std::unique_ptr<ChangeLock> holdChangeLock(CliFixture& f) {
    RealFileSystem files;
    return files.lockChanges(f.install.dir().resolve("\\data\\change.lck"), LockMode::Exclusive,
                             std::chrono::milliseconds(0));
}

void writeStart(CliFixture& f) {
    f.install.write(InstallFile::UserNames, crlf({"ann"}));
    f.install.write(InstallFile::Passwords, crlf({"ANN\xB5"
                                                  "0"}));
    f.install.write(InstallFile::AdminLog, crlf({"a line", "another"}));
}

TEST(ChangeLockCliTest, ReadersGiveUpOnAChangeThatDoesNotEnd) {
    const std::vector<std::vector<std::string>> readers = {
        {"list"}, {"check"}, {"log", "show", "admin"}, {"backup", "COPY"}};
    for (auto args : readers) {
        CliFixture f;
        writeStart(f);
        const auto copy = f.install.root() / "copy";
        std::filesystem::create_directory(copy);
        if (args.back() == "COPY") args.back() = copy.string();
        f.changeLockWait = std::chrono::milliseconds(150);
        const auto lock = holdChangeLock(f);
        ASSERT_NE(lock, nullptr);
        const CliRun result = f.run(args);
        EXPECT_EQ(result.status, cli::kExitInUse) << args.front();
        EXPECT_EQ(result.out, "") << args.front();
        EXPECT_EQ(result.err,
                  "doorwarden: The data files are being changed by another program, "
                  "and the change did not end within 1 second.  Nothing was read.\n")
            << args.front();
        EXPECT_TRUE(std::filesystem::is_empty(copy)) << args.front();
    }
}

TEST(ChangeLockCliTest, AReaderWaitsForTheChangeToEnd) {
    CliFixture f;
    writeStart(f);
    f.changeLockWait = std::chrono::seconds(20);
    auto lock = holdChangeLock(f);
    ASSERT_NE(lock, nullptr);
    const auto start = std::chrono::steady_clock::now();
    std::thread change([&lock] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        lock.reset();
    });
    const CliRun result = f.run({"list"});
    change.join();
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "ann\n");
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
}

// A change stopped half-way is undone by whichever command starts next, a reader included, and
// said once on standard error.
TEST(ChangeLockCliTest, AStoppedChangeIsUndoneByTheNextCommandAndSaidOnce) {
    CliFixture f;
    writeStart(f);
    f.install.write(InstallFile::UserNames, crlf({"ann", "carol"}));
    Journal appended;
    appended.files.push_back({JournalEntry::Undo::CutBack, InstallFile::UserNames, false, 5});
    f.install.write(InstallFile::ChangeJournal, encodeJournal(appended));
    const CliRun first = f.run({"list"});
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.out, "ann\n");
    EXPECT_EQ(first.err, "doorwarden: " + recoveryText({Recovery::Undone}, f.install.dir()) + "\n");
    EXPECT_FALSE(f.install.exists(InstallFile::ChangeJournal));
    const CliRun second = f.run({"list"});
    EXPECT_EQ(second.out, "ann\n");
    EXPECT_EQ(second.err, "");
}

TEST(ChangeLockCliTest, TheWaitIsSaidInWholeSeconds) {
    EXPECT_EQ(changeInProgressText(std::chrono::seconds(10)),
              "The data files are being changed by another program, and the change did not end "
              "within 10 seconds.  Nothing was read.");
}

}  // namespace
}  // namespace dw
