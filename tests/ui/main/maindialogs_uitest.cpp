// The commands that open the user editor and the lock dialog, and the way back from them.
#include <QComboBox>
#include <QLineEdit>

#include "ui/main/mainfixture.h"

namespace dw::test {
namespace {

class MainDialogsTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // The list is shown sorted, so it reads alice, bob and row 1 is bob. Only alice is an
        // administrator, which the lock test relies on.
        install.write(InstallFile::UserNames, crlf({"bob", "alice"}));
        // Each entry is split into two literals because a hex escape takes every hex digit after
        // it, so one literal would swallow the 0 into the escape.
        install.write(InstallFile::Passwords, crlf({"BOB\xB5"
                                                    "0",
                                                    "ALICE\xB5"
                                                    "0"}));
        install.write(InstallFile::Admins, crlf({"alice"}));
        showMain();
    }

    // A window of the program that is not the main window, by its object name.
    static QWidget* window(const char* name) {
        // Searches every top-level widget, shown or hidden, so nullptr means no window of that
        // name exists at all.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() == QLatin1String(name)) return top;
        }
        return nullptr;
    }

    // Looks up a line edit by object name among all descendants of the dialog, giving nullptr when
    // none matches.
    static QLineEdit* box(QWidget* dialog, const char* name) {
        return dialog->findChild<QLineEdit*>(QString::fromLatin1(name));
    }
};

TEST_F(MainDialogsTest, NewDisablesTheMainWindowUntilTheDialogIsLeft) {
    action("newMenu")->trigger();
    QWidget* dialog = window("newUserForm");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(main->isEnabled());

    // A user added with "Done" shows in the list as soon as the dialog is gone.
    QTest::keyClicks(box(dialog, "userName"), "carol");
    QTest::mouseClick(dialog->findChild<QWidget*>("doneButton"), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(main->isEnabled());
    // The list may be refilled after the click returns, so the test waits for carol before
    // comparing the full sorted list.
    EXPECT_TRUE(QTest::qWaitFor([&] { return listed().contains("carol"); }));
    EXPECT_EQ(listed(), QStringList({"alice", "bob", "carol"}));
}

TEST_F(MainDialogsTest, PasteOpensANewUserNamedAfterTheClipboard) {
    // With an empty clipboard Paste opens nothing and leaves the main window enabled; only a
    // non-empty clipboard names a new user.
    fake.clipboard.contents.clear();
    action("pasteMenu")->trigger();
    EXPECT_EQ(window("newUserForm"), nullptr);
    EXPECT_TRUE(main->isEnabled());

    fake.clipboard.contents = "dave";
    action("pasteMenu")->trigger();
    QWidget* dialog = window("newUserForm");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(box(dialog, "userName")->text(), "dave");
    EXPECT_EQ(box(dialog, "userPass")->text(), "");
    EXPECT_FALSE(main->isEnabled());
}

TEST_F(MainDialogsTest, OpenShowsTheSelectedUsersOptions) {
    select({1});
    action("openMenu")->trigger();
    QWidget* dialog = window("userOpsForm");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(box(dialog, "userName")->text(), "bob");
    EXPECT_FALSE(main->isEnabled());
}

TEST_F(MainDialogsTest, AUserGoneBeforeOpenIsReportedAndVanishesFromTheList) {
    select({1});  // bob
    // Rewrites the user list by its relative path with bob removed, so Open finds the selected
    // name missing.
    install.write("data/usernams.ini", crlf({"alice"}));
    fake.messages.expect("User Not Found", "The user was not found.");
    action("openMenu")->trigger();
    fake.messages.verifyAllShown();
    EXPECT_TRUE(main->isEnabled());
    // Reloaded on the way back, without waiting for the window to become active again.
    EXPECT_EQ(listed(), QStringList({"alice"}));
    EXPECT_EQ(text("userNumber"), "1");
}

TEST_F(MainDialogsTest, CancelReturnsToAReloadedMainWindow) {
    select({1});
    action("openMenu")->trigger();
    QWidget* dialog = window("userOpsForm");
    ASSERT_NE(dialog, nullptr);
    // Written while the options dialog is up, so seeing carol listed proves the main window
    // reloaded on the way back.
    install.write("data/usernams.ini", crlf({"bob", "alice", "carol"}));
    QTest::mouseClick(dialog->findChild<QWidget*>("command3d2"), Qt::LeftButton);
    EXPECT_TRUE(main->isEnabled());
    EXPECT_EQ(listed(), QStringList({"alice", "bob", "carol"}));
}

TEST_F(MainDialogsTest, LockHidesTheMainWindowUntilAnAdministratorLogsIn) {
    QTest::mouseClick(child("Picture1"), Qt::LeftButton);
    QWidget* lock = window("frmALock");
    ASSERT_NE(lock, nullptr);
    // Waits because the main window is hidden after the lock window appears, not at the click
    // itself.
    EXPECT_TRUE(QTest::qWaitFor([&] { return lock->isVisible() && !main->isVisible(); }));

    // alice is the administrator written in SetUp; logging in as her shows the main window again
    // without ending the program.
    QTest::keyClicks(lock->findChild<QComboBox*>("Combo1")->lineEdit(), "alice");
    QTest::mouseClick(lock->findChild<QWidget*>("Command3d1"), Qt::LeftButton);
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(lock->isVisible());
    EXPECT_FALSE(fake.programEnd.ended());
}

}  // namespace
}  // namespace dw::test
