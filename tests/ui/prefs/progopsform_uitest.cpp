// The Preferences dialog driven through its widgets, with the files compared byte for byte.
#include <QLabel>
#include <functional>
#include <memory>

#include "support/wayouttestkit.h"
#include "ui/editor/editortestkit.h"
#include "ui/prefs/progOpsForm.h"

namespace dw::test {
namespace {

// The label and the text box carry the same tooltip.
const QString kWelcomeTip =
    QStringLiteral("This is the message that each user is welcomed with at startup.");
const QString kInvalidWelcomeTitle = QStringLiteral("Invalid Welcome Message");

class ProgOpsFormTest : public EditorTest {
  protected:
    // The form is built here but reads the files when it is shown. The boot.ini test changes a
    // file after construction, and open() still sees the change.
    ProgOpsFormTest() {
        install.write(InstallFile::AskForPassword, " 1 \r\n");
        install.write(InstallFile::LockerEnabled, "0\r\n");
        install.write(InstallFile::Welcome, "Hello, world\r\n");
        install.write(InstallFile::ConfirmDelete, " 1 \r\n");
        install.write(InstallFile::AdminLog, "");
        form = std::make_unique<progOpsForm>(DialogContext{fake.platform, session, mainWindow});
    }

    // As the main window's Preferences command does it.
    void open() {
        // The main window is disabled first, so each way out can be checked for enabling it again.
        mainWindow.setEnabled(false);
        form->show();
    }

    bool checked(const char* name) { return checkBox(*form, name)->isChecked(); }
    QString welcome() { return textBox(*form, "welcomeMsg")->text(); }

    void expectShown(const QString& message, bool locker, bool ask, bool confirm) {
        EXPECT_EQ(welcome(), message);
        EXPECT_EQ(checked("enableDoorwarden"), locker);
        EXPECT_EQ(checked("askForAdminPass"), ask);
        EXPECT_EQ(checked("confirmDel"), confirm);
    }

    // mainWindow.returns counts how many times the dialog handed control back; each closing adds
    // exactly one.
    void expectReturned(int returns) {
        EXPECT_FALSE(form->isVisible());
        EXPECT_TRUE(mainWindow.isEnabled());
        EXPECT_EQ(mainWindow.returns, returns);
    }

    std::unique_ptr<progOpsForm> form;
};

TEST_F(ProgOpsFormTest, ControlsCaptionsTipsPlacesAndTabOrder) {
    open();
    EXPECT_EQ(form->windowTitle(), "Preferences");
    expectControls(
        *form,
        {
            {"Frame1",
             "QGroupBox",
             QStringLiteral("Startup Options"),
             {},
             QRect(120, 120, 5190, 1500)},
            {"Label1", "QLabel", QStringLiteral(" Welcome Message:"), kWelcomeTip},
            {"welcomeMsg", "QLineEdit", QStringLiteral("Hello, world"), kWelcomeTip},
            {"enableDoorwarden", "QCheckBox", QStringLiteral("&Enable Doorwarden"),
             QStringLiteral("Use this box to enable/disable Doorwarden without removing the "
                            "commands from your startup files.")},
            {"Frame2", "QGroupBox", QStringLiteral("Administration Options")},
            {"askForAdminPass", "QCheckBox", QStringLiteral("Ask for &Password on Startup"),
             QStringLiteral("When Doorwarden Administration starts, this box determines if it "
                            "will ask for the password or not.")},
            {"confirmDel", "QCheckBox", QStringLiteral("Confirm on &Delete"),
             QStringLiteral("When you delete somebody, Doorwarden will ask first if this box is "
                            "checked.")},
            {"saveButton", "QPushButton", QStringLiteral("&Save"), QString()},
            {"cancelButton", "QPushButton", QStringLiteral("&Cancel"), QString()},
            {"security", "QPushButton", QStringLiteral("&Advanced Security..."),
             QStringLiteral("Lets you set up advanced security options such as a Strokeguard, "
                            "and install Doorwarden so that it runs at startup.")},
        });
    // Checks that no control's caption is cut off at its shown size.
    expectNoClippedText(*form);
    // The label is the text box's buddy, so its access key focuses the message.
    EXPECT_EQ(control<QLabel>(*form, "Label1")->buddy(), textBox(*form, "welcomeMsg"));
    // Typing is limited to 80 characters. A longer stored message is still shown whole, as
    // ALongerStoredMessageIsShownWhole checks.
    EXPECT_EQ(textBox(*form, "welcomeMsg")->maxLength(), 80);

    // Top to bottom: the label, the message, the locker box; then the second frame; then the
    // buttons, the security program's at the left and Save at the right.
    const auto top = [&](const char* name) {
        // Each control's origin is mapped into the form's own coordinates. Controls inside
        // different frames can then be compared directly.
        QWidget* widget = control<QWidget>(*form, name);
        return widget->mapTo(form.get(), QPoint(0, 0));
    };
    EXPECT_LT(top("Label1").y(), top("welcomeMsg").y());
    EXPECT_LT(top("welcomeMsg").y(), top("enableDoorwarden").y());
    // The bottom of Frame1 must lie above the top of Frame2, so the two frames do not overlap.
    EXPECT_LT(top("Frame1").y() + control<QWidget>(*form, "Frame1")->height(), top("Frame2").y());
    EXPECT_LT(top("askForAdminPass").y(), top("confirmDel").y());
    EXPECT_LT(top("confirmDel").y(), top("security").y());
    EXPECT_LT(top("security").x(), top("cancelButton").x());
    EXPECT_LT(top("cancelButton").x(), top("saveButton").x());

    // Save comes before Cancel in the tab order, even though it stands to the right of Cancel on
    // screen.
    EXPECT_EQ(tabOrder(textBox(*form, "welcomeMsg")),
              (std::vector<std::string>{"welcomeMsg", "enableDoorwarden", "askForAdminPass",
                                        "confirmDel", "saveButton", "cancelButton", "security"}));
    EXPECT_EQ(form->focusWidget(), textBox(*form, "welcomeMsg"));
}

TEST_F(ProgOpsFormTest, LoadShowsWhatEachFileSays) {
    struct Case {
        const char* label;
        std::string prog, boot, welcome, remove;
        QString message;
        bool locker, ask, confirm;
    };
    // " 1 " and "1.0" check a box, while "1.5", "2" and an empty file leave it unchecked. Only the
    // welcome file's first line is shown, with its spaces and quotes kept. The bytes \xC9 and \xE9
    // come out as É and é.
    const Case cases[] = {
        {"printed forms", " 1 \r\n", " 1 \r\n", " Hi, \"you\" \r\nsecond\r\n", " 1 \r\n",
         QStringLiteral(" Hi, \"you\" "), true, true, true},
        {"bare forms", "1.0\r\n", "1\r\n", "\xC9t\xE9\r\n", "1\r\n",
         QStringLiteral("\u00C9t\u00E9"), true, true, true},
        {"no ones", "1.5\r\n", "2\r\n", "\r\n", "2\r\n", QString(), false, false, false},
        {"empty files", "", "", "", "", QString(), false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        install.write(InstallFile::AskForPassword, c.prog);
        install.write(InstallFile::LockerEnabled, c.boot);
        install.write(InstallFile::Welcome, c.welcome);
        install.write(InstallFile::ConfirmDelete, c.remove);
        // The form is rebuilt for each case so that it reads the freshly written files.
        form = std::make_unique<progOpsForm>(DialogContext{fake.platform, session, mainWindow});
        open();
        expectShown(c.message, c.locker, c.ask, c.confirm);
    }
    // The empty boot.ini was repaired to "0"; nothing else was written.
    EXPECT_EQ(install.read(InstallFile::LockerEnabled), "0\r\n");
    EXPECT_EQ(install.read(InstallFile::AskForPassword), "");
    // Loading writes nothing to the admin log.
    EXPECT_EQ(adminLog(), "");
}

// Something stands at boot.ini that cannot be replaced: it is not written, rather than created.
TEST_F(ProgOpsFormTest, ABootIniThatCannotBeReplacedIsReportedOnceAndShowsUnchecked) {
    install.remove(InstallFile::LockerEnabled);
    // A directory at boot.ini's path makes the repair write fail.
    std::filesystem::create_directory(install.root() / "data" / "boot.ini");
    // One message is expected, built with the same failureText and NothingChanged consequence. It
    // is checked right after open(), so it comes while the dialog is shown.
    fake.messages.expect(
        kApplicationTitle,
        fromCp1252(failureText(Status::failure(InstallFile::LockerEnabled, FileOperation::Write),
                               session.installDir, Consequence::NothingChanged)));
    open();
    fake.messages.verifyAllShown();
    EXPECT_TRUE(form->isVisible());
    // The locker box shows unchecked because boot.ini has no readable value. The other three
    // controls come from the fixture's files.
    expectShown(QStringLiteral("Hello, world"), false, true, true);
}

TEST_F(ProgOpsFormTest, SaveByButtonOrEnterWritesTheFourFilesAndTwoLogLines) {
    // The round is run twice, once by the Save button and once by Return in a check box. Both must
    // save the same way.
    for (const bool byEnter : {false, true}) {
        SCOPED_TRACE(byEnter ? "Enter" : "Save");
        install.write(InstallFile::AdminLog, "");
        // A new form and an emptied log for each round mean the log check sees only this round's
        // lines.
        form = std::make_unique<progOpsForm>(DialogContext{fake.platform, session, mainWindow});
        const int returnsBefore = mainWindow.returns;
        open();
        type(*form, "welcomeMsg", QStringLiteral("Welcome, \"user\""), true);
        // The é is saved as the single byte \xE9, and the quotes are written unchanged.
        textBox(*form, "welcomeMsg")->insert(QStringLiteral(" \u00E9lite"));
        toggle(*form, "enableDoorwarden");
        toggle(*form, "askForAdminPass");
        if (byEnter) {
            QTest::keyClick(checkBox(*form, "confirmDel"), Qt::Key_Return);
        } else {
            click(*form, "saveButton");
        }
        EXPECT_EQ(install.read(InstallFile::Welcome), "Welcome, \"user\" \xE9lite\r\n");
        // Values are always written in the padded form " 1 " or " 0 ", whatever form they were
        // read in.
        EXPECT_EQ(install.read(InstallFile::LockerEnabled), " 1 \r\n");
        EXPECT_EQ(install.read(InstallFile::AskForPassword), " 0 \r\n");
        EXPECT_EQ(install.read(InstallFile::ConfirmDelete), " 1 \r\n");
        // Only the two switched settings are logged. The changed welcome message and the unchanged
        // confirm box add no lines.
        EXPECT_EQ(adminLog(), logLine("   - Doorwarden was enabled") +
                                  logLine("   - Administration password turned off"));
        EXPECT_EQ(session.confirmOnDelete, "1");
        expectReturned(returnsBefore + 1);
        EXPECT_TRUE(fake.messages.shown().empty());
        // Back to how the files were for the next round.
        install.write(InstallFile::LockerEnabled, "0\r\n");
        install.write(InstallFile::AskForPassword, " 1 \r\n");
    }
}

// Enter pressed at once after an access key saves the box as the access key left it.
TEST_F(ProgOpsFormTest, EnterRightAfterAnAccessKeySavesTheNewState) {
    struct Case {
        Qt::Key accessKey;
        InstallFile file;
        const char* saved;
    };
    // E, P and D are the & letters of the three captions. From the files written below, saving
    // gives locker 0 to 1, ask 1 to 0 and confirm 1 to 0.
    const Case cases[] = {
        {Qt::Key_E, InstallFile::LockerEnabled, " 1 \r\n"},
        {Qt::Key_P, InstallFile::AskForPassword, " 0 \r\n"},
        {Qt::Key_D, InstallFile::ConfirmDelete, " 0 \r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(openedPath(c.file));
        install.write(InstallFile::LockerEnabled, "0\r\n");
        install.write(InstallFile::AskForPassword, " 1 \r\n");
        install.write(InstallFile::ConfirmDelete, " 1 \r\n");
        form = std::make_unique<progOpsForm>(DialogContext{fake.platform, session, mainWindow});
        open();
        // Keys are only sent once the dialog is the active window. Otherwise the Alt key could
        // reach another widget.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        // Each key goes to whatever holds focus at that moment, as a user's keys would.
        QTest::keyClick(QApplication::focusWidget(), c.accessKey, Qt::AltModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(install.read(c.file), c.saved);
    }
}

TEST_F(ProgOpsFormTest, CancelEscAndTheCloseBoxWriteNothing) {
    // The snapshot is taken before anything is opened. A write made by any way out would then show
    // as a difference.
    const auto before = snapshot();
    expectEveryWayOutReturns(
        mainWindow,
        [this] {
            // The session is set before each opening, so the check can prove the toggled confirm
            // box did not reach it.
            session.confirmOnDelete = "1";
            open();
            type(*form, "welcomeMsg", QStringLiteral("changed"), true);
            toggle(*form, "enableDoorwarden");
            toggle(*form, "confirmDel");
            return form.get();
        },
        {
            {"Cancel", [this] { click(*form, "cancelButton"); }},
            {"Esc", [this] { QTest::keyClick(textBox(*form, "welcomeMsg"), Qt::Key_Escape); }},
            {"close box", [this] { form->close(); }},
        },
        [&] {
            EXPECT_EQ(snapshot(), before);
            EXPECT_EQ(session.confirmOnDelete, "1");
        });
}

// Save keeps the dialog loaded: the next showing shows what was saved, not the files, which are
// changed behind its back here to tell the two apart. Cancel unloads it: the files are read.
TEST_F(ProgOpsFormTest, AfterSaveTheNextShowingKeepsItsValuesAfterCancelItReadsTheFiles) {
    open();
    type(*form, "welcomeMsg", QStringLiteral("saved"), true);
    toggle(*form, "enableDoorwarden");
    click(*form, "saveButton");
    install.write(InstallFile::Welcome, "changed on disk\r\n");
    install.write(InstallFile::LockerEnabled, "0\r\n");

    open();
    expectShown(QStringLiteral("saved"), true, true, true);
    EXPECT_EQ(form->focusWidget(), textBox(*form, "welcomeMsg"));
    // Showing the saved dialog again writes nothing, so the file keeps the value put there behind
    // its back.
    EXPECT_EQ(install.read(InstallFile::LockerEnabled), "0\r\n");

    // Cancel unloads the dialog, so the next showing reads the files again: "changed on disk",
    // with the locker off.
    click(*form, "cancelButton");
    open();
    expectShown(QStringLiteral("changed on disk"), false, true, true);
}

TEST_F(ProgOpsFormTest, AFileThatCannotBeWrittenIsNamedAndTheDialogStaysOpen) {
    struct Case {
        InstallFile file;
        Consequence consequence;
        std::string welcomeAfter;
    };
    // The save is all or nothing: a file that cannot be written, the last one included,
    // leaves all four as they were.
    const Case cases[] = {
        {InstallFile::Welcome, Consequence::NothingChanged, "Hello, world\r\n"},
        {InstallFile::ConfirmDelete, Consequence::NothingChanged, "Hello, world\r\n"},
    };
    // First the first file of the save and then the last is made read-only. In both cases the
    // welcome file keeps its old text.
    for (const Case& c : cases) {
        SCOPED_TRACE(openedPath(c.file));
        install.write(InstallFile::Welcome, "Hello, world\r\n");
        install.write(InstallFile::ConfirmDelete, " 1 \r\n");
        form = std::make_unique<progOpsForm>(DialogContext{fake.platform, session, mainWindow});
        // The session is set to "1", so the test can see that a failed save leaves it alone.
        session.confirmOnDelete = "1";
        makeReadOnly(c.file);
        open();
        type(*form, "welcomeMsg", QStringLiteral("typed"), true);
        toggle(*form, "confirmDel");
        fake.messages.expect(kApplicationTitle,
                             fromCp1252(failureText(Status::failure(c.file, FileOperation::Write),
                                                    session.installDir, c.consequence)));
        click(*form, "saveButton");
        fake.messages.verifyAllShown();
        EXPECT_EQ(lastIcon(fake.messages), MessageIcon::Exclamation);
        EXPECT_TRUE(form->isVisible());
        // The main window stays disabled because the dialog has not handed control back.
        EXPECT_FALSE(mainWindow.isEnabled());
        // The typed message and the unchecked confirm box survive the failure, so the user can
        // retry.
        expectShown(QStringLiteral("typed"), false, true, false);
        EXPECT_EQ(install.read(InstallFile::Welcome), c.welcomeAfter);
        EXPECT_EQ(install.read(InstallFile::ConfirmDelete), " 1 \r\n");
        EXPECT_EQ(adminLog(), "");
        EXPECT_EQ(session.confirmOnDelete, "1");
        // Write permission is given back so the next round and the cleanup can write the file.
        // Cancel then closes the dialog.
        std::filesystem::permissions(install.root() / TempInstall::relativeOf(c.file),
                                     std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
        click(*form, "cancelButton");
    }
}

TEST_F(ProgOpsFormTest, AWelcomeMessageThatCannotBeStoredIsRefused) {
    struct Case {
        const char* label;
        QString message;
        QString reason;
    };
    // Each kind of message has its own reason text. The 81 x's are one more than the 80 allowed.
    const Case cases[] = {
        {"outside Windows-1252", QStringLiteral("Hello \u0100dam"),
         QStringLiteral("The welcome message can only contain characters of the Windows-1252 "
                        "character set.  Please change the message.")},
        {"line break", QStringLiteral("Hello\nworld"),
         QStringLiteral("The welcome message must be a single line.  Please remove the line "
                        "break.")},
        {"stored longer than 80", QString(81, QLatin1Char('x')),
         QStringLiteral("The welcome message can be at most 80 characters long.  Please shorten "
                        "it.")},
    };
    open();
    // The snapshot is taken after opening, so any repair made while loading is not counted as a
    // save.
    const auto before = snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The limit is raised so that setText can place 81 characters, as a longer stored message
        // would.
        textBox(*form, "welcomeMsg")->setMaxLength(200);  // as for a longer stored message
        textBox(*form, "welcomeMsg")->setText(c.message);
        fake.messages.expect(kInvalidWelcomeTitle, c.reason);
        click(*form, "saveButton");
        fake.messages.verifyAllShown();
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(ProgOpsFormTest, ALongerStoredMessageIsShownWhole) {
    const std::string stored(90, 'w');
    install.write(InstallFile::Welcome, stored + "\r\n");
    open();
    // All 90 characters are shown; the typing limit is not applied to loaded text.
    EXPECT_EQ(welcome(), QString::fromStdString(stored));
}

TEST_F(ProgOpsFormTest, AdvancedSecurityStartsTheSecurityProgramAndStaysOpen) {
    const std::string commandLine = install.dir().text() + "\\secure.exe";
    open();
    click(*form, "security");
    // The fake launcher records each start it is asked for. Exactly one, in the Windows form with
    // NormalWithFocus, is expected.
    ASSERT_EQ(fake.launcher.started.size(), 1u);
    EXPECT_EQ(fake.launcher.started[0], std::make_pair(commandLine, WindowStyle::NormalWithFocus));
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(fake.messages.shown().empty());

    // When the start fails and the fake gives no other path, the message names the command line as
    // it was given.
    fake.launcher.succeeds = false;
    fake.messages.expect(kApplicationTitle,
                         QStringLiteral("The security program could not be started with the "
                                        "command line:  ") +
                             fromCp1252(commandLine));
    click(*form, "security");
    fake.messages.verifyAllShown();
    EXPECT_TRUE(form->isVisible());
    // Neither a start nor a failed start writes to the admin log.
    EXPECT_EQ(adminLog(), "");
}

TEST_F(ProgOpsFormTest, ASecurityProgramThatDoesNotStartIsNamedAsThisMachineTriedIt) {
    fake.launcher.succeeds = false;
    // When the launcher reports the path it actually tried, the message names that path instead of
    // the Windows command line.
    fake.launcher.triedInstead = "/opt/dw/secure.exe";
    open();
    fake.messages.expect(kApplicationTitle,
                         QStringLiteral("The security program could not be started with the "
                                        "command line:  /opt/dw/secure.exe"));
    click(*form, "security");
    fake.messages.verifyAllShown();
}

}  // namespace
}  // namespace dw::test
