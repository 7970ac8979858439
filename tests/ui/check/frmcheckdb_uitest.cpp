// The Check Database dialog driven through its widgets: scripted answers to its message boxes,
// the files compared byte for byte afterwards.
#include "ui/check/frmCheckDB.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <memory>

#include "fakes/fakemainwindow.h"
#include "fakes/fakeplatform.h"
#include "platform/session.h"
#include "status/failuretext.h"
#include "support/dialogtestkit.h"
#include "support/faultyfilesystem.h"
#include "support/tempinstall.h"
#include "support/wayouttestkit.h"
#include "ui/platform/qtext1252.h"

namespace dw::test {
namespace {

// Expected verbatim, double spaces included, as the text of the information box that opens a run
// when the admins file names nobody.
const QString kNoAdministratorsText = QStringLiteral(
    "You have no administrators.  This is a security risk.  Without any assigned "
    "administrators, anybody can open Doorwarden Administration.  You should assign an "
    "administrator as soon as you can.");
const QString kFinished = QStringLiteral("Finished Checking Database");
// Long enough to draw the "Long Name" question. It also has an upper-cased line in the passwords
// file, so it draws no "No Password Entry" question.
const std::string kLongName = "abcdefghijklmnopqrs";  // 19 characters

// Builds the question text the run shows for a user name with no line in the passwords file. The
// name goes in unchanged between the quotes.
QString noPasswordEntry(const QString& name) {
    return QStringLiteral("The user '") + name +
           QStringLiteral(
               "' does not have an entry in your password file.  Would you like to delete "
               "this user?");
}
// Builds the question text the run shows for a user whose login name is too long. The name goes in
// as the dialog displays it.
QString longName(const QString& name) {
    return QStringLiteral("The user '") + name +
           QStringLiteral(
               "' has a login name that is too long.  Would you like to delete the "
               "user?");
}

// Builds one passwords-file line as raw bytes: the name exactly as passed (the tests pass it
// upper-cased), one 0xB5 separator byte, then the code. It adds no line ending. A std::string is
// used because the files are compared byte for byte.
std::string passwordLine(std::string_view upperName, std::string_view code) {
    return std::string(upperName) + '\xB5' + std::string(code);
}

// Each test gets a fresh temporary install, a fake platform, a session on that install and a fake
// main window. Members are built in declaration order, so the form is made last from the others
// and destroyed first.
class FrmCheckDBTest : public ::testing::Test {
  protected:
    // bob is the only administrator, so a default run shows no "No Administrators" box. Tests that
    // want that box overwrite the admins file before opening the dialog.
    FrmCheckDBTest() {
        // ann has no password line, the 19-character user has one, bob is sound.
        install.write(InstallFile::UserNames, crlf({"ann", "bob", kLongName}));
        // The passwords file holds names upper-cased. The runs below ask nothing about bob, so the
        // check matches "bob" to the "BOB" line.
        install.write(InstallFile::Passwords,
                      crlf({passwordLine("BOB", "100"), passwordLine("ABCDEFGHIJKLMNOPQRS", "7")}));
        install.write(InstallFile::Admins, crlf({"bob"}));
    }

    // As the main window's "&Check DB..." does it: disabled, then the dialog shown.
    void open() {
        // Several tests rely on this starting state. The main window stays disabled after a run
        // and is re-enabled only when the dialog goes away.
        mainWindow.setEnabled(false);
        form->show();
    }

    TempInstall install;
    FakePlatform fake;
    Session session{install.dir()};
    FakeMainWindow mainWindow;
    // Held by pointer so that a test can replace the dialog with one built on another platform, as
    // the faulty-file-system test does.
    std::unique_ptr<frmCheckDB> form =
        std::make_unique<frmCheckDB>(DialogContext{fake.platform, session, mainWindow});
};

TEST_F(FrmCheckDBTest, ControlsCaptionsAndLayout) {
    open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Check Database"));
    expectControls(*form, {
                              {"Label1", "QLabel",
                               QStringLiteral("Click 'Start' to start checking Doorwarden's "
                                              "database files for errors.  If it finds any, it "
                                              "will report them and try to fix them.  Please "
                                              "backup Doorwarden's files before fixing any "
                                              "problems.")},
                              {"startCheck", "QPushButton", QStringLiteral("&Start")},
                              {"command3d1", "QPushButton", QStringLiteral("&Close")},
                          });
    auto* label = control<QLabel>(*form, "Label1");
    auto* start = control<QPushButton>(*form, "startCheck");
    auto* close = control<QPushButton>(*form, "command3d1");
    EXPECT_TRUE(label->wordWrap());
    EXPECT_TRUE(start->isDefault());
    // The label across the top; "&Close" then "&Start" side by side at the bottom right.
    EXPECT_LT(label->geometry().bottom(), close->y());
    EXPECT_EQ(close->y(), start->y());
    EXPECT_LT(close->geometry().right(), start->x());
    // Keeps both buttons in the right two-thirds of the dialog.
    EXPECT_GT(close->x(), form->width() / 3);
    EXPECT_GE(label->width(), start->geometry().right() - label->x());
    // Margins of at most 16 pixels below and to the right of Start keep the buttons against the
    // bottom-right corner.
    EXPECT_LE(form->height() - start->geometry().bottom(), 16);
    EXPECT_LE(form->width() - start->geometry().right(), 16);
    expectNoClippedText(*form);
}

TEST_F(FrmCheckDBTest, AScriptedRunAsksInOrderAndDeletesOnYes) {
    // An admins file holding only a blank line counts as having no administrators, so this run
    // starts with the information box.
    install.write(InstallFile::Admins, "\r\n");
    open();
    fake.messages.expect(QStringLiteral("No Administrators"), kNoAdministratorsText);
    fake.messages.expect(QStringLiteral("No Password Entry"), noPasswordEntry("ann"),
                         MessageAnswer::Yes);
    // The long name is ASCII, so converting it from the file's single-byte encoding leaves the
    // text the box shows unchanged.
    fake.messages.expect(QStringLiteral("Long Name"), longName(fromCp1252(kLongName)),
                         MessageAnswer::No);
    fake.messages.expect(QStringLiteral("Information"), kFinished);

    click(*form, "startCheck");

    fake.messages.verifyAllShown();
    const std::vector<Message>& shown = fake.messages.shown();
    // Asserted rather than expected, so the loop below never indexes past the four expected
    // entries.
    ASSERT_EQ(shown.size(), 4u);
    // The two questions are exclamations with Yes, No and Cancel. The opening box and the closing
    // box are information boxes with only OK.
    const struct {
        MessageIcon icon;
        MessageButtons buttons;
    } expected[] = {
        {MessageIcon::Information, MessageButtons::Ok},
        {MessageIcon::Exclamation, MessageButtons::YesNoCancel},
        {MessageIcon::Exclamation, MessageButtons::YesNoCancel},
        {MessageIcon::Information, MessageButtons::Ok},
    };
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].icon, expected[i].icon) << i;
        EXPECT_EQ(shown[i].buttons, expected[i].buttons) << i;
    }
    // ann is deleted on Yes; the long name is kept because its question was answered No.
    EXPECT_EQ(install.read(InstallFile::UserNames), crlf({"bob", kLongName}));
    // The passwords file is unchanged: ann never had a line, and the long name's line stays with
    // its kept user.
    EXPECT_EQ(install.read(InstallFile::Passwords),
              crlf({passwordLine("BOB", "100"), passwordLine("ABCDEFGHIJKLMNOPQRS", "7")}));
    // Exactly one log line is written, for the one deletion. The long name, answered No, leaves no
    // trace.
    EXPECT_EQ(install.read(InstallFile::AdminLog),
              "12-07-1999   14:05:09   - User deleted - 'ann'\r\n");
    // The dialog stays open for another run.
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(control<QPushButton>(*form, "startCheck")->isEnabled());
    // The stage label is emptied once a run ends.
    EXPECT_TRUE(control<QLabel>(*form, "checkStage")->text().isEmpty());
    // The main window stays disabled for as long as the dialog is open.
    EXPECT_FALSE(mainWindow.isEnabled());
}

// Builds the question text for an entry whose name is not a user. The doubled backslashes in the
// source give single backslashes in the displayed path.
QString entryWithoutUser(const char* file, const QString& name) {
    return QStringLiteral("The file \\DATA\\") + QString::fromLatin1(file) +
           QStringLiteral(" has an entry for '") + name +
           QStringLiteral("', who is not a user.  Would you like to remove this entry?");
}

// After its fixed passes the dialog asks about every entry of a name that is not a user; only
// the entries answered Yes are removed, together, once the questions are over.
TEST_F(FrmCheckDBTest, EntriesOfNamesThatAreNoUsersAreAskedOneByOne) {
    // bob is the only user, so Ghost in the admins file, Phantom in the disabled file and NOBODY
    // in the passwords file each name nobody.
    install.write(InstallFile::UserNames, crlf({"bob"}));
    install.write(InstallFile::Passwords,
                  crlf({passwordLine("BOB", "100"), passwordLine("NOBODY", "100")}));
    install.write(InstallFile::Admins, crlf({"bob", "Ghost"}));
    install.write(InstallFile::Disabled, crlf({"Phantom"}));
    struct Case {
        MessageAnswer ghost, phantom, nobody;
        std::string admins, disabled, passwords;
        bool finished;
    };
    const std::string ghostKept = crlf({"bob", "Ghost"});
    const std::string phantomKept = crlf({"Phantom"});
    const std::string nobodyKept =
        crlf({passwordLine("BOB", "100"), passwordLine("NOBODY", "100")});
    // The second case answers Yes to the admins and passwords entries only, so only those two
    // files lose a line. The third case answers Yes to Phantom and then cancels: the run ends
    // without the closing box, yet Phantom is still removed, leaving the disabled file empty
    // rather than holding a blank line.
    const Case cases[] = {
        {MessageAnswer::No, MessageAnswer::No, MessageAnswer::No, ghostKept, phantomKept,
         nobodyKept, true},
        {MessageAnswer::Yes, MessageAnswer::No, MessageAnswer::Yes, crlf({"bob"}), phantomKept,
         crlf({passwordLine("BOB", "100")}), true},
        {MessageAnswer::No, MessageAnswer::Yes, MessageAnswer::Cancel, ghostKept, "", nobodyKept,
         false},
    };
    // Each case restores the three files and deletes the log first, because the previous case may
    // have changed them. The same dialog is opened again each time.
    for (const Case& c : cases) {
        install.write(InstallFile::Admins, ghostKept);
        install.write(InstallFile::Disabled, phantomKept);
        install.write(InstallFile::Passwords, nobodyKept);
        install.remove(InstallFile::AdminLog);
        open();
        fake.messages.expect(QStringLiteral("Entry Without User"),
                             entryWithoutUser("APREFS.INI", "Ghost"), c.ghost);
        fake.messages.expect(QStringLiteral("Entry Without User"),
                             entryWithoutUser("DISABLE.INI", "Phantom"), c.phantom);
        fake.messages.expect(QStringLiteral("Entry Without User"),
                             entryWithoutUser("PFILE.INI", "NOBODY"), c.nobody);
        // Only a run that is not cancelled ends with the closing box.
        if (c.finished) fake.messages.expect(QStringLiteral("Information"), kFinished);
        click(*form, "startCheck");
        fake.messages.verifyAllShown();
        EXPECT_EQ(install.read(InstallFile::Admins), c.admins);
        EXPECT_EQ(install.read(InstallFile::Disabled), c.disabled);
        EXPECT_EQ(install.read(InstallFile::Passwords), c.passwords);
        // A log is expected exactly when some file lost an entry. In the first case all answers
        // are No, so no log file may appear; the other two cases each removed something.
        const bool anyYes =
            c.admins != ghostKept || c.disabled != phantomKept || c.passwords != nobodyKept;
        EXPECT_EQ(install.exists(InstallFile::AdminLog), anyYes);
    }
}

TEST_F(FrmCheckDBTest, CancelEndsTheRunWithoutTheClosingMessage) {
    open();
    fake.messages.expect(QStringLiteral("No Password Entry"), noPasswordEntry("ann"),
                         MessageAnswer::Cancel);
    // Return activates the default Start button, as the layout test checks.
    QTest::keyClick(form.get(), Qt::Key_Return);
    fake.messages.verifyAllShown();
    // Cancel at the first question ends the run with nothing more: no "Long Name" question and no
    // closing box.
    EXPECT_EQ(fake.messages.shown().size(), 1u);
    EXPECT_EQ(install.read(InstallFile::UserNames), crlf({"ann", "bob", kLongName}));
    // Nothing was deleted, so no log file is created.
    EXPECT_FALSE(install.exists(InstallFile::AdminLog));
}

TEST_F(FrmCheckDBTest, NoUsersIsAnExclamationAndEndsTheRun) {
    // A user-names file holding only a blank line counts as having no users.
    install.write(InstallFile::UserNames, "\r\n");
    open();
    fake.messages.expect(QStringLiteral("No Users"),
                         QStringLiteral("You have no users.  Please create at least one user, "
                                        "then re-run this test."));
    click(*form, "startCheck");
    fake.messages.verifyAllShown();
    // Asserted so the icon check below never reads past the end.
    ASSERT_EQ(fake.messages.shown().size(), 1u);
    EXPECT_EQ(fake.messages.shown()[0].icon, MessageIcon::Exclamation);
}

TEST_F(FrmCheckDBTest, AMissingPasswordFileIsNamedAndNothingIsChanged) {
    install.remove(InstallFile::Passwords);
    open();
    // The expected text comes from the same failure-text function and the same file and operation,
    // so the test does not depend on the wording.
    fake.messages.expect(
        kApplicationTitle,
        fromCp1252(failureText(Status::failure(InstallFile::Passwords, FileOperation::Read),
                               session.installDir, Consequence::NothingChanged)));
    click(*form, "startCheck");
    fake.messages.verifyAllShown();
    // The failure comes before any question, and the user-names file is left as it was.
    EXPECT_EQ(install.read(InstallFile::UserNames), crlf({"ann", "bob", kLongName}));
    EXPECT_FALSE(install.exists(InstallFile::Passwords));
}

// A deletion that fails ends the run with the message naming the file; the user is asked once.
// A deletion whose log line cannot be written stands; the run goes on and says so once.
TEST_F(FrmCheckDBTest, ADeletionMissingFromTheLogIsToldOnceAndTheRunGoesOn) {
    // A directory at the log file's path makes writing the log fail while the user files stay
    // writable.
    std::filesystem::create_directories(install.root() / "logs" / "admin.txt");
    open();
    fake.messages.expect(QStringLiteral("No Password Entry"), noPasswordEntry("ann"),
                         MessageAnswer::Yes);
    fake.messages.expect(QStringLiteral("Long Name"), longName(fromCp1252(kLongName)),
                         MessageAnswer::Yes);
    // The log failure is told once, after the last question, although two deletions lack their log
    // lines.
    fake.messages.expect(kApplicationTitle, fromCp1252(logFailureText(session.installDir)));
    fake.messages.expect(QStringLiteral("Information"), kFinished);
    click(*form, "startCheck");
    fake.messages.verifyAllShown();
    // Both deletions stand despite the missing log lines.
    EXPECT_EQ(install.read(InstallFile::UserNames), crlf({"bob"}));
}

TEST_F(FrmCheckDBTest, AFailingDeletionIsNamedAndEndsTheRun) {
    FaultyFileSystem faulty;
    Platform platform = fake.withFiles(faulty);
    // Replacing the pointer destroys the fixture's dialog; the new one reaches the files through
    // the faulty file system.
    form = std::make_unique<frmCheckDB>(DialogContext{platform, session, mainWindow});
    open();
    // A run cancelled at the first question counts the file operations before it.
    faulty.failOperation(0);
    fake.messages.expect(QStringLiteral("No Password Entry"), noPasswordEntry("ann"),
                         MessageAnswer::Cancel);
    click(*form, "startCheck");
    // The count of file operations up to the first question, read after the cancelled run.
    const long beforeTheQuestion = faulty.operations();

    // The first step of the deletion: reading usernams.ini before anything is written, so
    // the all-or-nothing deletion changed nothing.
    faulty.failOperation(beforeTheQuestion + 1);
    fake.messages.expect(QStringLiteral("No Password Entry"), noPasswordEntry("ann"),
                         MessageAnswer::Yes);
    fake.messages.expect(
        kApplicationTitle,
        fromCp1252(failureText(Status::failure(InstallFile::UserNames, FileOperation::Read),
                               session.installDir, Consequence::NothingChanged)));
    click(*form, "startCheck");
    fake.messages.verifyAllShown();
    // Confirms that the fault was actually hit, so the unchanged files below prove something.
    EXPECT_TRUE(faulty.faultInjected());
    EXPECT_EQ(install.read(InstallFile::UserNames), crlf({"ann", "bob", kLongName}));
    EXPECT_FALSE(install.exists(InstallFile::AdminLog));
    // A failed run leaves Start enabled for another try.
    EXPECT_TRUE(control<QPushButton>(*form, "startCheck")->isEnabled());
}

TEST_F(FrmCheckDBTest, CloseEscAndTheCloseBoxReturnToTheMainWindow) {
    expectEveryWayOutReturns(mainWindow,
                             [this] {
                                 open();
                                 return form.get();
                             },
                             {
                                 {"Close", [this] { click(*form, "command3d1"); }},
                                 {"Esc",
                                  [this] {
                                      // The key goes to a child button, yet it closes the dialog
                                      // just as Close does.
                                      QTest::keyClick(control<QPushButton>(*form, "startCheck"),
                                                      Qt::Key_Escape);
                                  }},
                                 {"close box", [this] { form->close(); }},
                             });
    // None of the three ways out asks anything.
    EXPECT_TRUE(fake.messages.shown().empty());
}

// While a check runs the window handles its events: a second Start does nothing, and a Close
// stops the run and then closes the dialog, with no further question.
TEST_F(FrmCheckDBTest, StartIsNotReenteredAndCloseStopsARunningCheck) {
    // An empty admins file, without even a line ending, also counts as having no administrators.
    install.write(InstallFile::Admins, "");
    open();
    // A zero-delay timer fires only when the running check lets the event loop turn, so the lambda
    // sees the dialog in the middle of a run.
    QTimer::singleShot(0, form.get(), [this] {
        EXPECT_TRUE(form->isChecking());
        EXPECT_FALSE(control<QPushButton>(*form, "startCheck")->isEnabled());
        // Return would activate the default Start; mid-run it starts nothing, as the one closing
        // box below shows.
        QTest::keyClick(form.get(), Qt::Key_Return);
        EXPECT_FALSE(control<QLabel>(*form, "checkStage")->text().isEmpty());
    });
    // The information box comes once, from the one run.
    fake.messages.expect(QStringLiteral("No Administrators"), kNoAdministratorsText);
    fake.messages.expect(QStringLiteral("No Password Entry"), noPasswordEntry("ann"),
                         MessageAnswer::No);
    fake.messages.expect(QStringLiteral("Long Name"), longName(fromCp1252(kLongName)),
                         MessageAnswer::No);
    fake.messages.expect(QStringLiteral("Information"), kFinished);
    // Blocks until the run ends, with the timed lambda having run inside it.
    click(*form, "startCheck");
    fake.messages.verifyAllShown();
    EXPECT_FALSE(form->isChecking());

    // This Close is queued to arrive during the second run.
    QTimer::singleShot(0, form.get(), [this] { click(*form, "command3d1"); });
    // No answers are scripted for this run; the queued Close stops it before any question, so the
    // count of shown boxes stays at four.
    click(*form, "startCheck");
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(mainWindow.isEnabled());
    // The main window is given back exactly once, by the Close.
    EXPECT_EQ(mainWindow.returns, 1);
    EXPECT_EQ(fake.messages.shown().size(), 4u);
}

}  // namespace
}  // namespace dw::test
