// The rules on names, passwords and the welcome message, checked through both front ends with
// one table: the New User and Preferences dialogs, and doorwarden's add and prefs commands.
// Each case must be refused by both, with the same reason, and leave the files as they were;
// or be accepted by both.

#include <QCheckBox>
#include <memory>
#include <optional>

#include "cli/clifixture.h"
#include "cli/newusertext.h"
#include "platform/text1252.h"
#include "ui/editor/editortestkit.h"
#include "ui/editor/newUserForm.h"
#include "ui/editor/userformparts.h"
#include "ui/prefs/progOpsForm.h"
#include "userdb/adduser.h"

namespace dw::test {
namespace {

// One row of the shared name and password table, run through the dialog and then the command line;
// when refusal is empty both must accept, and field is only read when refusal is set, to pick the
// dialog's title and the expected words.
struct UserCase {
    const char* label;
    std::string name;      // UTF-8, as both front ends receive it
    std::string password;  // UTF-8
    Field field;           // the field refused, if any
    std::optional<FieldRefusal> refusal;
};

// Built by count because a literal with an embedded NUL would stop at it as a C string; "p" + kNul
// + "w" then keeps all three bytes.
const std::string kNul(1, '\0');
constexpr auto kName = Field::UserName;
constexpr auto kPassword = Field::Password;

// The limits are tried one past the edge: 19 characters is refused, while " carol with blanks" is
// 1 + 5 + 1 + 4 + 1 + 6 = 18 and must pass. The last case shows a tab is accepted in a password
// even though NUL is refused there.
const UserCase kUserCases[] = {
    {"the separator would split the password line", "Mu\xC2\xB5x", "pw", kName,
     FieldRefusal::Separator},
    {"a blank name", "", "pw", kName, FieldRefusal::Blank},
    {"a tab in the name", "bob\tann", "pw", kName, FieldRefusal::ControlCharacter},
    {"ESC in the name", "bob\x1B[2J", "pw", kName, FieldRefusal::ControlCharacter},
    {"a C1 control in the name", "bob\xC2\x85", "pw", kName, FieldRefusal::ControlCharacter},
    {"a name outside Windows-1252",
     "\xC4\x80"
     "dam",
     "pw", kName, FieldRefusal::NotWindows1252},
    {"19 characters of name", std::string(19, 'n'), "pw", kName, FieldRefusal::TooLong},
    {"NUL in the password", "carol", "p" + kNul + "w", kPassword, FieldRefusal::ControlCharacter},
    {"19 characters of password", "carol", std::string(19, 'p'), kPassword, FieldRefusal::TooLong},
    {"a password outside Windows-1252", "carol",
     "\xC4\x80"
     "bc",
     kPassword, FieldRefusal::NotWindows1252},
    {"18 characters with blanks", " carol with blanks", "", kName, std::nullopt},
    {"a name in Windows-1252 and a tab in the password", "\xC3\x89mile", "a\tb", kName,
     std::nullopt},
};

// Passes the byte count so that an embedded NUL reaches the text box instead of ending the string.
QString qt(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Keeps two installations, the dialog's and the command line's, so that an accepted add can be
// compared between them file for file.
class EntryRulesTest : public EditorTest {
  protected:
    EntryRulesTest() {
        // Both installations get the same starting files, so any difference after a case comes
        // from the front ends alone.
        for (const TempInstall* each : {&install, &cli.install}) {
            each->write(InstallFile::UserNames, crlf({"ann"}));
            each->write(InstallFile::Passwords, crlf({passwordLine("ANN", "0")}));
            for (InstallFile flag :
                 {InstallFile::Admins, InstallFile::Disabled, InstallFile::CanChange,
                  InstallFile::MustChange, InstallFile::Repair}) {
                each->write(flag, "");
            }
            each->write(InstallFile::AdminLog, "");
            each->write(InstallFile::AskForPassword, " 1 \r\n");
            each->write(InstallFile::LockerEnabled, " 0 \r\n");
            each->write(InstallFile::Welcome, "Hello\r\n");
            each->write(InstallFile::ConfirmDelete, " 1 \r\n");
        }
    }

    // The name and password typed into the New User dialog, then "&Next ->".
    void addInWindow(const UserCase& c) {
        // A fresh dialog per case; assigning to newUser destroys the previous one, so no state
        // carries from case to case.
        newUser = std::make_unique<newUserForm>(DialogContext{fake.platform, session, mainWindow});
        newUser->show();
        for (const char* box : {"userName", "userPass", "userConfirm"}) {
            // Without this the boxes' limit of 18 would cut the 19-character cases before the
            // dialog's own check could refuse them.
            textBox(*newUser, box)->setMaxLength(40);  // as a paste beyond the limit would be
        }
        textBox(*newUser, "userName")->setText(qt(c.name));
        textBox(*newUser, "userPass")->setText(qt(c.password));
        textBox(*newUser, "userConfirm")->setText(qt(c.password));
        // saveButton is the Next button, which adds the user and keeps the dialog open.
        click(*newUser, "saveButton");
    }

    CliFixture cli;
    std::unique_ptr<newUserForm> newUser;
};

// For each case both snapshots and the count of boxes shown are taken first, so refusals can be
// checked as "nothing written" and acceptances as "no box shown".
TEST_F(EntryRulesTest, BothFrontEndsRefuseTheSameNamesAndPasswords) {
    for (const UserCase& c : kUserCases) {
        SCOPED_TRACE(c.label);
        const auto windowBefore = snapshot();
        const auto cliBefore = cli.snapshot();
        const std::size_t boxesBefore = fake.messages.shown().size();
        if (c.refusal) {
            // A blank name has its own title whichever field is named; otherwise the field picks
            // the name or the password title.
            const QString title = *c.refusal == FieldRefusal::Blank ? QStringLiteral("Blank User")
                                  : c.field == kName                ? editor::kInvalidNameTitle
                                                                    : editor::kInvalidPasswordTitle;
            // The expected box is queued before the click; verifyAllShown then checks it appeared.
            fake.messages.expect(title, editor::refusalMessage(c.field, *c.refusal));
        }
        addInWindow(c);
        fake.messages.verifyAllShown();
        // The name goes as an argument and the password on standard input, ended by a newline.
        const CliRun run = cli.run({"add", c.name}, c.password + "\n");

        if (c.refusal) {
            EXPECT_EQ(run.status, cli::kExitInputRefused);
            const std::string words = cli::refusalText(newUserRefusal(c.field, *c.refusal));
            // The command line prints its Windows-1252 refusal words as UTF-8, after the
            // "doorwarden: " prefix.
            EXPECT_EQ(run.err, "doorwarden: " + utf8From1252(words) + "\n");
            EXPECT_EQ(snapshot(), windowBefore);
            EXPECT_EQ(cli.snapshot(), cliBefore);
        } else {
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(fake.messages.shown().size(), boxesBefore);
            // Both added the same user with the same lines.
            EXPECT_EQ(install.read(InstallFile::UserNames),
                      cli.install.read(InstallFile::UserNames));
            EXPECT_EQ(install.read(InstallFile::Passwords),
                      cli.install.read(InstallFile::Passwords));
            // Equal files alone would also hold if neither front end wrote anything, so this
            // proves the add happened.
            EXPECT_NE(install.read(InstallFile::UserNames), crlf({"ann"}));
        }
    }
}

// A null windowText marks an accepted message; cliText is then null too and is never read.
struct WelcomeCase {
    const char* label;
    std::string message;     // UTF-8
    const char* windowText;  // nullptr when the message is accepted
    const char* cliText;
};

// 81 is one past the limit; the last case is 7 + 73 = 80 characters and must pass. A line break
// gets its own words in the dialog, but the command line gives one message for it and for any
// control character.
const WelcomeCase kWelcomeCases[] = {
    {"81 characters", std::string(81, 'w'),
     "The welcome message can be at most 80 characters long.  Please shorten it.",
     "The welcome message is longer than 80 characters."},
    {"ESC, which would steer a terminal", "Hi\x1B]0;owned\x07",
     "The welcome message cannot contain a tab or any other control character.  Please remove "
     "it.",
     "The welcome message is one line without control characters."},
    {"a tab", "Hi\tthere",
     "The welcome message cannot contain a tab or any other control character.  Please remove "
     "it.",
     "The welcome message is one line without control characters."},
    {"a line break", "Hi\nthere",
     "The welcome message must be a single line.  Please remove the line break.",
     "The welcome message is one line without control characters."},
    {"outside Windows-1252",
     "\xC4\x80"
     "dam",
     "The welcome message can only contain characters of the Windows-1252 character set.  "
     "Please change the message.",
     "The welcome message holds characters that Windows-1252 cannot store."},
    {"80 characters with a comma", "Hello, " + std::string(73, 'w'), nullptr, nullptr},
};

TEST_F(EntryRulesTest, BothFrontEndsRefuseTheSameWelcomeMessages) {
    for (const WelcomeCase& c : kWelcomeCases) {
        SCOPED_TRACE(c.label);
        const auto windowBefore = snapshot();
        const auto cliBefore = cli.snapshot();
        // Built on the stack inside the loop, so each case starts from a newly opened dialog.
        progOpsForm prefs(DialogContext{fake.platform, session, mainWindow});
        prefs.show();
        // Raised above 80 so the 81-character case reaches the Save check rather than being cut by
        // the box.
        textBox(prefs, "welcomeMsg")->setMaxLength(200);
        textBox(prefs, "welcomeMsg")->setText(qt(c.message));
        if (c.windowText) {
            fake.messages.expect(QStringLiteral("Invalid Welcome Message"),
                                 QString::fromUtf8(c.windowText));
        }
        click(prefs, "saveButton");
        fake.messages.verifyAllShown();
        // The whole message is passed as one "welcome=" argument.
        const CliRun run = cli.run({"prefs", "--set", "welcome=" + c.message});
        if (c.windowText) {
            EXPECT_EQ(run.status, cli::kExitInputRefused);
            EXPECT_EQ(run.err, "doorwarden: " + std::string(c.cliText) + "\n");
            EXPECT_EQ(snapshot(), windowBefore);
            EXPECT_EQ(cli.snapshot(), cliBefore);
        } else {
            EXPECT_EQ(run.status, 0) << run.err;
            // Both front ends store the message with a CRLF line end.
            EXPECT_EQ(install.read(InstallFile::Welcome), c.message + "\r\n");
            EXPECT_EQ(cli.install.read(InstallFile::Welcome), c.message + "\r\n");
        }
    }
}

// A message stored longer by another program: the dialog shows it whole and refuses to save
// it; the command line refuses too, whichever preference it is asked to change.
TEST_F(EntryRulesTest, AStoredMessageTooLongIsRefusedByBothFrontEnds) {
    // 90 characters stored, 10 over the limit; the dialog is never edited, so its refusal comes
    // from the text it loaded.
    const std::string stored = std::string(90, 'w') + "\r\n";
    install.write(InstallFile::Welcome, stored);
    cli.install.write(InstallFile::Welcome, stored);
    const auto windowBefore = snapshot();
    const auto cliBefore = cli.snapshot();

    progOpsForm prefs(DialogContext{fake.platform, session, mainWindow});
    prefs.show();
    fake.messages.expect(QStringLiteral("Invalid Welcome Message"),
                         QStringLiteral("The welcome message can be at most 80 characters long.  "
                                        "Please shorten it."));
    click(prefs, "saveButton");
    fake.messages.verifyAllShown();
    // Asks for a different preference; the refusal shows the command line checks the stored
    // message on any change.
    const CliRun run = cli.run({"prefs", "--set", "locker=on"});

    EXPECT_EQ(run.status, cli::kExitInputRefused);
    EXPECT_EQ(run.err, "doorwarden: The welcome message is longer than 80 characters.\n");
    EXPECT_EQ(snapshot(), windowBefore);
    EXPECT_EQ(cli.snapshot(), cliBefore);
}

// A Save whose two log lines cannot be written stands, and both front ends say once that the
// lines are missing, in the words Delete and the database check use.
TEST_F(EntryRulesTest, APreferencesSaveWithoutItsLogLinesSaysSoInBothFrontEnds) {
    // A directory where the log file should be makes writing the log fail while every other file
    // stays writable.
    for (const TempInstall* each : {&install, &cli.install}) {
        each->remove(InstallFile::AdminLog);
        std::filesystem::create_directory(each->root() /
                                          TempInstall::relativeOf(InstallFile::AdminLog));
    }
    progOpsForm prefs(DialogContext{fake.platform, session, mainWindow});
    prefs.show();
    // Gives Save a change to write; the check below shows it lands in the locker file as " 1 ".
    checkBox(prefs, "enableDoorwarden")->setChecked(true);
    fake.messages.expect(kApplicationTitle, fromCp1252(logFailureText(install.dir())));
    click(prefs, "saveButton");
    fake.messages.verifyAllShown();
    // The dialog closes: a log failure does not undo or stop the Save.
    EXPECT_FALSE(prefs.isVisible());
    const CliRun run = cli.run({"prefs", "--set", "locker=on"});

    // Status 0 because the change stands, yet a message still goes to standard error.
    EXPECT_EQ(run.status, 0);
    // The command line builds its words with FileNaming::RealPath, unlike the dialog's call above.
    EXPECT_EQ(run.err, "doorwarden: " +
                           utf8From1252(logFailureText(cli.install.dir(), FileNaming::RealPath)) +
                           "\n");
    EXPECT_EQ(install.read(InstallFile::LockerEnabled), " 1 \r\n");
    EXPECT_EQ(cli.install.read(InstallFile::LockerEnabled), " 1 \r\n");
}

}  // namespace
}  // namespace dw::test
