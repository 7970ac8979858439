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
#include "userdb/journaltext.h"

namespace dw {
namespace {

using test::crlf;
using namespace std::string_literals;

// ---- the journal's own text ----

void expectSameEntry(const JournalEntry& got, const JournalEntry& want) {
    EXPECT_EQ(got.undo, want.undo);
    EXPECT_EQ(got.file, want.file);
    EXPECT_EQ(got.wasLink, want.wasLink);
    EXPECT_EQ(got.length, want.length);
    EXPECT_EQ(got.old, want.old);
}

TEST(ChangeJournalTest, EveryEntryAndMessageSurvivesItsEncoding) {
    using Undo = JournalEntry::Undo;
    using Old = JournalEntry::Old;
    Journal journal;
    journal.files = {
        {Undo::CutBack, InstallFile::UserNames, false, 1234, Old::None},
        {Undo::Remove, InstallFile::Disabled, true, 0, Old::None},
        {Undo::PutBack, InstallFile::Admins, false, 0, Old::Kept},
        {Undo::PutBack, InstallFile::CanChange, true, 0, Old::Made},
        {Undo::PutBack, InstallFile::AskForPassword, false, 0, Old::None},
        {Undo::PutBack, InstallFile::ErrorLog, false, 0, Old::None},
    };
    journal.log = JournalEntry{Undo::CutBack, InstallFile::AdminLog, true, 99, Old::None};
    journal.messages = {"   - User added - 'a\tb%c'", "", "done", "sealed\t0"};

    for (const bool done : {false, true}) {
        journal.done = done;
        const std::string text = encodeJournal(journal);
        const auto decoded = decodeJournal(text);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->done, done);
        ASSERT_EQ(decoded->files.size(), journal.files.size());
        for (std::size_t i = 0; i < journal.files.size(); ++i) {
            SCOPED_TRACE(i);
            expectSameEntry(decoded->files[i], journal.files[i]);
        }
        ASSERT_TRUE(decoded->log.has_value());
        expectSameEntry(*decoded->log, *journal.log);
        EXPECT_EQ(decoded->messages, journal.messages);
    }
}

// The journal lies in a directory others may write: only the exact text of a whole journal
// naming the installation's own files is one.
TEST(ChangeJournalTest, OnlyTheWholeTextOfAJournalOfOursIsOne) {
    Journal journal;
    journal.files.push_back({JournalEntry::Undo::CutBack, InstallFile::Passwords, false, 7});
    journal.messages = {"   - User added - 'ann'"};
    const std::string whole = encodeJournal(journal);
    ASSERT_TRUE(decodeJournal(whole).has_value());
    // Cut short anywhere, a journal is none: not even one that ends in a whole line. Only the
    // done line, appended last, may be cut short; the change is then not done.
    journal.done = true;
    const std::string withDone = encodeJournal(journal);
    for (std::size_t length = 0; length < withDone.size(); ++length) {
        const auto decoded = decodeJournal(withDone.substr(0, length));
        EXPECT_EQ(decoded.has_value(), length >= whole.size()) << length;
        if (decoded) {
            EXPECT_FALSE(decoded->done) << length;
        }
    }
    std::string flipped = whole;
    flipped[flipped.find("7")] = '8';  // damaged, and the seal no longer fits
    EXPECT_FALSE(decodeJournal(flipped).has_value());

    const std::string notJournals[] = {
        std::string(4096, '\0'),
        "\x89PNG\r\n\x1a\n",
        test::sealedJournal("doorwarden change journal 1\r\n"),  // a journal of another form
        test::sealedJournal(""),
        test::sealedJournalOf("cut\tfile\t/etc/passwd\t0\r\n"),
        test::sealedJournalOf("remove\tfile\t../../outside/file\r\n"),
        test::sealedJournalOf("cut\tfile\t..\\..\\outside\\file\t0\r\n"),
        test::sealedJournalOf("putback\t/etc/passwd\tdata/evil\t\t\r\n"),
        test::sealedJournalOf("putback\tfile\t\\data\\aprefs.ini\tnone\tdata/evil\r\n"),
        test::sealedJournalOf("remove\tfile\t\\dir.ini\r\n"),  // of the installation, no change's
        test::sealedJournalOf("remove\tfile\t\\data\\change.jnl\r\n"),
        test::sealedJournalOf("remove\tfile\t\\secure.exe\r\n"),
        test::sealedJournalOf("remove\tfile\t\\DATA\\USERNAMS.INI\r\n"),
        test::sealedJournalOf("remove\tfile\t\\data\\usernams.ini\0.tmp\r\n"s),
        test::sealedJournalOf("remove\tlinked\t\\data\\usernams.ini\r\n"),
        test::sealedJournalOf("cut\tfile\t\\data\\usernams.ini\t007\r\n"),
        test::sealedJournalOf("cut\tfile\t\\data\\usernams.ini\t-1\r\n"),
        test::sealedJournalOf("putback\tfile\t\\data\\aprefs.ini\tsome\r\n"),
        test::sealedJournalOf(
            "remove\tfile\t\\data\\cpass.ini\r\nremove\tfile\t\\data\\cpass.ini\r\n"),
        test::sealedJournalOf("logcut\tfile\t\\data\\usernams.ini\t0\r\n"),  // the log is admin.txt
        test::sealedJournalOf("logputback\tfile\t\\logs\\admin.txt\tnone\r\n"),
        test::sealedJournalOf("message\tbefore the files\r\nremove\tfile\t\\data\\cpass.ini\r\n"),
        test::sealedJournalOf("", true) + "done\r\n",
        test::sealedJournalOf("", true) + "remove\tfile\t\\data\\cpass.ini\r\n",
        test::sealedJournalOf("") + "don't\r\n",  // nothing but the done line follows the seal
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
