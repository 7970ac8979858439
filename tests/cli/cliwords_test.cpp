// What the command line says when a file fails: the file named, the failure as it happened,
// and no sentence that is not true.

#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli.h"
#include "cli/clifixture.h"
#include "logs/messages.h"
#include "platform/text1252.h"
#include "status/failuretext.h"
#include "support/testsystem.h"

namespace dw {
namespace {

using test::CliFixture;
using test::crlf;
using test::loggedAt1405;

// Builds a consistent two-user installation in which every file the cases below touch has content,
// so that a case's failure comes only from the file it arranges.
void writeStart(const CliFixture& f) {
    f.install.write(InstallFile::UserNames, crlf({"ann", "bob"}));
    f.install.write(InstallFile::Passwords, crlf({"ANN\xB5"
                                                  "0",
                                                  "BOB\xB5"
                                                  "0"}));
    // The five list files are written empty rather than left missing, so they exist as plain files
    // before any case blocks one of them.
    for (InstallFile file : {InstallFile::Admins, InstallFile::Disabled, InstallFile::CanChange,
                             InstallFile::MustChange, InstallFile::Repair}) {
        f.install.write(file, "");
    }
    f.install.write(InstallFile::AdminLog, loggedAt1405(logmsg::kAdministrationOpened));
    f.install.write(InstallFile::LockerLog, crlf({"a log-in"}));
    f.install.write(InstallFile::AskForPassword, " 1 \r\n");
    f.install.write(InstallFile::Welcome, "Hi\r\n");
    f.install.write(InstallFile::ConfirmDelete, " 1 \r\n");
}

// A directory in place of the file: it can be neither read nor replaced.
void blockWithADirectory(const CliFixture& f, InstallFile file) {
    // The file is removed first so that a directory can be made at its exact path, which
    // relativeOf gives relative to the installation root.
    f.install.remove(file);
    std::filesystem::create_directory(f.install.root() / test::TempInstall::relativeOf(file));
}

// A file marked read-only, which the program never replaces, even as root.
void markReadOnly(const CliFixture& f, InstallFile file, std::string_view content) {
    // The content is written before the permissions are narrowed to owner_read, because the write
    // itself would fail once the file is read-only.
    f.install.write(file, content);
    std::filesystem::permissions(f.install.root() / test::TempInstall::relativeOf(file),
                                 std::filesystem::perms::owner_read);
}

// Builds the exact standard error a case expects: the "doorwarden: " prefix, failureText for the
// file, operation and consequence converted from Windows-1252 to UTF-8 with the real path, and one
// newline.
std::string said(const CliFixture& f, InstallFile file, FileOperation operation,
                 Consequence consequence) {
    return "doorwarden: " +
           utf8From1252(failureText(Status::failure(file, operation), f.install.dir(), consequence,
                                    FileNaming::RealPath)) +
           "\n";
}

// Each case breaks one file, runs one command and expects the message built by said, exit status
// 2, and, where the command should leave files alone, no change to any watched file.
TEST(CliWordsTest, EachFailureIsNamedAsItHappened) {
    struct Case {
        const char* what;
        std::function<void(const CliFixture&)> arrange;
        std::vector<std::string> args;
        InstallFile file;
        FileOperation operation;
        Consequence consequence;
        int status;
    };
    const Case cases[] = {
        {"clear all, with a log already holding only an older clearing",
         [](const CliFixture& f) {
             // Clearing all has to write the error log, so the read-only file produces a write
             // failure, and the expected consequence is that nothing changed.
             markReadOnly(f, InstallFile::ErrorLog, loggedAt1405(logmsg::kLogCleared));
         },
         {"log", "clear", "all"},
         InstallFile::ErrorLog,
         FileOperation::Write,
         Consequence::NothingChanged,
         2},
        {"showing a log that cannot be read changes nothing to speak of",
         [](const CliFixture& f) { blockWithADirectory(f, InstallFile::LockerLog); },
         {"log", "show", "locker"},
         InstallFile::LockerLog,
         FileOperation::Read,
         Consequence::OnlyRead,
         2},
        {"delete with the list of users unreadable",
         [](const CliFixture& f) { blockWithADirectory(f, InstallFile::UserNames); },
         {"delete", "bob"},
         InstallFile::UserNames,
         FileOperation::Read,
         Consequence::NothingChanged,
         2},
        {"a boot.ini that is there but cannot be replaced",
         [](const CliFixture& f) { markReadOnly(f, InstallFile::LockerEnabled, ""); },
         {"prefs", "--set", "welcome=Hello"},
         InstallFile::LockerEnabled,
         FileOperation::Write,
         Consequence::NothingChanged,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh fixture for each case, so that no file a case broke carries over into the next
        // one.
        CliFixture f;
        writeStart(f);
        c.arrange(f);
        // Taken after the arranging, so the comparison below sees only what the command itself
        // changed.
        const auto before = f.snapshot();
        const test::CliRun run = f.run(c.args);
        EXPECT_EQ(run.err, said(f, c.file, c.operation, c.consequence));
        EXPECT_EQ(run.status, c.status);
        // The condition is true for every command that is not log, and for log show; only log
        // clear is exempt from the comparison.
        if (c.args.front() != "log" || c.args[1] == "show") {
            EXPECT_EQ(f.snapshot(), before);  // clear all clears the other two logs
        }
    }
}

// A welcome message stored by another program is printed with its control characters spelled
// out, so that showing it can never steer the terminal.
TEST(CliWordsTest, PrefsShowsControlCharactersOfAStoredMessageAsEscapes) {
    CliFixture f;
    writeStart(f);
    // The stored message holds an escape sequence, a bell byte, a 0x81 byte and a Windows-1252
    // accented letter.
    f.install.write(InstallFile::Welcome, "Hi\x1B]0;owned\x07 \x81 caf\xE9\r\n");
    const test::CliRun run = f.run({"prefs"});
    EXPECT_EQ(run.status, 0);
    // Only the start is checked, because prefs prints further settings after the welcome line; the
    // control bytes and 0x81 become backslash escapes, while the final letter is converted to
    // UTF-8 and not escaped.
    EXPECT_TRUE(run.out.starts_with("welcome=Hi\\x1B]0;owned\\x07 \\x81 caf\xC3\xA9\n")) << run.out;
}

TEST(CliWordsTest, AReadingFailureEndsWithWhatFailed) {
    // With the OnlyRead consequence the text stops after "could not be opened." and adds no
    // sentence about what was changed; test::native turns the slash path into the platform's
    // separators.
    const Status unreadable = Status::failure(InstallFile::AdminLog, FileOperation::Read);
    EXPECT_EQ(failureText(unreadable, InstallDir("/dw", "/dw"), Consequence::OnlyRead),
              "The file /dw" + test::native("/LOGS/ADMIN.TXT") + " could not be opened.");
}

}  // namespace
}  // namespace dw
