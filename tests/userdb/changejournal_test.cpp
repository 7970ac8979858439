// The rollback journal: what it records survives its own encoding, a disk that fills up at any
// moment of any change leaves every file as it was (X.old included), links stay links, and the
// next program to start finishes or undoes a change that was stopped.

#include "userdb/changejournal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "logs/messages.h"
#include "prefs/prefsettings.h"
#include "support/faultyfilesystem.h"
#include "support/forwardingfilesystem.h"
#include "userdb/adduser.h"
#include "userdb/addusers.h"
#include "userdb/backup.h"
#include "userdb/deleteuser.h"
#include "userdb/edituser.h"
#include "userdb/recovery.h"
#include "userdb/userchange.h"
#include "userdb/userdbfixture.h"
#include "userdb/userrights.h"

namespace dw {
namespace {

using test::crlf;
using test::FaultyFileSystem;
using test::UserDbFixture;
using Fixture = UserDbFixture<FaultyFileSystem>;

// ---- the journal's own text ----

TEST(ChangeJournalTest, EveryEntryAndMessageSurvivesItsEncoding) {
    Journal journal;
    journal.files.push_back(
        {JournalEntry::Undo::CutBack, "/i/data/usernams.ini", 1234, {}, {}, {}});
    journal.files.push_back(
        {JournalEntry::Undo::Remove, "/elsewhere/dis%able\t.ini", 0, {}, {}, {}});
    journal.files.push_back({JournalEntry::Undo::PutBack, "/i/data/aprefs.ini", 0,
                             "/i/data/aprefs.ini.undo", "/i/data/aprefs.old",
                             "/i/data/aprefs.old.undo"});
    journal.files.push_back(
        {JournalEntry::Undo::PutBack, "/i/data/prog.ini", 0, "/i/data/prog.ini.undo", {}, {}});
    journal.log = JournalEntry{JournalEntry::Undo::CutBack, "/i/logs/admin.txt", 99, {}, {}, {}};
    journal.messages = {"   - User added - 'a\tb%c'", "line\r\nbreak", ""};

    const std::string text = encodeJournal(journal);
    for (const bool done : {false, true}) {
        const auto decoded = decodeJournal(done ? text + std::string(kJournalDoneLine) : text);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->done, done);
        ASSERT_EQ(decoded->files.size(), journal.files.size());
        for (std::size_t i = 0; i < journal.files.size(); ++i) {
            const JournalEntry& want = journal.files[i];
            const JournalEntry& got = decoded->files[i];
            EXPECT_EQ(got.undo, want.undo) << i;
            EXPECT_EQ(got.target, want.target) << i;
            EXPECT_EQ(got.length, want.length) << i;
            EXPECT_EQ(got.kept, want.kept) << i;
            EXPECT_EQ(got.previous, want.previous) << i;
            EXPECT_EQ(got.keptPrevious, want.keptPrevious) << i;
        }
        ASSERT_TRUE(decoded->log.has_value());
        EXPECT_EQ(decoded->log->length, 99u);
        EXPECT_EQ(decoded->messages, journal.messages);
    }
}

TEST(ChangeJournalTest, ADoneLineCutShortIsNotTakenAndAnythingElseIsNoJournal) {
    Journal journal;
    journal.files.push_back({JournalEntry::Undo::Remove, "/i/data/cpass.ini", 0, {}, {}, {}});
    const std::string text = encodeJournal(journal);
    const auto cutShort = decodeJournal(text + "do");
    ASSERT_TRUE(cutShort.has_value());
    EXPECT_FALSE(cutShort->done);

    const std::string notJournals[] = {
        "",
        "something else\r\n",
        text + "cut\tx\t/i/data/usernams.ini\r\n",  // no number
        text + "putback\t/i/a\r\n",                 // fields missing
        text + "remove\t\r\n",                      // no file
        text + "message\t%4\r\n",                   // an escape cut short
        text + "done\r\nremove\t/i/b\r\n",          // nothing follows the last line
        text + "logputback\t/a\t/b\t\t\r\n",        // the log is only ever appended to
    };
    for (const std::string& bytes : notJournals) {
        EXPECT_FALSE(decodeJournal(bytes).has_value()) << bytes;
    }
}

// ---- the changes, on a disk that fills up ----

struct ChangeCase {
    const char* name;
    std::function<Status(Fixture&)> run;
    // The preferences' Save says nothing of a log line it could not write.
    bool saysWhenUnlogged = true;
};

Status statusOf(const AddResult& result) {
    return result.status;
}

const Rights kEveryFlagChanges{true, false, false, true, false};

const ChangeCase kChanges[] = {
    {"add, Next",
     [](Fixture& f) {
         return statusOf(
             AddUser(f.db, f.logs, {"Carol", "abc", kEveryFlagChanges}, Placement::Last));
     }},
    {"add, Done",
     [](Fixture& f) {
         return statusOf(
             AddUser(f.db, f.logs, {"Carol", "abc", kEveryFlagChanges}, Placement::First));
     }},
    {"delete", [](Fixture& f) { return DeleteUser(f.db, f.logs, "bob", RepairEntry::Remove); }},
    {"rename", [](Fixture& f) { return RenameUser(f.db, f.logs, "bob", "Carol").status; }},
    {"rights",
     [](Fixture& f) {
         return ApplyRights(f.db, f.logs, "bob", kEveryFlagChanges, RightsLog::EachRight);
     }},
    {"password", [](Fixture& f) { return ChangePassword(f.db, f.logs, "bob", "xyz"); }},
    {"import",
     [](Fixture& f) {
         return AddUsers(f.db, f.logs, {{"Carol", "a", kEveryFlagChanges}, {"dan", "", Rights{}}})
             .status;
     }},
    {"preferences Save",
     [](Fixture& f) {
         Preferences prefs(f.files, f.install.dir());
         std::string confirmOnDelete;
         return SavePreferences(prefs, f.logs, {"Hello", true, false, true}, confirmOnDelete);
     },
     false},
    {"restore",
     [](Fixture& f) {
         return RestoreFiles(f.files, f.install.dir(), {f.install.root() / "disk", "disk"}).status;
     }},
};

// Every file of data\ and logs\ with its bytes, the X.old generations included; the change
// lock's file stays, as a lock file does.
std::map<std::string, std::string> everyFile(const Fixture& f) {
    std::map<std::string, std::string> files;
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

void writeStart(const Fixture& f) {
    f.install.write(InstallFile::UserNames, crlf({"Bob", "Bobby"}));
    f.install.write(InstallFile::Passwords, crlf({"BOB\xB5"
                                                  "5880",
                                                  "BOBBY\xB5"
                                                  "100"}));
    f.install.write(InstallFile::Admins, crlf({"bobby", "BOB"}));
    f.install.write(InstallFile::Disabled, crlf({"bobby"}));
    f.install.write(InstallFile::MustChange, crlf({"BOB"}));
    // cpass.ini and repair.ini are missing: a change creates them or leaves them missing.
    // The generation before the last, which a failed change must keep.
    for (const char* old : {"usernams.old", "pfile.old", "aprefs.old", "disable.old"}) {
        f.install.write(std::string("data/") + old, crlf({"an older generation"}));
    }
    f.install.write(InstallFile::AdminLog, test::loggedAt1405("   - Administration opened."));
    f.install.write(InstallFile::AskForPassword, " 0 \r\n");
    f.install.write(InstallFile::LockerEnabled, " 1 \r\n");
    f.install.write(InstallFile::Welcome, "Welcome\r\n");
    // delete.ini is missing: a save or a restore creates it.
    for (InstallFile file : kBackupSet) {
        f.install.write("disk/" + std::string(diskFileName(file)), "from the disk\r\n");
    }
}

TEST(ChangeJournalTest, ADiskThatFillsUpAtAnyStepLeavesEveryFileByteForByte) {
    const test::ScratchOnMemoryDisk fast;
    for (const ChangeCase& change : kChanges) {
        SCOPED_TRACE(change.name);
        std::map<std::string, std::string> after;
        {
            Fixture f;
            writeStart(f);
            ASSERT_TRUE(change.run(f).ok());
            after = everyFile(f);
        }
        bool completed = false;
        int failures = 0;
        for (long k = 1; k < 400 && !completed; ++k) {
            SCOPED_TRACE("full from operation " + std::to_string(k));
            Fixture f;
            writeStart(f);
            const auto before = everyFile(f);
            f.files.fillDiskAt(k);
            const Status status = change.run(f);
            completed = !f.files.faultInjected();
            if (status.ok()) {
                // Only the log line found the disk full: the change stands and says so.
                auto files = everyFile(f);
                const bool logged = files.at("logs/admin.txt") == after.at("logs/admin.txt");
                EXPECT_EQ(logged, completed);
                if (change.saysWhenUnlogged) {
                    EXPECT_EQ(status.logWritten(), logged);
                }
                files["logs/admin.txt"] = after.at("logs/admin.txt");
                EXPECT_EQ(files, after);
                continue;
            }
            ++failures;
            EXPECT_FALSE(status.leftPartlyChanged());
            EXPECT_EQ(everyFile(f), before);  // no temporary, kept copy or journal either
        }
        EXPECT_TRUE(completed);
        EXPECT_GE(failures, 3);
    }
}

// ---- links ----

// Fails the rewrite of one chosen file, after the files before it were written.
class FailsOneRewrite final : public test::ForwardingFileSystem {
  public:
    explicit FailsOneRewrite(std::string temporary) : temporary_(std::move(temporary)) {}
    std::unique_ptr<OutputFile> openWrite(const Path& file, WriteMode mode) override {
        if (file.filename() == temporary_) return nullptr;
        return ForwardingFileSystem::openWrite(file, mode);
    }

  private:
    std::string temporary_;
};

TEST(ChangeJournalTest, AnUndoneChangeKeepsEveryLinkAndRemovesOnlyWhatItMadeBehindOne) {
    test::TempInstall install;
    FailsOneRewrite files("mcpass.tmp");
    test::FixedClock clock;
    UserDatabase db(files, install.dir());
    EventLogs logs(files, install.dir(), clock);
    install.write(InstallFile::UserNames, crlf({"ann"}));
    install.write(InstallFile::Passwords, crlf({"ANN\xB5"
                                                "0"}));
    install.write("elsewhere/aprefs.ini", crlf({"ann"}));
    install.write("elsewhere/aprefs.old", crlf({"older"}));
    const auto data = install.root() / "data";
    std::filesystem::create_symlink("../elsewhere/aprefs.ini", data / "aprefs.ini");
    // disable.ini leads nowhere yet: the change would create the file it leads to.
    std::filesystem::create_symlink("../elsewhere/disable.ini", data / "disable.ini");

    const AddResult result =
        AddUser(db, logs, {"bob", "pw", Rights{true, false, false, true, false}}, Placement::Last);
    ASSERT_EQ(result.outcome, AddOutcome::Failed);
    EXPECT_EQ(result.status.file(), InstallFile::MustChange);
    EXPECT_FALSE(result.status.leftPartlyChanged());

    EXPECT_TRUE(std::filesystem::is_symlink(data / "aprefs.ini"));
    EXPECT_TRUE(std::filesystem::is_symlink(data / "disable.ini"));
    EXPECT_EQ(install.read("elsewhere/aprefs.ini"), crlf({"ann"}));
    EXPECT_EQ(install.read("elsewhere/aprefs.old"), crlf({"older"}));
    EXPECT_FALSE(install.exists("elsewhere/disable.ini"));
    EXPECT_EQ(install.read(InstallFile::UserNames), crlf({"ann"}));
    const std::set<std::string> left = [&] {
        std::set<std::string> names;
        for (const auto& entry :
             std::filesystem::directory_iterator(install.root() / "elsewhere")) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }();
    EXPECT_EQ(left, (std::set<std::string>{"aprefs.ini", "aprefs.old"}));
}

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
    const std::string text = f.install.read(InstallFile::ChangeJournal);
    if (everyStepDone) f.install.write(InstallFile::ChangeJournal, text + "done\r\n");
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
    EXPECT_EQ(RecoverStoppedChange(f.files, f.install.dir(), f.logs), Recovery::Undone);
    EXPECT_EQ(everyFile(f), before);
    // Nothing is left to do the next time.
    EXPECT_EQ(RecoverStoppedChange(f.files, f.install.dir(), f.logs), Recovery::NothingFound);
}

TEST(RecoveryTest, AChangeStoppedAfterEveryStepGetsItsLogLines) {
    Fixture f;
    leaveStoppedChange(f, true);
    // A kill during the log append may have left part of a line.
    f.install.write(InstallFile::AdminLog,
                    f.install.read(InstallFile::AdminLog) + "12-07-1999   14:0");
    EXPECT_EQ(RecoverStoppedChange(f.files, f.install.dir(), f.logs), Recovery::LogWritten);
    EXPECT_EQ(f.install.read(InstallFile::UserNames), crlf({"Bob", "Bobby", "Carol"}));
    EXPECT_EQ(f.install.read(InstallFile::Admins), crlf({"bobby", "BOB", "Carol"}));
    EXPECT_EQ(f.install.read(InstallFile::CanChange), crlf({"Carol"}));
    EXPECT_EQ(f.install.read(InstallFile::AdminLog),
              test::loggedAt1405("   - Administration opened.") +
                  test::loggedAt1405(logmsg::userAdded("Carol")));
    EXPECT_FALSE(f.install.exists(InstallFile::ChangeJournal));
    EXPECT_FALSE(f.install.exists("data/aprefs.ini.undo"));
}

TEST(RecoveryTest, AJournalThatCannotBeReadStopsEveryChangeAndSaysSo) {
    Fixture f;
    writeStart(f);
    f.install.write(InstallFile::ChangeJournal, "not a journal\r\n");
    const auto before = everyFile(f);
    EXPECT_EQ(RecoverStoppedChange(f.files, f.install.dir(), f.logs), Recovery::Failed);
    const Status status = DeleteUser(f.db, f.logs, "bob");
    EXPECT_EQ(status.file(), InstallFile::ChangeJournal);
    EXPECT_EQ(status.operation(), FileOperation::Write);
    EXPECT_EQ(everyFile(f), before);
    EXPECT_NE(recoveryText(Recovery::Failed, f.install.dir())
                  .find(f.install.dir().display("\\DATA\\CHANGE.JNL")),
              std::string::npos);
}

}  // namespace
}  // namespace dw
