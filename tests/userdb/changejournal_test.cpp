// The rollback journal: what it records survives its own encoding, and an undone change keeps
// every link and removes only what it made behind one.

#include "userdb/changejournal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "logs/messages.h"
#include "support/forwardingfilesystem.h"
#include "support/testsystem.h"
#include "userdb/adduser.h"
#include "userdb/changefixture.h"

namespace dw {
namespace {

using test::crlf;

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
    if (test::kOnWindows) GTEST_SKIP() << test::kNoLinksOnWindows;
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

}  // namespace
}  // namespace dw
