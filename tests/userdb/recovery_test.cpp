// Recovery at start: the next program to start undoes a change that was stopped half-way, or
// writes the log lines of one stopped after every step, and a journal it cannot read stops
// every change.

#include "userdb/recovery.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "logs/messages.h"
#include "support/forwardingfilesystem.h"
#include "support/testsystem.h"
#include "userdb/changefixture.h"
#include "userdb/deleteuser.h"
#include "userdb/userchange.h"

namespace dw {
namespace {

using test::crlf;
using test::everyFile;
using Fixture = test::ChangeFixture;
using test::writeStart;

// ---- recovery at start ----

// A change stopped after its journal and some of its steps, as a kill leaves it.
void leaveStoppedChange(Fixture& f, bool everyStepDone) {
    writeStart(f);
    // The whole change runs; then the files are set back by hand to a moment during it.
    UserChange change(f.db);
    ASSERT_TRUE(change.prepare(UserFile::Names, Presence::MustExist, Writing::Append).ok());
    ASSERT_TRUE(change.prepare(UserFile::Admins, Presence::MayBeMissing).ok());
    ASSERT_TRUE(change.prepare(UserFile::CanChange, Presence::MayBeMissing).ok());
    change.logWhenMade({logmsg::userAdded("Carol")});
    ASSERT_TRUE(
        change.step(UserFile::Names, [&] { return f.db.appendLine(UserFile::Names, "Carol"); })
            .ok());
    ASSERT_TRUE(
        change.step(UserFile::Admins, [&] { return f.db.addName(UserFile::Admins, "Carol"); })
            .ok());
    ASSERT_TRUE(
        change.step(UserFile::CanChange, [&] { return f.db.addName(UserFile::CanChange, "Carol"); })
            .ok());
    if (everyStepDone) {
        std::optional<Journal> journal = decodeJournal(f.install.read(InstallFile::ChangeJournal));
        ASSERT_TRUE(journal.has_value());
        journal->done = true;
        f.install.write(InstallFile::ChangeJournal, encodeJournal(*journal));
    }
    // Copies of what a kill leaves: the journal and the kept copies stay as they are.
    const std::string keptAprefs = f.install.read("data/aprefs.ini.undo");
    const std::string keptAprefsOld = f.install.read("data/aprefs.old.undo");
    const std::map<std::string, std::string> leftByKill = everyFile(f);
    (void)change.finish(f.logs);
    for (const auto& [name, bytes] : leftByKill) f.install.write(name, bytes);
    ASSERT_EQ(keptAprefs, crlf({"bobby", "BOB"}));
    ASSERT_EQ(keptAprefsOld, crlf({"an older generation"}));
}

TEST(RecoveryTest, AStoppedChangeIsUndoneInEveryFile) {
    Fixture f;
    writeStart(f);
    const auto before = everyFile(f);
    leaveStoppedChange(f, false);
    ASSERT_TRUE(f.install.exists(InstallFile::ChangeJournal));
    EXPECT_EQ(RecoverStoppedChange(f.files, f.install.dir(), f.logs).outcome, Recovery::Undone);
    EXPECT_EQ(everyFile(f), before);
    // Nothing is left to do the next time.
    EXPECT_EQ(RecoverStoppedChange(f.files, f.install.dir(), f.logs).outcome,
              Recovery::NothingFound);
}

TEST(RecoveryTest, AChangeStoppedAfterEveryStepGetsItsLogLines) {
    Fixture f;
    leaveStoppedChange(f, true);
    // A kill during the log append may have left part of a line.
    f.install.write(InstallFile::AdminLog,
                    f.install.read(InstallFile::AdminLog) + "12-07-1999   14:0");
    EXPECT_EQ(RecoverStoppedChange(f.files, f.install.dir(), f.logs).outcome, Recovery::LogWritten);
    EXPECT_EQ(f.install.read(InstallFile::UserNames), crlf({"Bob", "Bobby", "Carol"}));
    EXPECT_EQ(f.install.read(InstallFile::Admins), crlf({"bobby", "BOB", "Carol"}));
    EXPECT_EQ(f.install.read(InstallFile::CanChange), crlf({"Carol"}));
    EXPECT_EQ(f.install.read(InstallFile::AdminLog),
              test::loggedAt1405("   - Administration opened.") +
                  test::loggedAt1405(logmsg::userAdded("Carol")));
    EXPECT_FALSE(f.install.exists(InstallFile::ChangeJournal));
    EXPECT_FALSE(f.install.exists("data/aprefs.ini.undo"));
}

// Only a whole journal is acted on: anything else is set aside, and the changes go on.
TEST(RecoveryTest, AJournalThatIsNoneOfOursIsSetAsideAndChangesGoOn) {
    Fixture f;
    writeStart(f);
    f.install.write(InstallFile::ChangeJournal, "not a journal\r\n");
    const auto before = everyFile(f);
    const RecoveryResult recovery = RecoverStoppedChange(f.files, f.install.dir(), f.logs);
    EXPECT_EQ(recovery.outcome, Recovery::SetAside);
    EXPECT_EQ(f.install.read("data/" + recovery.setAsideAs.filename().string()),
              "not a journal\r\n");
    auto expected = before;
    expected.erase("data/change.jnl");
    expected["data/" + recovery.setAsideAs.filename().string()] = "not a journal\r\n";
    EXPECT_EQ(everyFile(f), expected);
    EXPECT_TRUE(DeleteUser(f.db, f.logs, "bob").ok());
}

// A change that cannot be undone in every file is said so, and its journal, named as it is on
// the disk, stays for the next start.
TEST(RecoveryTest, AChangeThatCannotBeUndoneSaysWhereItsJournalIs) {
    Fixture f;
    leaveStoppedChange(f, false);
    // The kept copies cannot be renamed back.
    class NoRenames final : public test::ForwardingFileSystem {
      public:
        bool rename(const Path&, const Path&) override { return false; }
    } files;
    EventLogs logs(files, f.install.dir(), f.clock);
    EXPECT_EQ(RecoverStoppedChange(files, f.install.dir(), logs).outcome, Recovery::Failed);
    EXPECT_TRUE(f.install.exists(InstallFile::ChangeJournal));
    const std::string text = recoveryText({Recovery::Failed}, f.install.dir());
    EXPECT_NE(text.find(f.install.dir().text() + test::native("/data/change.jnl says")),
              std::string::npos)
        << text;
}

}  // namespace
}  // namespace dw
