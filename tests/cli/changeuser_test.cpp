// passwd and modify change a user as the User Options dialog's Save does: the same files, the
// same log lines, the same refusals, each with its own exit status.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/clifixture.h"
#include "logs/messages.h"
#include "userdb/password.h"

namespace dw {
namespace {

using test::CliFixture;
using test::CliRun;
using test::crlf;
using test::loggedAt1405;

// The password line ann starts with: her name in upper case, a fixed byte, then the encoding of
// "pw" without its first character. Files are compared whole, so a case that rewrites ann's line
// shows up as the upper-case name followed by the full encoding instead.
const std::string kAnnLine = "ANN\xB5" + EncodePassword("pw").substr(1);
// Bob's line is built the same way. The rename case expects these exact bytes after the new
// upper-case name, so a rename replaces only the name and keeps the stored password as it is.
const std::string kBobLine = "BOB\xB5" + EncodePassword("builder").substr(1);
// What the administration log holds before every case. Each expected log starts with it, so a
// command must append to it and leave the earlier line in place.
const std::string kOpened = loggedAt1405(logmsg::kAdministrationOpened);

// ann is an administrator who may change her password; Bob must change his and is a repair
// account; "bobby" is a stale line in disable.ini that no change of Bob may touch.
void writeUsers(const CliFixture& f) {
    f.install.write(InstallFile::UserNames, crlf({"ann", "Bob"}));
    f.install.write(InstallFile::Passwords, crlf({kAnnLine, kBobLine}));
    f.install.write(InstallFile::Admins, crlf({"ann"}));
    f.install.write(InstallFile::Disabled, crlf({"bobby"}));
    f.install.write(InstallFile::CanChange, crlf({"ann"}));
    // Bob's must-change entry is in upper case, while his repair entry matches the user list.
    // Entries are therefore found without regard to case: --rename moves both to "Robert", and
    // --rights AD empties both.
    f.install.write(InstallFile::MustChange, crlf({"BOB"}));
    f.install.write(InstallFile::Repair, crlf({"Bob"}));
    f.install.write(InstallFile::AdminLog, kOpened);
}

// Builds the expected log: the starting line, then each message passed through loggedAt1405 in the
// order given, which is the order the command must write them. logged({}) equals kOpened.
std::string logged(std::initializer_list<std::string> messages) {
    std::string text = kOpened;
    for (const std::string& message : messages) text += loggedAt1405(message);
    return text;
}

// One command line, its standard input, and what it must leave behind: the exit status, the exact
// standard error, and the contents of the files it changes.
struct ChangeCase {
    const char* what;
    std::vector<std::string> args;
    std::string input;
    int status;
    std::string err;
    // An empty map is how a refusal is stated: every watched file, the log included, must stay
    // byte for byte.
    std::map<InstallFile, std::string> changed;  // every other watched file stays as it was
};

TEST(ChangeUserTest, PasswdAndModifyLeaveWhatTheUserOptionsSaveLeaves) {
    // In these cases a name is found in any case but logged as the user list spells it ("BOB" logs
    // "Bob"). The letters a, d, n, m and r set administrator, cannot log in, cannot change the
    // password, must change and repair. A letter left out clears its right, so "AD" empties Bob's
    // must-change and repair entries and gives him the change right, while "bobby" stays above Bob
    // in the disabled list.
    const ChangeCase cases[] = {
        {"passwd, the user named in another case, the entry's own text logged",
         {"passwd", "BOB"},
         "new pass\r\n",
         0,
         "",
         {{InstallFile::Passwords, crlf({kAnnLine, "BOB" + EncodePassword("new pass")})},
          {InstallFile::AdminLog, logged({logmsg::passwordChanged("Bob")})}}},
        {"passwd takes an empty first line as an empty password",
         {"passwd", "ann"},
         "\nsecond line\n",
         0,
         "",
         {{InstallFile::Passwords, crlf({"ANN" + EncodePassword(""), kBobLine})},
          {InstallFile::AdminLog, logged({logmsg::passwordChanged("ann")})}}},
        {"passwd without any input changes nothing",
         {"passwd", "ann"},
         "",
         3,
         "doorwarden: No password was given on standard input.\n",
         {}},
        {"passwd refuses 19 characters",
         {"passwd", "ann"},
         "nineteen-characters\n",
         3,
         "doorwarden: The password is longer than 18 characters.\n",
         {}},
        {"passwd refuses what Windows-1252 cannot store",
         {"passwd", "ann"},
         "\xE5\x90\x8D\n",
         3,
         "doorwarden: The password holds characters that Windows-1252 cannot store.\n",
         {}},
        {"passwd of a name that is not a user",
         {"passwd", "nobody"},
         "x\n",
         6,
         "doorwarden: 'nobody' is not a user.\n",
         {}},
        {"modify --rights sets exactly the letters given and logs each right",
         {"modify", "bob", "--rights", "AD"},
         "",
         0,
         "",
         {{InstallFile::Admins, crlf({"ann", "Bob"})},
          {InstallFile::Disabled, crlf({"bobby", "Bob"})},
          {InstallFile::MustChange, ""},
          {InstallFile::Repair, ""},
          {InstallFile::CanChange, crlf({"ann", "Bob"})},
          {InstallFile::AdminLog,
           logged({logmsg::isAdministrator("Bob"), logmsg::cannotLogIn("Bob"),
                   logmsg::canChangePassword("Bob")})}}},
        {"modify --rights with no letters: may log in and change the password",
         {"modify", "ann", "--rights", ""},
         "",
         0,
         "",
         {{InstallFile::Admins, ""},
          {InstallFile::AdminLog,
           logged({logmsg::canLogIn("ann"), logmsg::canChangePassword("ann")})}}},
        {"modify --rename keeps the rights under the new name, logged as Save logs them",
         {"modify", "Bob", "--rename", "Robert"},
         "",
         0,
         "",
         {{InstallFile::UserNames, crlf({"ann", "Robert"})},
          {InstallFile::Passwords,
           crlf({kAnnLine, "ROBERT\xB5" + EncodePassword("builder").substr(1)})},
          {InstallFile::MustChange, crlf({"Robert"})},
          {InstallFile::Repair, crlf({"Robert"})},
          {InstallFile::AdminLog,
           logged({logmsg::userRenamed("Bob", "Robert"), logmsg::canLogIn("Robert"),
                   logmsg::cannotChangePassword("Robert"),
                   logmsg::mustChangePassword("Robert")})}}},
        {"modify --rename and --rights together",
         {"modify", "ann", "--rename", "\xC3\x85sa", "--rights", "n"},
         "",
         0,
         "",
         {{InstallFile::UserNames, crlf({"\xC5sa", "Bob"})},
          {InstallFile::Passwords, crlf({"\xC5SA\xB5" + EncodePassword("pw").substr(1), kBobLine})},
          {InstallFile::Admins, ""},
          {InstallFile::CanChange, ""},
          {InstallFile::AdminLog,
           logged({logmsg::userRenamed("ann", "\xC5sa"), logmsg::canLogIn("\xC5sa"),
                   logmsg::cannotChangePassword("\xC5sa")})}}},
        {"modify refuses a new name that is a user",
         {"modify", "ann", "--rename", "BOB"},
         "",
         9,
         "doorwarden: That user already exists.  Please user another name.\n",
         {}},
        {"modify refuses a change of case only, as Save does",
         {"modify", "ann", "--rename", "Ann"},
         "",
         9,
         "doorwarden: That user already exists.  Please user another name.\n",
         {}},
        {"modify refuses a blank new name",
         {"modify", "ann", "--rename", ""},
         "",
         3,
         "doorwarden: Can't create a blank user.\n",
         {}},
        {"modify refuses a new name with a line break",
         {"modify", "ann", "--rename", "a\nb"},
         "",
         3,
         "doorwarden: The name holds a control character.\n",
         {}},
        {"modify refuses letters that are not rights, before renaming",
         {"modify", "ann", "--rename", "anna", "--rights", "ax"},
         "",
         3,
         "doorwarden: The rights \"ax\" are not among the letters a, d, n, m and r.\n",
         {}},
        {"modify of a name that is not a user",
         {"modify", "nobody", "--rights", "a"},
         "",
         6,
         "doorwarden: 'nobody' is not a user.\n",
         {}},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh fixture per case, so no case sees the files an earlier one wrote.
        CliFixture f;
        writeUsers(f);
        // The expected state is the snapshot before the run with only the case's changed files
        // replaced, so a partial write shows as a difference.
        auto expected = f.snapshot();
        for (const auto& [file, content] : c.changed) expected[file] = content;

        const CliRun result = f.run(c.args, c.input);
        EXPECT_EQ(result.status, c.status);
        // Neither passwd nor modify prints to standard output, whether it succeeds or refuses.
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, c.err);
        const auto actual = f.snapshot();
        // Looping over the expected map checks every file the snapshot watches. at() throws
        // instead of inserting when a file is missing after the run, so a vanished file fails the
        // case.
        for (const auto& [file, content] : expected) EXPECT_EQ(actual.at(file), content) << file;
    }
}

// On a terminal the password is typed twice without echo; only two equal answers change it.
TEST(ChangeUserTest, PasswdOnATerminalAsksTwice) {
    // The answers typed at the successive prompts. A single answer means input ends before the
    // second prompt is answered.
    struct TerminalCase {
        std::vector<std::string> typed;
        int status;
        std::string err;
    };
    const TerminalCase cases[] = {
        {{"s3cret", "s3cret"}, 0, ""},
        {{"s3cret", "secret"}, 3, "doorwarden: The two passwords typed differ.\n"},
        {{"s3cret"}, 3, "doorwarden: No password was typed.\n"},
    };
    for (const TerminalCase& c : cases) {
        SCOPED_TRACE(c.typed.size() == 2 ? c.typed[1] : "end of input");
        CliFixture f;
        writeUsers(f);
        // With standard input a terminal, passwd reads through the fixture's prompts and ignores
        // the input passed to run.
        f.inIsTerminal = true;
        f.typedAtPrompts = c.typed;
        // What comes on standard input is not the password when a terminal asks for it.
        const CliRun result = f.run({"passwd", "ann"}, "from-stdin\n");
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.err, c.err);
        // Both prompts are shown in every case, even when input ends before the second is
        // answered.
        EXPECT_EQ(f.promptsAsked,
                  (std::vector<std::string>{"New password: ", "Retype new password: "}));
        // Only two equal answers rewrite ann's line, as the upper-case name and the full encoding
        // of "s3cret". Bob's line never changes.
        EXPECT_EQ(f.install.read(InstallFile::Passwords),
                  crlf({c.status == 0 ? "ANN" + EncodePassword("s3cret") : kAnnLine, kBobLine}));
    }
}

// The rename and the rights are one change: rights that cannot be written stop the rename too,
// and the message says that nothing was changed, as the dialog's Save does.
TEST(ChangeUserTest, ModifyWritesNoRenameWhenTheRightsCannotBeWritten) {
    CliFixture f;
    writeUsers(f);
    // A directory at the repair file's path makes writing that one file fail, while the other
    // files stay as they were.
    f.install.remove(InstallFile::Repair);
    std::filesystem::create_directory(f.install.root() /
                                      test::TempInstall::relativeOf(InstallFile::Repair));
    const auto before = f.snapshot();
    // The rename alone would rewrite the user names and passwords, and "a" would change the admin
    // and repair files; the run must do none of this.
    const CliRun result = f.run({"modify", "Bob", "--rename", "Robert", "--rights", "a"});
    // Status 2 is the exit for a file that fails, set apart from refused input (3).
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("Nothing was changed."), std::string::npos) << result.err;
    EXPECT_EQ(f.snapshot(), before);
}

TEST(ChangeUserTest, ChangesTakeTheInstallationLock) {
    // The input "x" gives passwd a valid password, so the held lock is the only reason either
    // command can refuse.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"passwd", "ann"}, {"modify", "ann", "--rights", "a"}}) {
        CliFixture f;
        writeUsers(f);
        f.anotherCopyHoldsTheLock = true;
        const auto before = f.snapshot();
        const CliRun result = f.run(args, "x\n");
        EXPECT_EQ(result.status, 4) << args.front();
        EXPECT_EQ(f.snapshot(), before);
    }
}

TEST(ChangeUserTest, ModifyWithoutAChangeIsAWrongCommandLine) {
    CliFixture f;
    writeUsers(f);
    const auto before = f.snapshot();
    // With neither --rename nor --rights, modify has nothing to do. That is a usage error (64)
    // rather than refused input; only that some message is given is checked.
    const CliRun result = f.run({"modify", "ann"});
    EXPECT_EQ(result.status, 64);
    EXPECT_NE(result.err, "");
    EXPECT_EQ(f.snapshot(), before);
}

}  // namespace
}  // namespace dw
