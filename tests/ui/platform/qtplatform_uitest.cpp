// The Qt services: starting the security program, the single-instance lock, ending.

#include "ui/platform/qtplatform.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QMessageBox>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <filesystem>

#include "support/tempinstall.h"

namespace dw {
namespace {

using test::TempInstall;

// Polls every 20 ms and gives up after a 10000 ms deadline, returning false if the file never
// appeared. The launcher does not wait for the program it starts, so the file can only be waited
// for.
bool waitForFile(const std::filesystem::path& file) {
    QDeadlineTimer deadline(10000);
    while (!std::filesystem::exists(file)) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(20);
    }
    return true;
}

// Each test gets a fresh temporary installation and a QtLauncher bound to its directory. The
// security program exists only once a test writes it.
class LauncherTest : public ::testing::Test {
  protected:
    // The script writes started.txt into its working directory, so that file shows both that it
    // ran and where it ran. The permissions are set exactly, not added to: owner_read plus
    // owner_write leaves out execute.
    void writeSecurityProgram(std::filesystem::perms permissions) {
        install.write("secure.exe", "#!/bin/sh\necho started > \"$PWD/started.txt\"\n");
        std::filesystem::permissions(install.root() / "secure.exe", permissions);
    }
    std::string securityCommand() const { return install.dir().text() + "\\secure.exe"; }

    TempInstall install;
    // Members are initialized in declaration order, so install exists before the launcher reads
    // its directory.
    QtLauncher launcher{install.dir()};
};

TEST_F(LauncherTest, TheSecurityProgramStartsOnlyWhenItExistsAndMayBeRun) {
    // A failure names the program as this machine would have run it.
    const std::string tried = (install.root() / "secure.exe").string();
    // Nothing has been written yet, so the program does not exist and the start fails.
    EXPECT_FALSE(launcher.start(securityCommand(), WindowStyle::NormalWithFocus).started);
    EXPECT_EQ(launcher.start(securityCommand(), WindowStyle::NormalWithFocus).commandTried, tried);

    // The file can be read and written but not executed, so it still must not start.
    writeSecurityProgram(std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_FALSE(launcher.start(securityCommand(), WindowStyle::NormalWithFocus).started);

    writeSecurityProgram(std::filesystem::perms::owner_all);
    // ASSERT stops the test here, because waiting for started.txt after a failed start would only
    // run out the ten-second deadline.
    ASSERT_TRUE(launcher.start(securityCommand(), WindowStyle::NormalWithFocus).started);
    // It runs in the installation directory, without being waited for.
    EXPECT_TRUE(waitForFile(install.root() / "started.txt"));
}

// Only the exact known command line is accepted. An added argument, another program in the same
// directory and a path outside it are all refused, even though secure.exe exists and may be run.
TEST_F(LauncherTest, CommandLinesItDoesNotKnowAreRefused) {
    writeSecurityProgram(std::filesystem::perms::owner_all);
    for (const std::string& command :
         {install.dir().text() + "\\secure.exe /N", install.dir().text() + "\\other.exe",
          std::string("/bin/sh")}) {
        EXPECT_FALSE(launcher.start(command, WindowStyle::NormalWithFocus).started) << command;
    }
    // No started.txt means the script was not run by any of the three commands.
    EXPECT_FALSE(std::filesystem::exists(install.root() / "started.txt"));
}

// Answers the next message box with a key, once it is up, and records what it looked like.
struct BoxSeen {
    QString title;
    QString text;
    // NoIcon stays in place until a box is actually seen, so an unseen box cannot match an
    // expected icon.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// show() blocks in the box's own event loop, so this must be queued before show() is called. The
// zero-delay timer then fires inside that loop. seen is captured by reference and must outlive the
// box.
void pressWhenShown(Qt::Key key, BoxSeen& seen) {
    QTimer::singleShot(0, [key, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // If the modal box is not up yet, the callback queues a fresh zero-delay timer and tries
        // again on the next pass of the event loop.
        if (box == nullptr) return pressWhenShown(key, seen);
        // The box is recorded before the key is pressed, because the key closes it.
        seen = {box->windowTitle(), box->text(), box->icon()};
        QTest::keyClick(box, key);
    });
}

TEST(QtMessageBoxes, ShowTheTextTitleAndIconAndReturnTheButtonPressed) {
    QtMessageBoxes boxes;
    // Calls go through the MessageBoxes interface, so the test exercises what callers of that
    // interface reach.
    MessageBoxes& messages = boxes;
    BoxSeen seen;

    // Return presses the default button. Here the default is No, so the answer is No even though
    // Yes comes first.
    pressWhenShown(Qt::Key_Return, seen);
    EXPECT_EQ(messages.show({QStringLiteral("Delete?"),
                             {},
                             MessageIcon::Information,
                             MessageButtons::YesNo,
                             MessageAnswer::No}),
              MessageAnswer::No);  // Enter takes the default button
    // The empty title falls back to the application title.
    EXPECT_EQ(seen.title, QStringLiteral("Doorwarden Pro"));
    EXPECT_EQ(seen.text, QStringLiteral("Delete?"));
    EXPECT_EQ(seen.icon, QMessageBox::Information);

    pressWhenShown(Qt::Key_Return, seen);
    EXPECT_EQ(
        messages.show({QStringLiteral("Save?"), QStringLiteral("Error"), MessageIcon::Exclamation,
                       MessageButtons::YesNoCancel, MessageAnswer::Yes}),
        MessageAnswer::Yes);
    EXPECT_EQ(seen.title, QStringLiteral("Error"));
    // MessageIcon::Exclamation is shown as QMessageBox::Warning.
    EXPECT_EQ(seen.icon, QMessageBox::Warning);

    // Escape on a Yes/No/Cancel box answers Cancel, even though Yes is the default.
    pressWhenShown(Qt::Key_Escape, seen);
    EXPECT_EQ(messages.show({QStringLiteral("Save?"),
                             {},
                             MessageIcon::Exclamation,
                             MessageButtons::YesNoCancel,
                             MessageAnswer::Yes}),
              MessageAnswer::Cancel);

    pressWhenShown(Qt::Key_Escape, seen);
    messages.warn(QStringLiteral("You can only have one copy open at a time."));
    EXPECT_EQ(seen.text, QStringLiteral("You can only have one copy open at a time."));
}

TEST(QtProgramEnd, EndingHidesEveryWindowAndIsRemembered) {
    QWidget first;
    QWidget second;
    first.show();
    second.show();
    // Both windows were shown before this object existed. end() still hides them, so it acts on
    // the windows open at that moment, not on ones it tracked.
    QtProgramEnd programEnd;
    ASSERT_FALSE(programEnd.ended());

    programEnd.end();

    EXPECT_TRUE(programEnd.ended());
    EXPECT_FALSE(first.isVisible());
    EXPECT_FALSE(second.isVisible());
}

}  // namespace
}  // namespace dw
