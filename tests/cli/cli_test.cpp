/*
 * Runs the doorwarden command line against a temporary installation and checks that each command
 * leaves the files, output, log lines and exit status that the administration program's windows
 * would. Every test builds a CliFixture, writes the starting files, runs one or more command lines
 * with given standard input, and compares the fixture's snapshot of the watched files with the
 * expected one. A table-driven test covers list, add, delete, log, prefs and check. Separate tests
 * cover list order by locale, help, import as a whole, check's questions, backup and restore, and
 * the installation lock, which the fixture can report as held, unavailable or real.
 */
#include "cli/cli.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cli/clifixture.h"
#include "logs/messages.h"
#include "support/testsystem.h"
#include "userdb/password.h"

namespace dw {
namespace {

using test::CliFixture;
using test::CliRun;
using test::crlf;
using test::loggedAt1405;

// A password line as the installation starts with: the upper-case name, a fixed byte, then the
// encoding without its first character. A line that add writes carries the full encoding instead
// (see carolLine).
const std::string kAnnLine = "ANN\xB5" + EncodePassword("pw").substr(1);
const std::string kBobLine = "BOB\xB5" + EncodePassword("builder").substr(1);

// ann is an administrator; Bob may change his password, is a repair account, and "bobby" is
// a stale line in disable.ini that no deletion of Bob may touch.
void writeStart(const CliFixture& f) {
    f.install.write(InstallFile::UserNames, crlf({"ann", "Bob"}));
    f.install.write(InstallFile::Passwords, crlf({kAnnLine, kBobLine}));
    f.install.write(InstallFile::Admins, crlf({"ann"}));
    f.install.write(InstallFile::Disabled, crlf({"bobby"}));
    // Only Bob may change his password, so list --rights shows ann with no change right.
    f.install.write(InstallFile::CanChange, crlf({"Bob"}));
    f.install.write(InstallFile::MustChange, "");
    // Bob's repair entry is in upper case, yet list --rights shows him as a repair account and
    // delete bob empties the file: entries are matched without regard to case.
    f.install.write(InstallFile::Repair, crlf({"BOB"}));
    f.install.write(InstallFile::AdminLog, loggedAt1405(logmsg::kAdministrationOpened));
    // The locker log is stored in Windows-1252; log show must print it as UTF-8.
    f.install.write(InstallFile::LockerLog, crlf({"01-02-1999   08:00:00   - Caf\xE9 log-in"}));
    // Padded with spaces and still read as on, since prefs shows ask-password=on. prefs --set also
    // writes its values in this padded form.
    f.install.write(InstallFile::AskForPassword, " 1 \r\n");
    // An unpadded "0" is read as off, so setting locker=on rewrites this file as " 1 ".
    f.install.write(InstallFile::LockerEnabled, "0\r\n");
    f.install.write(InstallFile::Welcome, crlf({"Caf\xE9, please"}));
    f.install.write(InstallFile::ConfirmDelete, "1\r\n");
}

// What a log holds right after it is cleared: the single log-cleared line, with earlier lines
// gone.
std::string cleared() {
    return loggedAt1405(logmsg::kLogCleared);
}
// The administration log after one successful add: the starting line plus the user-added line.
std::string addedToLog(std::string_view name) {
    return loggedAt1405(logmsg::kAdministrationOpened) + loggedAt1405(logmsg::userAdded(name));
}

// One command line with its input and every result it must give. For usage errors (status 64) only
// a non-empty standard error is required, so err stays empty there.
struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string input;
    int status;
    std::string out;
    std::string err;
    std::map<InstallFile, std::string> changed;  // every other watched file stays as it was
};

TEST(CliTest, CommandLinesLeaveTheFilesTheWindowsWouldLeave) {
    // A line as add writes it: the upper-case name followed by the full encoding of the password.
    const std::string carolLine = "CAROL" + EncodePassword("abc");
    // Some cases to note. add without options gives only the change-password right, the dialog's
    // starting box. delete goes on past a name that is not a user, deletes the rest, and still
    // exits 6. prefs --set saves all four values, so ask-password's log line appears though it was
    // not named. check -q exits 1 for the stale "bobby" line. A password given as an argument is a
    // usage error.
    const Case cases[] = {
        {"list in the window's order", {"list"}, "", 0, "ann\nBob\n", "", {}},
        {"list with rights",
         {"list", "--rights"},
         "",
         0,
         "NAME\tADMINISTRATOR\tLOG IN\tCHANGE PASSWORD\tMUST CHANGE\tREPAIR\n"
         "ann\tyes\tyes\tno\tno\tno\n"
         "Bob\tno\tyes\tyes\tno\tyes\n",
         "",
         {}},
        {"add with the dialog's starting boxes",
         {"add", "carol"},
         "abc\n",
         0,
         "",
         "",
         {{InstallFile::UserNames, crlf({"ann", "Bob", "carol"})},
          {InstallFile::Passwords, crlf({kAnnLine, kBobLine, carolLine})},
          {InstallFile::CanChange, crlf({"Bob", "carol"})},
          {InstallFile::AdminLog, addedToLog("carol")}}},
        {"add with every box turned",
         {"add", "carol", "--admin", "--disabled", "--no-change", "--must-change", "--repair"},
         "abc\r\n",
         0,
         "",
         "",
         {{InstallFile::UserNames, crlf({"ann", "Bob", "carol"})},
          {InstallFile::Passwords, crlf({kAnnLine, kBobLine, carolLine})},
          {InstallFile::Admins, crlf({"ann", "carol"})},
          {InstallFile::Disabled, crlf({"bobby", "carol"})},
          {InstallFile::MustChange, crlf({"carol"})},
          {InstallFile::Repair, crlf({"BOB", "carol"})},
          {InstallFile::AdminLog, addedToLog("carol")}}},
        {"add stores UTF-8 as Windows-1252, an empty line is an empty password",
         {"add", "\xC3\x89mile"},
         "\n",
         0,
         "",
         "",
         {{InstallFile::UserNames, crlf({"ann", "Bob", "\xC9mile"})},
          {InstallFile::Passwords, crlf({kAnnLine, kBobLine,
                                         "\xC9MILE\xB5"
                                         "0"})},
          {InstallFile::CanChange, crlf({"Bob", "\xC9mile"})},
          {InstallFile::AdminLog, addedToLog("\xC9mile")}}},
        {"add refuses standard input without a password line",
         {"add", "carol"},
         "",
         3,
         "",
         "doorwarden: No password was given on standard input.\n",
         {}},
        {"add refuses a user in another case",
         {"add", "BOB"},
         "x\n",
         9,
         "",
         "doorwarden: That user already exists.  Please user another name.\n",
         {}},
        {"add refuses a blank name",
         {"add", ""},
         "",
         3,
         "",
         "doorwarden: Can't create a blank user.\n",
         {}},
        {"add refuses a name Windows-1252 cannot hold",
         {"add", "\xE5\x90\x8D"},
         "",
         3,
         "",
         "doorwarden: The name holds characters that Windows-1252 cannot store.\n",
         {}},
        {"add refuses 19 characters",
         {"add", "nineteen-characters"},
         "",
         3,
         "",
         "doorwarden: The name is longer than 18 characters.\n",
         {}},
        {"delete as the Delete command, the list's entry logged, repair.ini cleared",
         {"delete", "bob"},
         "",
         0,
         "",
         "",
         {{InstallFile::UserNames, crlf({"ann"})},
          {InstallFile::Passwords, crlf({kAnnLine})},
          {InstallFile::CanChange, ""},
          {InstallFile::Repair, ""},
          {InstallFile::AdminLog, loggedAt1405(logmsg::kAdministrationOpened) +
                                      loggedAt1405(logmsg::userDeleted("Bob"))}}},
        {"delete goes on past a name that is not a user",
         {"delete", "nobody", "ann"},
         "",
         6,
         "",
         "doorwarden: 'nobody' is not a user.\n",
         {{InstallFile::UserNames, crlf({"Bob"})},
          {InstallFile::Passwords, crlf({kBobLine})},
          {InstallFile::Admins, ""},
          {InstallFile::AdminLog, loggedAt1405(logmsg::kAdministrationOpened) +
                                      loggedAt1405(logmsg::userDeleted("ann"))}}},
        {"log show prints UTF-8",
         {"log", "show", "locker"},
         "",
         0,
         "01-02-1999   08:00:00   - Caf\xC3\xA9 log-in\n",
         "",
         {}},
        {"log clear one",
         {"log", "clear", "locker"},
         "",
         0,
         "",
         "",
         {{InstallFile::LockerLog, cleared()}}},
        {"log clear all",
         {"log", "clear", "all"},
         "",
         0,
         "",
         "",
         {{InstallFile::AdminLog, cleared()},
          {InstallFile::LockerLog, cleared()},
          {InstallFile::ErrorLog, cleared()}}},
        {"prefs shows the dialog's values",
         {"prefs"},
         "",
         0,
         "welcome=Caf\xC3\xA9, please\nlocker=off\nask-password=on\nconfirm-delete=on\n",
         "",
         {}},
        {"prefs --set saves all four as the dialog's Save",
         {"prefs", "--set", "locker=on", "--set", "welcome=Gr\xC3\xBC\xC3\x9F dich", "--set",
          "confirm-delete=no"},
         "",
         0,
         "",
         "",
         {{InstallFile::LockerEnabled, " 1 \r\n"},
          {InstallFile::Welcome, crlf({"Gr\xFC\xDF dich"})},
          {InstallFile::ConfirmDelete, " 0 \r\n"},
          {InstallFile::AdminLog, loggedAt1405(logmsg::kAdministrationOpened) +
                                      loggedAt1405(logmsg::kDoorwardenEnabled) +
                                      loggedAt1405(logmsg::kAdminPasswordOn)}}},
        {"prefs refuses an unknown key and saves nothing",
         {"prefs", "--set", "locker=on", "--set", "colour=red"},
         "",
         3,
         "",
         "doorwarden: There is no preference \"colour\".\n",
         {}},
        {"prefs refuses a welcome message of 81 characters",
         {"prefs", "--set", "welcome=" + std::string(81, 'w')},
         "",
         3,
         "",
         "doorwarden: The welcome message is longer than 80 characters.\n",
         {}},
        {"check -q prints nothing, the status tells", {"check", "-q"}, "", 1, "", "", {}},
        {"an unknown log is a usage error", {"log", "show", "system"}, "", 64, "", "", {}},
        {"an unknown command is a usage error", {"frobnicate"}, "", 64, "", "", {}},
        {"the password never comes from the command line",
         {"add", "dan", "secret"},
         "",
         64,
         "",
         "",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CliFixture f;
        writeStart(f);
        auto expected = f.snapshot();
        for (const auto& [file, content] : c.changed) expected[file] = content;

        const CliRun result = f.run(c.args, c.input);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.out, c.out);
        // Usage messages are not fixed by these tests, so a usage error only has to say something
        // on standard error. Every other status must give the exact text, an empty one included.
        if (c.status != 64) {
            EXPECT_EQ(result.err, c.err);
        } else {
            EXPECT_NE(result.err, "");
        }
        const auto actual = f.snapshot();
        for (const auto& [file, content] : expected) EXPECT_EQ(actual.at(file), content) << file;
    }
}

TEST(CliTest, ListSortsWithoutRegardToCaseAndKeepsTiesInFileOrder) {
    CliFixture f;
    // The empty line is not listed. "A" and "a" tie, so they come out in file order, and the
    // Windows-1252 name is printed as UTF-8 after "emil".
    f.install.write(InstallFile::UserNames, crlf({"b", "\xC9mile", "A", "", "_x", "a", "emil"}));
    const CliRun result = f.run({"list"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "_x\nA\na\nb\nemil\n\xC3\x89mile\n");
}

// list gives the window's order for the locale of the environment, not that of the codes.
TEST(CliTest, ListUsesTheOrderOfTheLanguage) {
    // The same three names sort differently by language: under sv_SE the name on the file's second
    // line moves after "zed", while under en_US both non-ASCII names come before it.
    const std::pair<std::string, std::string> cases[] = {
        {"en_US", "\xC3\x89mile\n\xC3\x96sterreich\nzed\n"},
        {"sv_SE", "\xC3\x89mile\nzed\n\xC3\x96sterreich\n"},
    };
    for (const auto& [locale, listed] : cases) {
        CliFixture f;
        // collationLocale sets the language whose order list must follow.
        f.collationLocale = locale;
        f.install.write(InstallFile::UserNames, crlf({"zed", "\xD6sterreich", "\xC9mile"}));
        const CliRun result = f.run({"list"});
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out, listed) << locale;
    }
}

// Every exit status a script may meet is explained in the help.
TEST(CliTest, TheHelpExplainsEveryExitStatus) {
    CliFixture f;
    const CliRun help = f.run({"--help"});
    for (int status :
         {cli::kExitSuccess, cli::kExitFindings, cli::kExitFileFailed, cli::kExitInputRefused,
          cli::kExitInUse, cli::kExitNoSuchUser, cli::kExitAlreadyExists, cli::kExitUsage}) {
        // Each status must start a help line, right-aligned and followed by two spaces. 4 is
        // searched as a newline, three spaces, "4" and two spaces; 64 as a newline, two spaces,
        // "64" and two spaces.
        const std::string padded = (status < 10 ? "   " : "  ") + std::to_string(status) + "  ";
        EXPECT_NE(help.out.find("\n" + padded), std::string::npos) << status;
    }
}

// The import is checked whole before anything is written: one refused line adds nobody, and
// every refusal is told with its line number.
TEST(CliTest, ImportAddsEveryLineOrNone) {
    struct ImportCase {
        const char* what;
        std::string lines;
        int status;
        std::string err;
        std::string names;  // usernams.ini afterwards
    };
    const ImportCase cases[] = {
        {"all accepted", "carol,abc\r\n\r\n\"dan, jr\",\"p,w\",AM\n\xC3\x89mile,x,dn\n", 0, "",
         crlf({"ann", "Bob", "carol", "dan, jr", "\xC9mile"})},
        {"one bad line among good ones",
         "carol,abc\nbob,x\n,y\nlonely\nz,\"open\nw,p,q\nCAROL,x\n\xE5\x90\x8D,p\nv,\xE5\x90\x8D\n",
         3,
         "doorwarden: line 2: That user already exists.  Please user another name.\n"
         "doorwarden: line 3: Can't create a blank user.\n"
         "doorwarden: line 4: A line holds a name, a password and optionally the rights, "
         "separated by commas.\n"
         "doorwarden: line 5: The line is not valid CSV.\n"
         "doorwarden: line 6: The rights \"q\" are not among the letters a, d, n, m and r.\n"
         "doorwarden: line 7: The name is already on line 1.\n"
         "doorwarden: line 8: The name holds characters that Windows-1252 cannot store.\n"
         "doorwarden: line 9: The password holds characters that Windows-1252 cannot store.\n"
         "doorwarden: No user was added.\n",
         crlf({"ann", "Bob"})},
    };
    for (const ImportCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case runs twice, from a named file and from standard input given as "-". Both runs
        // must give the same status, messages and user list.
        for (bool fromFile : {false, true}) {
            CliFixture f;
            writeStart(f);
            f.install.write("users.csv", c.lines);
            const auto before = f.snapshot();
            const CliRun result = fromFile
                                      ? f.run({"import", (f.install.root() / "users.csv").string()})
                                      : f.run({"import", "-"}, c.lines);
            EXPECT_EQ(result.status, c.status);
            EXPECT_EQ(result.err, c.err);
            EXPECT_EQ(f.install.read(InstallFile::UserNames), c.names);
            // A refused import must leave every watched file as before, not just the user list.
            if (c.status != 0) {
                EXPECT_EQ(f.snapshot(), before);
            }
        }
    }
    CliFixture f;
    writeStart(f);
    // In import rights, A makes the user an administrator and M makes the user change the
    // password. The log gets the same single line that add writes.
    ASSERT_EQ(f.run({"import", "-"}, "dan,pw,AM\n").status, 0);
    EXPECT_EQ(f.install.read(InstallFile::Admins), crlf({"ann", "dan"}));
    EXPECT_EQ(f.install.read(InstallFile::MustChange), crlf({"dan"}));
    EXPECT_EQ(f.install.read(InstallFile::AdminLog), addedToLog("dan"));
}

// The same users through import and through add, one by one: the same bytes in every file.
TEST(CliTest, ImportLeavesWhatAddingOneByOneLeaves) {
    CliFixture oneByOne;
    writeStart(oneByOne);
    // The add options and the import letters correspond: --admin --must-change matches am, and
    // --disabled --no-change --repair matches dnr. dora's empty import field matches the empty
    // line given to add.
    ASSERT_EQ(oneByOne.run({"add", "carol", "--admin", "--must-change"}, "abc\n").status, 0);
    ASSERT_EQ(oneByOne.run({"add", "dora", "--disabled", "--no-change", "--repair"}, "\n").status,
              0);
    ASSERT_EQ(oneByOne.run({"add", "bobby"}, "p w\n").status, 0);
    CliFixture imported;
    writeStart(imported);
    ASSERT_EQ(imported.run({"import", "-"}, "carol,abc,am\ndora,,dnr\nbobby,p w\n").status, 0);
    // Equal snapshots cover every watched file, the administration log included.
    EXPECT_EQ(imported.snapshot(), oneByOne.snapshot());
    // bobby may log in: the stale line goes, as with the dialog.
    EXPECT_EQ(imported.install.read(InstallFile::Disabled), crlf({"dora"}));
}

TEST(CliTest, ImportDrawsItsProgressOnlyOnATerminal) {
    for (bool terminal : {false, true}) {
        CliFixture f;
        writeStart(f);
        // The third argument of run marks the run as on a terminal. Only then may standard error
        // carry the progress bar, redrawn with carriage returns and ending at 8/8 files.
        const CliRun result = f.run({"import", "-"}, "carol,abc\n", terminal);
        EXPECT_EQ(result.status, 0);
        if (terminal) {
            EXPECT_NE(result.err.find("\rImporting [#"), std::string::npos) << result.err;
            EXPECT_NE(result.err.find("8/8 files\n"), std::string::npos) << result.err;
        } else {
            EXPECT_EQ(result.err, "");
        }
    }
}

// The check states what the dialog would ask, asks it only with --interactive, and deletes
// only with --fix or a Yes.
TEST(CliTest, CheckReportsFindingsAndDeletesOnlyWhenTold) {
    // ghost is in the user list with no password line. Once the disabled list is emptied below,
    // that is the only finding.
    const std::string statement =
        "No Password Entry: The user 'ghost' does not have an entry in your password file.";
    const std::string question = "  Would you like to delete this user?";
    const std::string deletedLog =
        loggedAt1405(logmsg::kAdministrationOpened) + loggedAt1405(logmsg::userDeleted("ghost"));
    struct CheckCase {
        std::vector<std::string> args;
        std::string answers;
        int status;
        bool deleted;
    };
    // "maybe" decides nothing, and the "n" after it keeps ghost. "c" cancels, so the run exits 1
    // without the closing line. Only --fix or "y" deletes, and the status is then 0.
    const CheckCase cases[] = {
        {{"check"}, "", 1, false},
        {{"check", "--fix"}, "", 0, true},
        {{"check", "--interactive"}, "maybe\nn\n", 1, false},
        {{"check", "--interactive"}, "y\n", 0, true},
        {{"check", "--interactive"}, "c\n", 1, false},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.args.back() + " " + c.answers);
        CliFixture f;
        writeStart(f);
        f.install.write(InstallFile::UserNames, crlf({"ann", "Bob", "ghost"}));
        // Emptying the disabled list removes bobby's stale line, the other finding.
        f.install.write(InstallFile::Disabled, "");
        const CliRun result = f.run(c.args, c.answers);
        EXPECT_EQ(result.status, c.status);
        const bool cancelled = c.answers == "c\n";
        const bool asked = c.args.back() == "--interactive";
        // The statement always comes. The question is appended only with --interactive, and a
        // cancel drops the closing line.
        EXPECT_EQ(result.out, statement + (asked ? question : "") + "\n" +
                                  (cancelled ? "" : "Finished Checking Database\n"));
        EXPECT_EQ(f.install.read(InstallFile::UserNames),
                  c.deleted ? crlf({"ann", "Bob"}) : crlf({"ann", "Bob", "ghost"}));
        EXPECT_EQ(f.install.read(InstallFile::AdminLog),
                  c.deleted ? deletedLog : loggedAt1405(logmsg::kAdministrationOpened));
    }
    CliFixture f;
    writeStart(f);
    f.install.remove(InstallFile::Passwords);
    // Without the password file, check cannot read the database. It exits 2 and names the file by
    // its native path.
    const CliRun unreadable = f.run({"check"});
    EXPECT_EQ(unreadable.status, 2);
    EXPECT_NE(unreadable.err.find(test::native("data/pfile.ini") + " could not be opened"),
              std::string::npos)
        << unreadable.err;
}

TEST(CliTest, BackupAndRestoreTheTenFilesThroughADirectory) {
    CliFixture f;
    writeStart(f);
    const auto original = f.snapshot();
    const std::string disk = (f.install.root() / "disk").string();
    std::filesystem::create_directory(disk);
    ASSERT_EQ(f.run({"backup", disk}).status, 0);
    // The backup copies files under their own names but leaves out repair.ini.
    EXPECT_EQ(f.install.read("disk/usernams.ini"), original.at(InstallFile::UserNames));
    EXPECT_EQ(f.install.read("disk/welcome.ini"), original.at(InstallFile::Welcome));
    EXPECT_FALSE(f.install.exists("disk/repair.ini"));

    ASSERT_EQ(f.run({"delete", "ann"}).status, 0);
    const auto afterDelete = f.snapshot();
    const std::string empty = (f.install.root() / "empty").string();
    std::filesystem::create_directory(empty);
    // A directory without the backup files is refused before anything is copied over.
    const CliRun refused = f.run({"restore", empty});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err,
              "doorwarden: An error occurred while trying to copy a file.  Make sure you have "
              "inserted a Doorwarden Restore Disk.\n");
    EXPECT_EQ(f.snapshot(), afterDelete);  // all or nothing

    ASSERT_EQ(f.run({"restore", disk}).status, 0);
    // A restore brings back every file as backed up except repair.ini, which it never writes, and
    // the administration log, which keeps the delete's line; ann is therefore back.
    auto restored = original;
    restored[InstallFile::Repair] = afterDelete.at(InstallFile::Repair);  // never restored
    restored[InstallFile::AdminLog] = afterDelete.at(InstallFile::AdminLog);
    EXPECT_EQ(f.snapshot(), restored);
}

TEST(CliTest, HelpIsGivenOnEveryCommand) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--help"},
                                               {"list", "--help"},
                                               {"add", "--help"},
                                               {"import", "--help"},
                                               {"delete", "--help"},
                                               {"log", "show", "--help"},
                                               {"log", "clear", "--help"}}) {
        CliFixture f;
        // Each command's --help exits 0 and prints the usage to standard output.
        const CliRun result = f.run(args);
        EXPECT_EQ(result.status, 0) << args.front();
        EXPECT_NE(result.out.find("Usage: doorwarden"), std::string::npos) << result.out;
    }
}

// While the administration program holds the installation, changes are refused; reading goes
// on, so that a script can look while an administrator works.
TEST(CliTest, ChangesWaitForTheInstallationLockAndReadersDoNot) {
    CliFixture f;
    writeStart(f);
    // The fixture reports the lock as held by another copy for every run below.
    f.anotherCopyHoldsTheLock = true;
    const auto before = f.snapshot();
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"add", "carol"},
                                               {"delete", "ann"},
                                               {"import", "-"},
                                               {"log", "clear", "all"},
                                               {"prefs", "--set", "locker=on"},
                                               {"check", "--fix"},
                                               {"restore", "elsewhere"}}) {
        // Every changing command is given something to read, so only the lock can refuse it. Each
        // gets status 4 and the same message, which names no holder.
        const CliRun result = f.run(args, "dan,pw\n");
        EXPECT_EQ(result.status, 4) << args.front();
        EXPECT_EQ(result.err, "doorwarden: " +
                                  cli::installationInUseText(f.install.dir(), std::nullopt) + "\n");
    }
    EXPECT_EQ(f.snapshot(), before);
    // locksTaken counts the fixture's lock attempts. Reading commands must not add to it, so they
    // run even while the lock is held.
    const int locksBeforeReading = f.locksTaken;
    EXPECT_EQ(f.run({"list"}).out, "ann\nBob\n");
    EXPECT_EQ(f.run({"log", "show", "admin"}).status, 0);
    EXPECT_EQ(f.run({"check"}).status, cli::kExitFindings);  // bobby's stale line
    EXPECT_EQ(f.run({"prefs"}).status, 0);
    EXPECT_EQ(f.locksTaken, locksBeforeReading);
}

// The lock is the administration program's own: the data directory, held by another copy.
TEST(CliTest, TheInstallationLockIsTheProgramsLockOnTheDataDirectory) {
    CliFixture f;
    writeStart(f);
    // With realLock set, the fixture takes the actual lock on the data directory rather than
    // following the flags used elsewhere.
    f.realLock = cli::lockOfInstallation;
    {
        // This scope holds the lock as the administration program would. The lock is let go when
        // administrationProgram leaves the scope, which lets the add after it succeed.
        const auto administrationProgram = cli::lockOfInstallation(f.install.dir());
        ASSERT_NE(administrationProgram, nullptr);
        // The holder sees no other copy, since it is the only one.
        ASSERT_FALSE(administrationProgram->anotherCopyRunning());
        const CliRun refused = f.run({"add", "carol"});
        EXPECT_EQ(refused.status, 4);
        // The holder is this test's own process, found by the system's table of locks.
        std::ifstream comm("/proc/self/comm");
        std::string self;
        std::getline(comm, self);
        // Windows does not tell who holds a lock; the message then names nobody.
        const std::string byHolder = test::kOnWindows ? std::string() : " by " + self;
        EXPECT_EQ(refused.err, "doorwarden: The installation " + f.install.dir().text() +
                                   " is in use" + byHolder +
                                   ".  Close the administration program, or wait for the other "
                                   "command to finish.\n");
    }
    EXPECT_EQ(f.run({"add", "carol"}, "pw\n").status, 0);  // the program has ended
    EXPECT_EQ(f.install.read(InstallFile::UserNames), crlf({"ann", "Bob", "carol"}));

    CliFixture unguarded;
    writeStart(unguarded);
    // lockUnavailable makes locking the data directory fail outright. The command then exits 4 and
    // deletes nobody.
    unguarded.lockUnavailable = true;
    const CliRun result = unguarded.run({"delete", "ann"});
    EXPECT_EQ(result.status, 4);
    EXPECT_EQ(result.err, "doorwarden: The directory " +
                              cli::dataDirectoryShown(unguarded.install.dir()) +
                              " cannot be locked, so the program cannot make sure that only one "
                              "copy is open.  Doorwarden will now exit.\n");
    EXPECT_EQ(unguarded.install.read(InstallFile::UserNames), crlf({"ann", "Bob"}));
}

// On a terminal a file is named by the path it really has, which a person can type.
TEST(CliTest, AFileThatCannotBeReadIsNamedByItsRealPath) {
    CliFixture f;
    writeStart(f);
    f.install.remove(InstallFile::UserNames);
    const CliRun result = f.run({"list"});
    EXPECT_EQ(result.status, 2);
    // Even a reading command ends its message with "Nothing was changed." and names the file by
    // its native path, data/usernams.ini under the installation root.
    EXPECT_EQ(result.err, "doorwarden: The file " +
                              (f.install.root() / "data" / "usernams.ini").string() +
                              " could not be opened.  Nothing was changed.\n");
}

}  // namespace
}  // namespace dw
