/*
 * Tests how preferences are loaded, checked and saved over a fresh TempInstall per case.
 * LoadPreferences reads the welcome line and three flag files into PrefSettings, and it rewrites
 * boot.ini (LockerEnabled) when that file is missing or unreadable. settingsRefusal vets the
 * welcome message. SavePreferences writes the four files, appends two admin log lines and updates
 * confirmOnDelete. If any file fails, it puts all four back. PrefsFixture lets each test choose
 * the file-system layer that sits under Preferences and EventLogs.
 */
#include "core/prefsettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "logs/messages.h"
#include "support/faultyfilesystem.h"
#include "support/forwardingfilesystem.h"
#include "userdb/userdbfixture.h"

namespace dw {
namespace {

using test::FaultyFileSystem;
using test::loggedAt1405;
using test::TempInstall;

// Members are built in declaration order, so install and files must come before prefs and logs,
// which are constructed from them.
template <typename Files>
struct PrefsFixture {
    TempInstall install;
    Files files;
    test::FixedClock clock;
    Preferences prefs{files, install.dir()};
    EventLogs logs{files, install.dir(), clock};
};

// The readers of the three flags, each given the same bytes.
TEST(LoadPreferencesTest, ReadsEachFlagFileItsOwnWay) {
    // In each case the same bytes are written to all three flag files, so the three readers can be
    // compared row by row.
    struct Case {
        std::string bytes;
        bool prog;    // numeric value exactly 1
        bool boot;    // the text "1"
        bool remove;  // the number 1
    };
    // The rows show how the readers differ: "1abc" sets only prog, while "\"1\"" and "1.0" set all
    // three. A line break before the 1 clears all three, because only the first line is read.
    const std::vector<Case> cases = {
        {" 1 \r\n", true, true, true},      {"1\r\n", true, true, true},
        {"1.0\r\n", true, true, true},      {"  1  , 0\r\n", true, true, true},
        {"\"1\"\r\n", true, true, true},    {"1abc\r\n", true, false, false},
        {"1.5\r\n", false, false, false},   {"2\r\n", false, false, false},
        {" 0 \r\n", false, false, false},   {"yes\r\n", false, false, false},
        {"\r\n1\r\n", false, false, false}, {"-1\r\n", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        // A new fixture for each case keeps files written by an earlier case from leaking into the
        // next one.
        PrefsFixture<RealFileSystem> f;
        for (InstallFile file : {InstallFile::AskForPassword, InstallFile::LockerEnabled,
                                 InstallFile::ConfirmDelete}) {
            f.install.write(file, c.bytes);
        }
        const LoadedPrefs loaded = LoadPreferences(f.prefs);
        EXPECT_TRUE(loaded.status.ok());
        EXPECT_EQ(loaded.settings.askForPassword, c.prog);
        EXPECT_EQ(loaded.settings.lockerEnabled, c.boot);
        EXPECT_EQ(loaded.settings.confirmDelete, c.remove);
        // A boot.ini that reads, whatever it says, is left as it is.
        EXPECT_EQ(f.install.read(InstallFile::LockerEnabled), c.bytes);
    }
}

TEST(LoadPreferencesTest, MissingOrEmptyFilesReadAsOffAndOnlyBootIniIsRepaired) {
    // The test runs twice, once with the files absent and once with them at zero bytes, and both
    // runs must load the default settings.
    for (const bool emptyFiles : {false, true}) {
        SCOPED_TRACE(emptyFiles ? "empty files" : "missing files");
        PrefsFixture<RealFileSystem> f;
        if (emptyFiles) {
            for (InstallFile file : {InstallFile::AskForPassword, InstallFile::LockerEnabled,
                                     InstallFile::Welcome, InstallFile::ConfirmDelete}) {
                f.install.write(file, "");
            }
        }
        const LoadedPrefs loaded = LoadPreferences(f.prefs);
        EXPECT_TRUE(loaded.status.ok());
        EXPECT_EQ(loaded.settings, PrefSettings{});
        // In both runs boot.ini alone is rewritten, as "0\r\n". The other files exist afterwards
        // only if the test itself wrote them, and the repair adds no admin log line.
        EXPECT_EQ(f.install.read(InstallFile::LockerEnabled), "0\r\n");
        EXPECT_EQ(f.install.exists(InstallFile::AskForPassword), emptyFiles);
        EXPECT_EQ(f.install.exists(InstallFile::Welcome), emptyFiles);
        EXPECT_EQ(f.install.exists(InstallFile::ConfirmDelete), emptyFiles);
        EXPECT_FALSE(f.install.exists(InstallFile::AdminLog));
    }
}

TEST(LoadPreferencesTest, TheWelcomeMessageIsTheWholeFirstLine) {
    PrefsFixture<RealFileSystem> f;
    // Everything before the first CRLF is kept as it is, including the outer spaces, the quotes
    // and a byte above 0x7F.
    f.install.write(InstallFile::Welcome, " Hello, \"world\" \xE9 \r\nsecond line\r\n");
    EXPECT_EQ(LoadPreferences(f.prefs).settings.welcomeMessage, " Hello, \"world\" \xE9 ");
}

// A boot.ini that cannot be replaced (a directory stands in its place) is reported once.
TEST(LoadPreferencesTest, ABootIniThatCannotBeReplacedIsReportedWithoutRetrying) {
    PrefsFixture<RealFileSystem> f;
    // A directory at boot.ini's path makes the repair write fail. Because the path exists, the
    // failure is reported as Write rather than Create.
    std::filesystem::create_directory(f.install.root() / "data" / "boot.ini");
    f.install.write(InstallFile::AskForPassword, " 1 \r\n");
    f.install.write(InstallFile::Welcome, "hi\r\n");
    f.install.write(InstallFile::ConfirmDelete, " 1 \r\n");
    const LoadedPrefs loaded = LoadPreferences(f.prefs);
    ASSERT_FALSE(loaded.status.ok());
    EXPECT_EQ(loaded.status.file(), InstallFile::LockerEnabled);
    EXPECT_EQ(loaded.status.operation(), FileOperation::Write);  // it is there: not created
    EXPECT_FALSE(loaded.settings.lockerEnabled);
    // The other values are read all the same.
    EXPECT_EQ(loaded.settings, (PrefSettings{"hi", false, true, true}));
}

// A file system on which boot.ini can be written but never read back.
class UnreadableBootIni final : public test::ForwardingFileSystem {
  public:
    // Every open of boot.ini for reading fails and is counted, and all other files go to the
    // underlying layer.
    std::unique_ptr<std::istream> openRead(const Path& file) override {
        if (file.filename() == "boot.ini") {
            ++bootReads;
            return nullptr;
        }
        return ForwardingFileSystem::openRead(file);
    }
    int bootReads = 0;
};

// The first read of boot.ini fails, the file is repaired as "0\r\n", and the second read fails
// too. A count of 2 shows that no third attempt follows, and the error is reported as Read.
TEST(LoadPreferencesTest, ABootIniStillUnreadableAfterItsRepairIsReadOnceMoreOnly) {
    PrefsFixture<UnreadableBootIni> f;
    const LoadedPrefs loaded = LoadPreferences(f.prefs);
    ASSERT_FALSE(loaded.status.ok());
    EXPECT_EQ(loaded.status.file(), InstallFile::LockerEnabled);
    EXPECT_EQ(loaded.status.operation(), FileOperation::Read);
    EXPECT_FALSE(loaded.settings.lockerEnabled);
    EXPECT_EQ(f.files.bootReads, 2);
    EXPECT_EQ(f.install.read(InstallFile::LockerEnabled), "0\r\n");
}

// The limit is 80 characters: 80 bytes of 0xE9 pass and 81 'x' are refused. Carriage return, line
// feed, ESC and tab are all refused, while an empty message is accepted.
TEST(CheckWelcomeMessageTest, LimitsLengthAndRefusesControlCharacters) {
    const std::pair<std::string, std::optional<FieldRefusal>> cases[] = {
        {"", std::nullopt},
        {std::string(80, '\xE9'), std::nullopt},
        {std::string(81, 'x'), FieldRefusal::TooLong},
        {"Hello,\r world", FieldRefusal::ControlCharacter},
        {"Hello\n", FieldRefusal::ControlCharacter},
        {"Hello \x1B[2Jworld", FieldRefusal::ControlCharacter},
        {"Tab\there", FieldRefusal::ControlCharacter},
    };
    for (const auto& [message, expected] : cases) {
        EXPECT_EQ(settingsRefusal(PrefSettings{message, false, false, false}), expected) << message;
    }
}

// Each flag is saved as " 1 " or " 0 ", and the welcome message gets a CRLF added. The two log
// lines are appended after the existing log, locker first and then password. confirmOnDelete
// follows confirmDelete as "1" or "0".
TEST(SavePreferencesTest, WritesTheFourFilesAndTwoLogLines) {
    struct Case {
        PrefSettings settings;
        std::string flags[3];  // boot.ini, prog.ini, delete.ini
        std::string_view lockerLine;
        std::string_view passwordLine;
        std::string confirmOnDelete;
    };
    const Case cases[] = {
        {{"Hello, world", true, true, true},
         {" 1 \r\n", " 1 \r\n", " 1 \r\n"},
         logmsg::kDoorwardenEnabled,
         logmsg::kAdminPasswordOn,
         "1"},
        {{"", false, false, false},
         {" 0 \r\n", " 0 \r\n", " 0 \r\n"},
         logmsg::kDoorwardenDisabled,
         logmsg::kAdminPasswordOff,
         "0"},
        {{" \"quoted\" ", true, false, true},
         {" 1 \r\n", " 0 \r\n", " 1 \r\n"},
         logmsg::kDoorwardenEnabled,
         logmsg::kAdminPasswordOff,
         "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings.welcomeMessage);
        PrefsFixture<RealFileSystem> f;
        // The second welcome line, the stale boot.ini and the earlier log line check that the save
        // replaces the first two and appends to the last.
        f.install.write(InstallFile::Welcome, "old\r\nsecond\r\n");
        f.install.write(InstallFile::LockerEnabled, "1\r\n");
        f.install.write(InstallFile::AdminLog, "earlier\r\n");
        std::string confirmOnDelete;
        ASSERT_TRUE(SavePreferences(f.prefs, f.logs, c.settings, confirmOnDelete).ok());
        EXPECT_EQ(f.install.read(InstallFile::Welcome), c.settings.welcomeMessage + "\r\n");
        EXPECT_EQ(f.install.read(InstallFile::LockerEnabled), c.flags[0]);
        EXPECT_EQ(f.install.read(InstallFile::AskForPassword), c.flags[1]);
        EXPECT_EQ(f.install.read(InstallFile::ConfirmDelete), c.flags[2]);
        EXPECT_EQ(f.install.read(InstallFile::AdminLog),
                  "earlier\r\n" + loggedAt1405(c.lockerLine) + loggedAt1405(c.passwordLine));
        EXPECT_EQ(confirmOnDelete, c.confirmOnDelete);
        // What was saved loads back unchanged.
        EXPECT_EQ(LoadPreferences(f.prefs).settings, c.settings);
    }
}

// Every file operation of a Save fails in turn. A failure in one of the four files names that
// file, leaves the files after it as they were, writes no log line and leaves ConfirmOnDelete
// unless delete.ini was written.
// The save is one change: a failing file puts every one of the four back, and writes no log.
TEST(SavePreferencesTest, AFailingFileLeavesAllFourAsTheyWereAndNoLog) {
    const InstallFile order[] = {InstallFile::Welcome, InstallFile::LockerEnabled,
                                 InstallFile::AskForPassword, InstallFile::ConfirmDelete};
    const std::string before[] = {"old welcome\r\n", "0\r\n", " 0 \r\n", " 0 \r\n"};
    const std::string after[] = {"new welcome\r\n", " 1 \r\n", " 1 \r\n", " 1 \r\n"};
    const PrefSettings settings{"new welcome", true, true, true};
    std::set<InstallFile> reported;
    bool completed = false;
    // Fault n fails the nth file operation of the save. The loop stops at the first n the save
    // never reaches, which means every operation has failed once, and 200 is only a cap.
    for (long n = 1; n < 200 && !completed; ++n) {
        SCOPED_TRACE("failing operation " + std::to_string(n));
        PrefsFixture<FaultyFileSystem> f;
        for (std::size_t i = 0; i < 4; ++i) f.install.write(order[i], before[i]);
        f.files.failOperation(n);
        std::string confirmOnDelete = "0";
        const Status status = SavePreferences(f.prefs, f.logs, settings, confirmOnDelete);
        completed = !f.files.faultInjected();
        if (status.ok()) {
            // The fault, if any, met the log: the four files are saved all the same.
            for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(f.install.read(order[i]), after[i]);
            EXPECT_EQ(confirmOnDelete, "1");
            continue;
        }
        EXPECT_EQ(status.operation(), FileOperation::Write);
        // Every failure seen here is a write, and the rollback must have left nothing
        // half-changed.
        EXPECT_FALSE(status.leftPartlyChanged());
        reported.insert(status.file());
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(f.install.read(order[i]), before[i]) << order[i];
        // The fixture never wrote the admin log, so a failed save must not have created it.
        EXPECT_FALSE(f.install.exists(InstallFile::AdminLog));
        EXPECT_EQ(confirmOnDelete, "0");
    }
    // This fails if the loop ended at the cap of 200 rather than by running past the save's last
    // operation.
    EXPECT_TRUE(completed);
    // Each of the four, and the journal of the change, may be the one that fails.
    std::set<InstallFile> failing(std::begin(order), std::end(order));
    // A failure while writing the change journal is reported under that journal's own name, so the
    // journal must appear among the reported files as well.
    failing.insert(InstallFile::ChangeJournal);
    EXPECT_EQ(reported, failing);
}

}  // namespace
}  // namespace dw
