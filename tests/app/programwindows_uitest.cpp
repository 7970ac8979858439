// The hand-over between the splash, the start-up log-in dialog and the main window.

#include "app/programwindows.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "fakes/fakeplatform.h"
#include "support/tempinstall.h"

namespace dw::test {
namespace {

class ProgramWindowsTest : public ::testing::Test {
  protected:
    // Writes the least an installation needs for start-up: the directory file, the confirm flag,
    // two users with passwords, one administrator and empty flag and log files.
    void SetUp() override {
        install.write(InstallFile::DirIni, crlf({install.dir().text()}));
        // The value is padded with spaces; the first test expects "1" in the session, so reading
        // trims them.
        install.write(InstallFile::ConfirmDelete, " 1 \r\n");
        // Names are kept in mixed case here, while pfile.ini holds them upper-cased before the
        // separator.
        install.write(InstallFile::UserNames, crlf({"Admin", "bob"}));
        // "pw" is 112 + 119 = 231, times 20.
        install.write(InstallFile::Passwords, crlf({"ADMIN\xB5"
                                                    "4620",
                                                    "BOB\xB5"
                                                    "0"}));
        install.write(InstallFile::Admins, crlf({"Admin"}));
        // Empty rather than missing, so every read succeeds and each log starts empty.
        for (InstallFile file :
             {InstallFile::Disabled, InstallFile::CanChange, InstallFile::MustChange,
              InstallFile::AdminLog, InstallFile::LockerLog, InstallFile::ErrorLog}) {
            install.write(file, "");
        }
    }

    void logInAs(const char* name, const char* password) {
        QWidget& dialog = windows.logIn();
        // Controls are found by their object names; keyClicks types into the editor of the
        // editable combo box.
        QTest::keyClicks(dialog.findChild<QComboBox*>("Combo1")->lineEdit(), name);
        QTest::keyClicks(dialog.findChild<QLineEdit*>("password"), password);
        QTest::mouseClick(dialog.findChild<QWidget*>("Command3d1"), Qt::LeftButton);
    }

    void pressContinue() {
        // The splash's Continue button, whose object name is lower-case, unlike the log-in
        // dialog's button.
        QTest::mouseClick(windows.splash().findChild<QPushButton*>("command3d1"), Qt::LeftButton);
    }

    TempInstall install;
    FakePlatform fake;
    Session session{install.dir()};
    // Declared after fake and session, which it takes by reference.
    ProgramWindows windows{fake.platform, session};
};

TEST_F(ProgramWindowsTest, WithoutThePasswordTheSplashWaitsForContinue) {
    install.write(InstallFile::AskForPassword, " 0 \r\n");
    windows.start("");
    EXPECT_TRUE(windows.splash().isVisible());
    EXPECT_FALSE(windows.logIn().isVisible());

    pressContinue();
    EXPECT_TRUE(windows.mainWindow().isVisible());
    EXPECT_TRUE(windows.mainWindow().isEnabled());
    EXPECT_FALSE(windows.splash().isVisible());
    // Continue loads the confirm flag into the session; the last test shows the direct path leaves
    // it empty.
    EXPECT_EQ(session.confirmOnDelete, "1");
}

TEST_F(ProgramWindowsTest, AnAdministratorLogsInThenContinueOpensTheMainWindow) {
    install.write(InstallFile::AskForPassword, " 1 \r\n");
    windows.start("");
    // qWaitFor is needed because the log-in dialog appears only after start has returned.
    EXPECT_TRUE(QTest::qWaitFor([&] { return windows.logIn().isVisible(); }));
    EXPECT_FALSE(windows.splash().isVisible());
    EXPECT_FALSE(windows.mainWindow().isVisible());

    // Lower-case "admin" must match "Admin", since names are compared with case aside.
    logInAs("admin", "pw");
    EXPECT_FALSE(windows.logIn().isVisible());
    EXPECT_TRUE(windows.splash().isVisible());
    EXPECT_FALSE(windows.mainWindow().isVisible());
    // Nothing is logged until Continue opens the main window.
    EXPECT_EQ(install.read(InstallFile::AdminLog), "");

    pressContinue();
    EXPECT_TRUE(windows.mainWindow().isVisible());
    EXPECT_EQ(install.read(InstallFile::AdminLog),
              "12-07-1999   14:05:09   - Administration software opened successfully.\r\n");
    EXPECT_FALSE(fake.programEnd.ended());
}

TEST_F(ProgramWindowsTest, AWrongPasswordAtStartUpEndsTheProgram) {
    install.write(InstallFile::AskForPassword, " 1 \r\n");
    windows.start("");
    ASSERT_TRUE(QTest::qWaitFor([&] { return windows.logIn().isVisible(); }));

    // The fake fails the test unless exactly this title and text are shown.
    fake.messages.expect("Incorrect Password",
                         "You did not type in the correct password.  Please try again.");
    logInAs("Admin", "wp!");
    EXPECT_TRUE(fake.programEnd.ended());
    EXPECT_FALSE(windows.mainWindow().isVisible());
    EXPECT_EQ(
        install.read(InstallFile::AdminLog),
        "12-07-1999   14:05:09   - Invalid password while opening Admin.  User:  'Admin'\r\n");
}

TEST_F(ProgramWindowsTest, WithoutAdministratorsTheMainWindowOpensDirectly) {
    install.write(InstallFile::AskForPassword, " 1 \r\n");
    // An empty aprefs.ini means there is no administrator, so no password is asked.
    install.write(InstallFile::Admins, "");
    fake.messages.expect("No Administrators",
                         "You have not assigned any administrators.  I will now open Doorwarden "
                         "without a password.");
    windows.start("");
    EXPECT_TRUE(QTest::qWaitFor([&] { return windows.mainWindow().isVisible(); }));
    EXPECT_FALSE(windows.splash().isVisible());
    // The direct path writes no log line and does not load the confirm flag.
    EXPECT_EQ(install.read(InstallFile::AdminLog), "");
    EXPECT_EQ(session.confirmOnDelete, "");
}

}  // namespace
}  // namespace dw::test
