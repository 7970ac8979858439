// A journal in a data directory that others may write is input from anyone: recovery touches
// nothing but the installation's own files, never follows a link the change did not go through,
// acts on a whole journal of its own only, and sets every other one aside with nothing done.

#include <gtest/gtest.h>

#include <filesystem>

#include "support/forwardingfilesystem.h"
#include "support/testsystem.h"
#include "userdb/changejournal.h"
#include "userdb/deleteuser.h"
#include "userdb/hostilejournals.h"
#include "userdb/journaltext.h"
#include "userdb/recovery.h"
#include "userdb/userdbfixture.h"

namespace dw {
namespace {

using test::crlf;
using test::HostileScene;
using test::TempInstall;

struct Recovered {
    RecoveryResult result;
    std::string text;
};

Recovered recover(const TempInstall& install) {
    RealFileSystem files;
    test::FixedClock clock;
    EventLogs logs(files, install.dir(), clock);
    Recovered recovered{RecoverStoppedChange(files, install.dir(), logs), {}};
    recovered.text = recoveryText(recovered.result, install.dir());
    return recovered;
}

std::string shownInData(const TempInstall& install, const std::string& name) {
    return install.dir().text() + test::native("/data/" + name);
}

TEST(HostileJournalTest, EveryJournalButAWholeOneOfOursIsSetAsideWithNothingDone) {
    for (const test::HostileJournal& journal : test::hostileJournals()) {
        SCOPED_TRACE(journal.name);
        if (journal.needsLinks && test::kOnWindows) continue;
        TempInstall install;
        HostileScene scene(install);
        install.write(InstallFile::ChangeJournal, journal.bytes(scene));
        if (journal.prepare) journal.prepare(scene);
        const auto before = scene.entries();

        const Recovered recovered = recover(install);

        ASSERT_EQ(recovered.result.outcome, Recovery::SetAside) << recovered.text;
        EXPECT_EQ(recovered.result.problem, journal.problem);
        const std::string aside = recovered.result.setAsideAs.filename().string();
        EXPECT_TRUE(aside.starts_with("change.jnl.")) << aside;
        auto expected = before;
        expected.erase("data/change.jnl");
        expected["data/" + aside] = before.at("data/change.jnl");
        EXPECT_EQ(scene.entries(), expected);
        EXPECT_FALSE(std::filesystem::is_symlink(scene.sentinel()));
        EXPECT_EQ(scene.outside.read("sentinel.txt"), HostileScene::kSentinel);
        EXPECT_NE(recovered.text.find("The journal of a stopped change, " +
                                      shownInData(install, "change.jnl") + ", "),
                  std::string::npos)
            << recovered.text;
        EXPECT_NE(recovered.text.find("so nothing was done by it.  It has been set aside as " +
                                      shownInData(install, aside) + "."),
                  std::string::npos)
            << recovered.text;
        // And the program goes on as if there were none.
        EXPECT_EQ(recover(install).result.outcome, Recovery::NothingFound);
    }
}

TEST(HostileJournalTest, AFileThatBecameALinkIsNamedAsItIsOnTheDisk) {
    if (test::kOnWindows) GTEST_SKIP() << test::kNoLinksOnWindows;
    TempInstall install;
    HostileScene scene(install);
    install.write(InstallFile::ChangeJournal, test::appendToNames());
    scene.linkInData("usernams.ini", scene.sentinel());
    const Recovered recovered = recover(install);
    EXPECT_NE(recovered.text.find(" names " + shownInData(install, "usernams.ini") +
                                  ", which has become a symbolic link since the change began"),
              std::string::npos)
        << recovered.text;
}

// The log lines of a finished change are written only as lines this program writes: one line
// each, no control character, no longer than any message of the program.
TEST(HostileJournalTest, OnlyLogLinesOfThisProgramsKindAreWritten) {
    TempInstall install;
    HostileScene scene(install);
    const std::string longest(kMaxLogMessageLength, 'x');
    const std::vector<std::string> kept = {
        "   - User added - 'carol'",
        // Once an escape for a line break: now the text it is.
        "%0D%0A01-01-2000   00:00:00   - Forged",
        longest,
    };
    const std::vector<std::string> dropped = {
        "ESC\x1b[2J", "a\ttab", "DEL\x7f", "a lone LF\nthere", "a lone CR\rthere", longest + "x",
    };
    std::string lines = "logcut\tfile\t\\logs\\admin.txt\t" +
                        std::to_string(install.read(InstallFile::AdminLog).size()) + "\r\n";
    for (const auto* list : {&kept, &dropped}) {
        for (const std::string& message : *list) lines += "message\t" + message + "\r\n";
    }
    install.write(InstallFile::ChangeJournal, test::sealedJournalOf(lines, true));
    const std::string logBefore = install.read(InstallFile::AdminLog);

    const Recovered recovered = recover(install);

    EXPECT_EQ(recovered.result.outcome, Recovery::LogWritten) << recovered.text;
    EXPECT_EQ(recovered.result.droppedLines, dropped.size());
    std::string logAfter = logBefore;
    for (const std::string& message : kept) logAfter += test::loggedAt1405(message);
    EXPECT_EQ(install.read(InstallFile::AdminLog), logAfter);
    EXPECT_NE(recovered.text.find("  6 of its lines were left out, as they are no lines this "
                                  "program writes."),
              std::string::npos)
        << recovered.text;
    EXPECT_FALSE(install.exists(InstallFile::ChangeJournal));
}

// A link that was there when the change began is followed, as the change followed it, and the
// data directory itself may be a link (as the package makes it).
TEST(HostileJournalTest, LinksTheChangeWentThroughAreFollowedAsBefore) {
    if (test::kOnWindows) GTEST_SKIP() << test::kNoLinksOnWindows;
    TempInstall install;
    install.write("elsewhere/data/usernams.ini", crlf({"ann", "carol"}));
    install.write("elsewhere/data/kept/aprefs.ini", crlf({"carol"}));
    install.write("elsewhere/data/kept/aprefs.ini.undo", crlf({"ann"}));
    std::filesystem::remove(install.root() / "data");
    std::filesystem::create_directory_symlink("elsewhere/data", install.root() / "data");
    std::filesystem::create_symlink("kept/aprefs.ini", install.root() / "data/aprefs.ini");
    install.write(InstallFile::ChangeJournal,
                  test::sealedJournalOf("cut\tfile\t\\data\\usernams.ini\t5\r\n"
                                        "putback\tlink\t\\data\\aprefs.ini\tnone\r\n"));

    EXPECT_EQ(recover(install).result.outcome, Recovery::Undone);
    EXPECT_EQ(install.read("elsewhere/data/usernams.ini"), crlf({"ann"}));
    EXPECT_EQ(install.read("elsewhere/data/kept/aprefs.ini"), crlf({"ann"}));
    EXPECT_FALSE(install.exists("elsewhere/data/kept/aprefs.ini.undo"));
    EXPECT_TRUE(std::filesystem::is_symlink(install.root() / "data/aprefs.ini"));
    EXPECT_FALSE(install.exists(InstallFile::ChangeJournal));
}

// Plants a link at the journal's name once the journal stands, as someone who may write the data
// directory could while a change is being written.
class PlantsALinkAtTheJournal final : public test::ForwardingFileSystem {
  public:
    bool linkOrCopy(const Path& from, const Path& to) override {
        if (!target.empty()) {
            const Path journal = to.parent_path() / "change.jnl";
            std::filesystem::remove(journal);
            std::filesystem::create_symlink(target, journal);
            target.clear();
        }
        return ForwardingFileSystem::linkOrCopy(from, to);
    }
    Path target;
};

TEST(HostileJournalTest, TheJournalIsNeverWrittenThroughALinkPlantedAtItsName) {
    if (test::kOnWindows) GTEST_SKIP() << test::kNoLinksOnWindows;
    test::UserDbFixture<PlantsALinkAtTheJournal> f;
    HostileScene scene(f.install);
    f.files.target = scene.sentinel();
    const auto before = scene.entries();

    const Status status = DeleteUser(f.db, f.logs, "bob");

    EXPECT_FALSE(status.ok());
    EXPECT_EQ(status.file(), InstallFile::ChangeJournal);
    EXPECT_FALSE(status.leftPartlyChanged());
    EXPECT_EQ(scene.outside.read("sentinel.txt"), HostileScene::kSentinel);
    EXPECT_EQ(scene.entries(), before);
}

}  // namespace
}  // namespace dw
