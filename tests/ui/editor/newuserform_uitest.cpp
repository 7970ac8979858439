// The New User dialog driven through its widgets, with the files compared byte for byte.
#include <QStyle>
#include <memory>

#include "ui/editor/editortestkit.h"
#include "ui/editor/newUserForm.h"

namespace dw::test {
namespace {

// ann is the only user, an administrator who may change her password; the other flag files start
// empty.
class NewUserFormTest : public EditorTest {
  protected:
    NewUserFormTest() {
        install.write(InstallFile::UserNames, crlf({"ann"}));
        install.write(InstallFile::Passwords, crlf({passwordLine("ANN", "0")}));
        install.write(InstallFile::Admins, crlf({"ann"}));
        install.write(InstallFile::Disabled, "");
        install.write(InstallFile::CanChange, crlf({"ann"}));
        install.write(InstallFile::MustChange, "");
        install.write(InstallFile::Repair, "");
        // One dialog per test, reopened by open(), so what survives Cancel or the close box can be
        // observed.
        form = std::make_unique<newUserForm>(DialogContext{fake.platform, session, mainWindow});
    }

    // As the main window's New command does it.
    void open() {
        // Each test that closes the dialog checks the main window is enabled again.
        mainWindow.setEnabled(false);
        form->show();
    }

    void fill(const QString& name, const QString& password, const QString& confirm) {
        type(*form, "userName", name);
        type(*form, "userPass", password);
        type(*form, "userConfirm", confirm);
    }

    bool checked(const char* name) { return checkBox(*form, name)->isChecked(); }
    QString text(const char* box) { return textBox(*form, box)->text(); }

    std::unique_ptr<newUserForm> form;
};

// Next keeps the dialog open and the main window disabled, empties all three boxes and puts focus
// back in the name box.
TEST_F(NewUserFormTest, NextTwiceAppendsBothUsersAndCarriesTheRightsOver) {
    open();
    fill("bob", "abc", "abc");
    // From the defaults checked at the end of the close-box test, these turn Administrator on, Log
    // In off and Must Change on, with Change Password left on.
    toggle(*form, "isAdmin");
    toggle(*form, "logIn");
    toggle(*form, "mustChangePass");
    click(*form, "saveButton");

    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(mainWindow.isEnabled());
    EXPECT_EQ(text("userName"), "");
    EXPECT_EQ(text("userPass"), "");
    EXPECT_EQ(text("userConfirm"), "");
    EXPECT_EQ(form->focusWidget(), textBox(*form, "userName"));

    // The second user gets the rights left from the first; Enter runs Next.
    fill("carol", "", "");
    // Return in a text box runs the default button, which is Next.
    QTest::keyClick(textBox(*form, "userConfirm"), Qt::Key_Return);

    // Next appends, so bob and carol follow ann in the order added.
    EXPECT_EQ(install.read(InstallFile::UserNames), crlf({"ann", "bob", "carol"}));
    // These codes agree with the rule noted in the Done test: abc gives 97 + 98 + 99 = 294, times
    // 20 is 5880; an empty password gives 0.
    EXPECT_EQ(
        install.read(InstallFile::Passwords),
        crlf({passwordLine("ANN", "0"), passwordLine("BOB", "5880"), passwordLine("CAROL", "0")}));
    EXPECT_EQ(install.read(InstallFile::Admins), crlf({"ann", "bob", "carol"}));
    // Log In was turned off, so both users land in the disable file.
    EXPECT_EQ(install.read(InstallFile::Disabled), crlf({"bob", "carol"}));
    EXPECT_EQ(install.read(InstallFile::CanChange), crlf({"ann", "bob", "carol"}));
    EXPECT_EQ(install.read(InstallFile::MustChange), crlf({"bob", "carol"}));
    EXPECT_EQ(install.read(InstallFile::Repair), "");
    // Next appends: the two main files are never rewritten. Every flag file is.
    EXPECT_FALSE(dataExists("usernams.old"));
    EXPECT_FALSE(dataExists("pfile.old"));
    // The backup holds the administrators file as it was before carol's rewrite: ann and bob.
    EXPECT_EQ(data("aprefs.old"), crlf({"ann", "bob"}));
    EXPECT_TRUE(dataExists("repair.old"));
    EXPECT_EQ(adminLog(),
              logLine("   - User added - 'bob'") + logLine("   - User added - 'carol'"));
    // The session's current user follows the last user added.
    EXPECT_EQ(session.currentUser, "carol");
    EXPECT_TRUE(checked("isAdmin"));
    // The check boxes keep their state after Next, which is why carol got bob's rights.
    EXPECT_FALSE(checked("logIn"));
    EXPECT_TRUE(form->isVisible());
}

// Done puts the new user first in the names and passwords files, keeping a .old copy of each,
// where Next appends.
TEST_F(NewUserFormTest, DoneWritesTheNewUserFirstAndCloses) {
    open();
    fill("Dave Smith", "x", "x");
    click(*form, "doneButton");

    EXPECT_EQ(install.read(InstallFile::UserNames), crlf({"Dave Smith", "ann"}));
    EXPECT_EQ(data("usernams.old"), crlf({"ann"}));
    // x is 120; 120 * 20 = 2400.
    EXPECT_EQ(install.read(InstallFile::Passwords),
              crlf({passwordLine("DAVE SMITH", "2400"), passwordLine("ANN", "0")}));
    EXPECT_EQ(install.read(InstallFile::Admins), crlf({"ann"}));
    EXPECT_EQ(install.read(InstallFile::Disabled), "");
    // The flag file is appended to even though the name went first in the names file; Change
    // Password is on by default.
    EXPECT_EQ(install.read(InstallFile::CanChange), crlf({"ann", "Dave Smith"}));
    EXPECT_EQ(install.read(InstallFile::MustChange), "");
    EXPECT_EQ(adminLog(), logLine("   - User added - 'Dave Smith'"));
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_EQ(text("userName"), "");
    EXPECT_EQ(text("userPass"), "");
}

// One refused entry: what is typed, the box expected, and what each text box holds afterwards.
struct Refusal {
    const char* label;
    QString name, password, confirm;
    QString title, message;
    QString nameAfter, passwordAfter, confirmAfter;
    // Field not read here; focusAfter is the one this test skips when null.
    const char* focusAfter;  // nullptr: not checked
};

// Refusals take no account of case: aBc does not confirm abc, and ANN is taken by ann. Blank
// clears all, a mismatch clears only the passwords, a duplicate clears only the name.
TEST_F(NewUserFormTest, EachValidationFailureWritesNothingAndLeavesTheBoxesAsDocumented) {
    const Refusal cases[] = {
        {"blank name", "", "abc", "abc", "Blank User", "Can't create a blank user.", "", "", "",
         "userName"},
        {"passwords differ in case", "bob", "abc", "aBc", "Passwords Don't Match",
         "The passwords in the Password box and in the Confirm box do not match.  Please re-type "
         "them.",
         "bob", "", "", "userPass"},
        {"name exists in another case", "ANN", "abc", "abc", "User Already Exists",
         "That user already exists.  Please user another name.", "", "abc", "abc", nullptr},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.label);
        const auto before = snapshot();
        open();
        fill(c.name, c.password, c.confirm);
        fake.messages.expect(c.title, c.message);
        click(*form, "saveButton");
        fake.messages.verifyAllShown();

        EXPECT_EQ(lastIcon(fake.messages), MessageIcon::Exclamation);
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(text("userName"), c.nameAfter);
        EXPECT_EQ(text("userPass"), c.passwordAfter);
        EXPECT_EQ(text("userConfirm"), c.confirmAfter);
        if (c.focusAfter != nullptr) {
            EXPECT_EQ(form->focusWidget(), textBox(*form, c.focusAfter));
        }
        EXPECT_TRUE(form->isVisible());
        EXPECT_FALSE(mainWindow.isEnabled());
        // Cancel closes the dialog so the next case opens it fresh.
        click(*form, "cancelButton");
    }
    // Only the duplicate case touches the current user, and it leaves it empty.
    EXPECT_EQ(session.currentUser, "");  // the duplicate clears it
}

// Unlike Next, which says "Blank User", Done with no name just closes and still clears the
// password box.
TEST_F(NewUserFormTest, DoneWithABlankNameClosesWithoutAWord) {
    const auto before = snapshot();
    open();
    fill("", "abc", "abc");
    click(*form, "doneButton");

    EXPECT_TRUE(fake.messages.shown().empty());
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_EQ(text("userPass"), "");
}

// The disable file holds eve in two cases and another line; allowing log in drops both eve lines
// and keeps x.
TEST_F(NewUserFormTest, AddingWithLogInAllowedRemovesAStaleDisableLine) {
    install.write(InstallFile::Disabled, crlf({"EVE", "x", "eve"}));
    open();
    fill("eve", "", "");
    click(*form, "saveButton");

    EXPECT_EQ(install.read(InstallFile::Disabled), crlf({"x"}));
    EXPECT_EQ(adminLog(), logLine("   - User added - 'eve'"));
}

TEST_F(NewUserFormTest, EnterRunsNextEvenOnTheDoneButtonAndEscCancels) {
    open();
    fill("bob", "", "");
    QPushButton* done = control<QPushButton>(*form, "doneButton");
    done->setFocus();
    // The default button runs even when Done has focus, so this adds by appending.
    QTest::keyClick(done, Qt::Key_Return);

    EXPECT_EQ(install.read(InstallFile::UserNames),
              crlf({"ann", "bob"}));  // appended: Next, not Done
    EXPECT_TRUE(form->isVisible());

    const auto before = snapshot();
    fill("carol", "pw", "pw");
    // Esc cancels from any box: nothing written, the boxes emptied, the main window enabled again.
    QTest::keyClick(textBox(*form, "userPass"), Qt::Key_Escape);
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_EQ(text("userName"), "");
    EXPECT_EQ(text("userPass"), "");
    EXPECT_EQ(text("userConfirm"), "");
}

// Cancel keeps the check boxes but empties the name; the close box puts every check box back to
// its default.
TEST_F(NewUserFormTest, CheckBoxesOutliveCancelButNotTheCloseBox) {
    open();
    EXPECT_EQ(form->focusWidget(), textBox(*form, "userName"));
    toggle(*form, "isAdmin");
    toggle(*form, "allowChangePass");
    toggle(*form, "repair");
    type(*form, "userName", "half typed");
    click(*form, "cancelButton");
    EXPECT_TRUE(mainWindow.isEnabled());

    open();
    EXPECT_EQ(text("userName"), "");
    EXPECT_TRUE(checked("isAdmin"));
    EXPECT_FALSE(checked("allowChangePass"));
    EXPECT_TRUE(checked("repair"));

    form->close();  // the window's close box
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(mainWindow.isEnabled());

    open();
    EXPECT_FALSE(checked("isAdmin"));
    EXPECT_TRUE(checked("logIn"));
    EXPECT_TRUE(checked("allowChangePass"));
    EXPECT_FALSE(checked("mustChangePass"));
    EXPECT_FALSE(checked("repair"));
    EXPECT_TRUE(fake.messages.shown().empty());
}

// The 26 letters are cut to the first 18, a through r, and that shorter name is what Next writes.
TEST_F(NewUserFormTest, PastedNameIsCutToEighteenCharacters) {
    open();
    form->setUserName("abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(text("userName"), "abcdefghijklmnopqr");
    click(*form, "saveButton");
    EXPECT_EQ(install.read(InstallFile::UserNames), crlf({"ann", "abcdefghijklmnopqr"}));
}

// The dialog stays open after each refusal, so one open serves all names; the snapshot is compared
// once, after all five.
TEST_F(NewUserFormTest, NamesTheFilesCannotHoldAreRefusedOnCommit) {
    const auto before = snapshot();
    open();
    for (const UnsafeName& c : kUnsafeNames) {
        SCOPED_TRACE(c.label);
        form->setUserName(c.name);
        type(*form, "userPass", "pw", true);
        type(*form, "userConfirm", "pw", true);
        fake.messages.expect("Invalid User Name", c.reason);
        click(*form, "saveButton");
        fake.messages.verifyAllShown();
        EXPECT_EQ(lastIcon(fake.messages), MessageIcon::Exclamation);
        // A refused name stays in its box as set, and the password is kept too.
        EXPECT_EQ(text("userName"), c.name);
        EXPECT_EQ(text("userPass"), "pw");
    }
    EXPECT_EQ(snapshot(), before);
}

TEST_F(NewUserFormTest, PasswordTheFilesCannotEncodeIsRefused) {
    const auto before = snapshot();
    open();
    type(*form, "userName", "bob");
    // QTest cannot type a character outside Latin-1; insert() is what a typed key ends in.
    textBox(*form, "userPass")->insert(QStringLiteral("\u0100bc"));
    textBox(*form, "userConfirm")->insert(QStringLiteral("\u0100bc"));
    fake.messages.expect("Invalid Password",
                         "The password contains a character that cannot be stored.  Please use "
                         "only characters of the Windows-1252 character set.");
    // Done refuses like Next: the password is cleared, the name kept, and the dialog stays open.
    click(*form, "doneButton");
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(text("userName"), "bob");
    EXPECT_EQ(text("userPass"), "");
    EXPECT_TRUE(form->isVisible());
}

// A read-only flag file is found before any write, so no backup is made and no log line is
// written.
TEST_F(NewUserFormTest, AFlagFileThatCannotBeRewrittenStopsTheAddBeforeAnythingIsWritten) {
    makeReadOnly(InstallFile::CanChange);
    const auto before = snapshot();
    open();
    fill("bob", "", "");
    // The default consequence says nothing was changed.
    fake.messages.expect("Doorwarden Pro", failedWriteText(InstallFile::CanChange));
    click(*form, "saveButton");

    fake.messages.verifyAllShown();
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(dataExists("usernams.old"));
    EXPECT_FALSE(dataExists("disable.old"));
    EXPECT_EQ(adminLog(), "");
    EXPECT_TRUE(form->isVisible());
}

// The user is added; the administrator hears once that the log could not be written.
TEST_F(NewUserFormTest, AnUnwritableLogIsReportedAndTheUserStaysAdded) {
    // A directory in the log's place makes the log append fail once the user is already written.
    std::filesystem::create_directory(install.root() /
                                      TempInstall::relativeOf(InstallFile::AdminLog));
    open();
    fill("bob", "", "");
    fake.messages.expect("Doorwarden Pro", fromCp1252(logFailureText(session.installDir)));
    click(*form, "saveButton");

    fake.messages.verifyAllShown();
    EXPECT_EQ(install.read(InstallFile::UserNames), crlf({"ann", "bob"}));
}

// Without the passwords file the add is stopped at the read step with the unreadable-file message.
TEST_F(NewUserFormTest, AMissingPasswordFileStopsBeforeAnythingIsWritten) {
    install.remove(InstallFile::Passwords);
    const auto before = snapshot();
    open();
    fill("bob", "", "");
    fake.messages.expect("Doorwarden Pro", unreadableText(InstallFile::Passwords));
    click(*form, "saveButton");
    EXPECT_EQ(snapshot(), before);
}

TEST_F(NewUserFormTest, ControlsCarryTheirNamesCaptionsTipsAndTabOrder) {
    open();
    EXPECT_EQ(form->windowTitle(), "New User");
    const EditorTips tips{
        QStringLiteral("Enter the user's name here."),
        QStringLiteral("Enter the user's password here."),
        QStringLiteral("Enter the user's password again."),
        QStringLiteral("Check this box to make the user an administrator."),
        QStringLiteral("Check this box to let the user log in."),
        QStringLiteral("Check this box to allow the user to change their own password."),
        QStringLiteral("Check this box to force the user to change their password."),
        QStringLiteral("Check this box to allow the user to disable Doorwarden for repairs."),
    };
    // A new user's boxes open empty.
    expectControls(
        *form, editorControlRows(
                   tips, QString(),
                   {
                       {"saveButton", "QPushButton", QStringLiteral("&Next ->"),
                        QStringLiteral("Creates the user and keeps the New User dialog open.")},
                       {"doneButton", "QPushButton", QStringLiteral("&Done"),
                        QStringLiteral("Creates the user and closes the New User dialog.")},
                       {"cancelButton", "QPushButton", QStringLiteral("&Cancel"),
                        QStringLiteral("Does not create the user and closes the New User dialog.")},
                   }));
    // Being the default button is what lets Return run Next from any box or from Done.
    EXPECT_TRUE(control<QPushButton>(*form, "saveButton")->isDefault());
    for (const char* box : {"userName", "userPass", "userConfirm"}) {
        // All three boxes take at most 18 characters, matching the cut a paste gets.
        EXPECT_EQ(textBox(*form, box)->maxLength(), 18) << box;
    }
    EXPECT_EQ(textBox(*form, "userName")->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(textBox(*form, "userPass")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(textBox(*form, "userConfirm")->echoMode(), QLineEdit::Password);
    for (const char* box : {"userPass", "userConfirm"}) {
        QLineEdit* edit = textBox(*form, box);
        // Hidden text is drawn with asterisks, read through the style hint for this box.
        EXPECT_EQ(edit->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, edit),
                  '*')
            << box;
    }
    EXPECT_EQ(control<QLabel>(*form, "Label1")->buddy(), textBox(*form, "userName"));

    // The repair box comes last, after the three buttons.
    const std::vector<std::string> expected{
        "userName",       "userPass",   "userConfirm", "isAdmin",      "logIn", "allowChangePass",
        "mustChangePass", "saveButton", "doneButton",  "cancelButton", "repair"};
    EXPECT_EQ(tabOrder(textBox(*form, "userName")), expected);
    // Integer division gives 313 by 289.
    EXPECT_EQ(form->size(), QSize(4695 / 15, 4335 / 15));
    expectNoClippedText(*form);
}

}  // namespace
}  // namespace dw::test
