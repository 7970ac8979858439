// The command line's readers never see half a change: list, check, backup and log show wait
// for a change being written, within a bound, and then give up with a message.

#include <gtest/gtest.h>

#ifndef _WIN32
#include <grp.h>
#include <pwd.h>
#include <unistd.h>
#endif

#include <chrono>
#include <filesystem>
#include <thread>

#include "cli/clifixture.h"
#include "support/childprocess.h"
#include "support/forwardingfilesystem.h"
#include "support/testsystem.h"
#include "userdb/changejournal.h"
#include "userdb/journaltext.h"
#include "userdb/recovery.h"

namespace dw {
namespace {

using test::CliFixture;
using test::CliRun;
using test::crlf;

// Takes the lock through a separate RealFileSystem, so the test holds it apart from the fixture's
// file layer; a zero wait means the call does not wait for it.
LockAttempt holdChangeLock(CliFixture& f) {
    RealFileSystem files;
    // The lock's path is given relative to the installation directory in backslash form and
    // resolved from there.
    return files.lockChanges(f.install.dir().resolve("\\data\\change.lck"), LockMode::Exclusive,
                             std::chrono::milliseconds(0));
}

// One user, a password line and a two-line admin log: enough for every reader to have something to
// show.
void writeStart(CliFixture& f) {
    f.install.write(InstallFile::UserNames, crlf({"ann"}));
    f.install.write(InstallFile::Passwords, crlf({"ANN\xB5"
                                                  "0"}));
    f.install.write(InstallFile::AdminLog, crlf({"a line", "another"}));
}

TEST(ChangeLockCliTest, ReadersGiveUpOnAChangeThatDoesNotEnd) {
    // The placeholder COPY is swapped below for a real, empty folder, so its staying empty proves
    // the backup copied nothing.
    const std::vector<std::vector<std::string>> readers = {
        {"list"}, {"check"}, {"log", "show", "admin"}, {"backup", "COPY"}};
    for (auto args : readers) {
        CliFixture f;
        writeStart(f);
        const auto copy = f.install.root() / "copy";
        std::filesystem::create_directory(copy);
        if (args.back() == "COPY") args.back() = copy.string();
        // A wait of 150 ms is said in the message as "within 1 second".
        f.changeLockWait = std::chrono::milliseconds(150);
        const auto lock = holdChangeLock(f);
        ASSERT_TRUE(lock.taken());
        const CliRun result = f.run(args);
        EXPECT_EQ(result.status, cli::kExitInUse) << args.front();
        EXPECT_EQ(result.out, "") << args.front();
        EXPECT_EQ(result.err,
                  "doorwarden: The data files are being changed by another program, "
                  "and the change did not end within 1 second.  Nothing was read.\n")
            << args.front();
        // The backup folder is still empty, so the reader gave up before writing anything.
        EXPECT_TRUE(std::filesystem::is_empty(copy)) << args.front();
    }
}

TEST(ChangeLockCliTest, AReaderWaitsForTheChangeToEnd) {
    CliFixture f;
    writeStart(f);
    // Far longer than the 200 ms before release, so only the release can end the wait.
    f.changeLockWait = std::chrono::seconds(20);
    auto lock = holdChangeLock(f);
    ASSERT_TRUE(lock.taken());
    const auto start = std::chrono::steady_clock::now();
    // The lock is captured by reference, and the thread is joined before lock leaves scope.
    std::thread change([&lock] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        lock.release();
    });
    const CliRun result = f.run({"list"});
    change.join();
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "ann\n");
    // At least 200 ms passed, which proves the list waited for the release instead of reading
    // early.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
}

// A change stopped half-way is undone by whichever command starts next, a reader included, and
// said once on standard error.
TEST(ChangeLockCliTest, AStoppedChangeIsUndoneByTheNextCommandAndSaidOnce) {
    CliFixture f;
    writeStart(f);
    f.install.write(InstallFile::UserNames, crlf({"ann", "carol"}));
    Journal appended;
    // Cutting usernams.ini back to 5 bytes leaves "ann" plus CRLF, dropping carol.
    appended.files.push_back({JournalEntry::Undo::CutBack, InstallFile::UserNames, false, 5});
    f.install.write(InstallFile::ChangeJournal, encodeJournal(appended));
    const CliRun first = f.run({"list"});
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.out, "ann\n");
    // The undo is reported on standard error with the program prefix, yet the listing itself still
    // succeeds.
    EXPECT_EQ(first.err, "doorwarden: " + recoveryText({Recovery::Undone}, f.install.dir()) + "\n");
    EXPECT_FALSE(f.install.exists(InstallFile::ChangeJournal));
    const CliRun second = f.run({"list"});
    EXPECT_EQ(second.out, "ann\n");
    // The journal is gone, so the second run says nothing.
    EXPECT_EQ(second.err, "");
}

TEST(ChangeLockCliTest, AChangeWaitsForTheLockAndIsRefusedWhenItStaysHeld) {
    CliFixture f;
    writeStart(f);
    f.changeLockWait = std::chrono::milliseconds(150);
    const auto lock = holdChangeLock(f);
    ASSERT_TRUE(lock.taken());
    // Snapshots taken before and after must match: a refused change leaves every file as it was.
    const auto before = f.snapshot();
    const CliRun result = f.run({"add", "carol"}, "pw\n");
    // A writer facing a held lock ends with the same in-use status as a reader, but names the lock
    // file with native separators.
    EXPECT_EQ(result.status, cli::kExitInUse);
    EXPECT_EQ(result.err, "doorwarden: The file " + f.install.dir().text() +
                              test::native("/data/change.lck") +
                              " could not be locked, as another program is reading or changing "
                              "the data files.  Nothing was changed.\n");
    EXPECT_EQ(f.snapshot(), before);
}

// The real files, with a change lock that the system refuses.
class RefusedLock final : public test::ForwardingFileSystem {
  public:
    RefusedLock(LockRefusal refusal, std::string reason)
        : refusal_(refusal), reason_(std::move(reason)) {}
    // Returns the same refusal for every call, whatever the path, mode or wait, without touching a
    // real lock.
    LockAttempt lockChanges(const Path&, LockMode, std::chrono::milliseconds) override {
        return LockAttempt(refusal_, reason_);
    }

  private:
    LockRefusal refusal_;
    std::string reason_;
};

// A change of ours, stopped after its append of carol to usernams.ini.
void leaveStoppedAppend(CliFixture& f) {
    f.install.write(InstallFile::UserNames, crlf({"ann", "carol"}));
    // The journal line cuts usernams.ini back to 5 bytes, which leaves only ann's line.
    f.install.write(InstallFile::ChangeJournal,
                    test::sealedJournalOf("cut\tfile\t\\data\\usernams.ini\t5\r\n"));
}

// Whoever may not lock the data reads it without the lock, unless a change is stopped or being
// written: that is left to someone who may, and nothing is read. Nobody changes it unlocked.
TEST(ChangeLockCliTest, WithoutTheLockOnlyAReaderNotPermittedToLockGoesOn) {
    struct Case {
        const char* name;
        LockRefusal refusal;
        bool stoppedChange;
        std::vector<std::string> args;
        int status;
        std::string out;
        std::string err;  // after "doorwarden: ", with {data} for the data directory
    };
    // This test leaves the fixture's wait unset, and the text names 10 seconds.
    const std::string busy =
        "The data files are being changed by another program, and the change did not end "
        "within 10 seconds.  Nothing was read.";
    const std::string mayNotLock =
        "The data files are being changed, or a change of them was stopped before it was "
        "complete: {data}change.jnl is there.  This user may not lock the data files to finish "
        "or undo the change (Permission denied); the next command run by someone who may change "
        "the data files will.  Nothing was read.";
    // Only a reader refused as NotPermitted with no stopped change goes on, reading unlocked; a
    // stopped change, a failed or busy lock, or any writer stops before reading or changing
    // anything.
    const Case cases[] = {
        {"a reader not permitted", LockRefusal::NotPermitted, false, {"list"}, 0, "ann\n", ""},
        {"a reader not permitted, a change stopped",
         LockRefusal::NotPermitted,
         true,
         {"list"},
         cli::kExitInUse,
         "",
         mayNotLock},
        {"a check not permitted, a change stopped",
         LockRefusal::NotPermitted,
         true,
         {"check"},
         cli::kExitInUse,
         "",
         mayNotLock},
        {"a log not permitted, a change stopped",
         LockRefusal::NotPermitted,
         true,
         {"log", "show", "admin"},
         cli::kExitInUse,
         "",
         mayNotLock},
        {"a reader, the lock failing",
         LockRefusal::Failed,
         false,
         {"list"},
         cli::kExitFileFailed,
         "",
         "The file {data}change.lck could not be locked (Input/output error)."},
        {"a reader, the lock failing, a change stopped",
         LockRefusal::Failed,
         true,
         {"list"},
         cli::kExitFileFailed,
         "",
         "A change of the data files was stopped before it was complete, and {data}change.lck "
         "could not be locked to finish or undo it (Input/output error).  Nothing was read."},
        {"a reader, the lock busy", LockRefusal::Busy, false, {"list"}, cli::kExitInUse, "", busy},
        {"a writer not permitted",
         LockRefusal::NotPermitted,
         false,
         {"delete", "ann"},
         cli::kExitFileFailed,
         "",
         "The file {data}change.lck could not be locked: this user may not change the data "
         "files (Permission denied).  Nothing was changed."},
        {"a writer, the lock failing",
         LockRefusal::Failed,
         false,
         {"add", "carol"},
         cli::kExitFileFailed,
         "",
         "The file {data}change.lck could not be locked (Input/output error).  Nothing was "
         "changed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CliFixture f;
        writeStart(f);
        if (c.stoppedChange) leaveStoppedAppend(f);
        // Each refusal gets the reason a system would give, and that reason appears inside the
        // expected message.
        RefusedLock files(c.refusal, c.refusal == LockRefusal::NotPermitted ? "Permission denied"
                                     : c.refusal == LockRefusal::Failed     ? "Input/output error"
                                                                            : "");
        // files lives until the end of the pass, so it outlives f.run.
        f.fileLayer = &files;
        const auto before = f.snapshot();
        // Read before the run, so the comparison afterwards shows that no case touched the
        // journal.
        const std::string journal = f.install.read(InstallFile::ChangeJournal);
        const CliRun result = f.run(c.args, "pw\n");
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.out, c.out);
        std::string err = c.err;
        // Only the first "{data}" is replaced; each message holds at most one, and 6 is that
        // marker's length.
        if (const auto at = err.find("{data}"); at != std::string::npos) {
            err.replace(at, 6, f.install.dir().text() + test::native("/data/"));
        }
        // An empty expected message means nothing at all on standard error; otherwise it carries
        // the prefix and a newline.
        EXPECT_EQ(result.err, err.empty() ? "" : "doorwarden: " + err + "\n");
        EXPECT_EQ(f.snapshot(), before);
        EXPECT_EQ(f.install.read(InstallFile::ChangeJournal), journal);
    }
}

#ifndef _WIN32
// Runs doorwarden as the account `nobody`, in a child process: "status\nout\0err".
std::optional<std::string> runAsNobody(CliFixture& f, const std::vector<std::string>& args) {
    const passwd* nobody = ::getpwnam("nobody");
    // No such account gives no result, so the caller can skip the test.
    if (nobody == nullptr) return std::nullopt;
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    return test::runInChild(
        [&] {
            // Groups first, then group id, then user id: once the user id is changed the process
            // may no longer change its groups.
            if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) {
                return std::string("could not become nobody");
            }
            const CliRun result = f.run(args);
            // Packs status, newline, standard output, a NUL, then standard error, so one string
            // comparison checks all three.
            return std::to_string(result.status) + "\n" + result.out + '\0' + result.err;
        },
        std::chrono::seconds(30));
}

// The system's own refusal: a user who may read and even write the data files, but not open
// the change lock, as when the lock file keeps its owner's mode. Such a user once took a lock
// that locked nothing, and undid a change that was still being written.
TEST(ChangeLockCliTest, AUserWhoMayNotLockTheDataNeverUndoesAChange) {
    if (::geteuid() != 0) GTEST_SKIP() << "runs a command as the account nobody, which needs root";
    if (::getpwnam("nobody") == nullptr) GTEST_SKIP() << "this system has no account nobody";
    CliFixture f;
    writeStart(f);
    namespace fs = std::filesystem;
    const fs::path root = f.install.root();
    // The root and data directories can be entered by everyone and each data file can be read and
    // written by everyone, but the lock file stays writable only by its owner.
    fs::permissions(root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    for (const char* directory : {"data", "logs"})
        fs::permissions(root / directory, fs::perms::all);
    for (const auto& entry : fs::directory_iterator(root / "data")) {
        fs::permissions(entry.path(), fs::perms::all & ~fs::perms::owner_exec &
                                          ~fs::perms::group_exec & ~fs::perms::others_exec);
    }
    f.install.write("data/change.lck", "");
    fs::permissions(root / "data/change.lck", fs::perms::owner_read | fs::perms::owner_write |
                                                  fs::perms::group_read | fs::perms::others_read);

    // With no change pending, nobody reads without the lock and lists ann with an empty standard
    // error.
    const auto reading = runAsNobody(f, {"list"});
    ASSERT_TRUE(reading.has_value());
    EXPECT_EQ(*reading, std::string("0\nann\n") + '\0');

    // root's change, being written: its journal is there and it holds the lock.
    leaveStoppedAppend(f);
    // The journal gets the data files' permissions, so nobody can read it and knows a change is
    // there.
    fs::permissions(root / "data/change.jnl", fs::perms::all & ~fs::perms::owner_exec &
                                                  ~fs::perms::group_exec & ~fs::perms::others_exec);
    // root holds the lock, so the change counts as still being written.
    const auto lock = holdChangeLock(f);
    ASSERT_TRUE(lock.taken());
    // Taking the lock gave its file the data's permissions again; it keeps a narrower mode of
    // its owner's here, as one made by an older program or by hand would.
    fs::permissions(root / "data/change.lck", fs::perms::owner_read | fs::perms::owner_write |
                                                  fs::perms::group_read | fs::perms::others_read);
    const auto before = f.snapshot();
    const std::string journal = f.install.read(InstallFile::ChangeJournal);
    const auto stopped = runAsNobody(f, {"list"});
    ASSERT_TRUE(stopped.has_value());
    // The first three characters are the status, its newline and the NUL, which shows standard
    // output was empty; this matches only while kExitInUse has one digit.
    EXPECT_EQ(stopped->substr(0, 3), std::to_string(cli::kExitInUse) + "\n" + '\0');
    EXPECT_NE(stopped->find("This user may not lock the data files to finish or undo the "
                            "change (Permission denied)"),
              std::string::npos)
        << *stopped;
    // Nothing was undone: the data files and the journal are exactly as root left them.
    EXPECT_EQ(f.snapshot(), before);
    EXPECT_EQ(f.install.read(InstallFile::ChangeJournal), journal);
}
#endif

TEST(ChangeLockCliTest, TheWaitIsSaidInWholeSeconds) {
    // Ten seconds are said as a whole number of seconds, in the same sentence the readers print.
    EXPECT_EQ(changeInProgressText(std::chrono::seconds(10)),
              "The data files are being changed by another program, and the change did not end "
              "within 10 seconds.  Nothing was read.");
}

}  // namespace
}  // namespace dw
