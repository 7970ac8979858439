// The Logs dialog driven through its widgets, with the logs compared byte for byte.
#include "ui/logs/logsForm.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QPushButton>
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

// The exact text a Clear leaves in a log under the fake clock's initial moment; a Clear replaces
// the whole file with this one CRLF-terminated line, so the tests compare against it byte for
// byte.
const std::string kClearedLine = "12-07-1999   14:05:09   - Log cleared\r\n";

// One row per log group: the object names of its View and Clear buttons, the install file those
// buttons act on, the path View appends to the install directory, and the text of the "Log
// Cleared" message.
struct LogButtons {
    const char* view;
    const char* clear;
    InstallFile file;
    const char* relativePath;
    QString clearedText;
};

// The rows follow the order in which the groups are placed and tabbed through, and each row's
// relativePath must name the same log as its file.
const LogButtons kLogButtons[] = {
    {"viewAdmin", "clearAdmin", InstallFile::AdminLog, "\\logs\\admin.txt",
     QStringLiteral("Administration Log Cleared.")},
    {"viewStartup", "clearStartup", InstallFile::LockerLog, "\\logs\\locker.txt",
     QStringLiteral("Startup Log Cleared.")},
    {"viewError", "clearError", InstallFile::ErrorLog, "\\logs\\errorlog.txt",
     QStringLiteral("Error Log Cleared.")},
};
// Every log the dialog manages, used to reseed all three and then check all three whenever one of
// them is acted on.
const InstallFile kLogs[] = {InstallFile::AdminLog, InstallFile::LockerLog, InstallFile::ErrorLog};

class LogsFormTest : public ::testing::Test {
  protected:
    // Each log starts with its own content, so a test can tell an untouched log from a cleared one
    // and one log from another.
    LogsFormTest() {
        for (InstallFile log : kLogs) install.write(log, earlierContent(log));
    }

    // Two CRLF lines, the second naming the log's own path, so no two logs start with the same
    // bytes.
    static std::string earlierContent(InstallFile log) {
        return crlf({"01-05-2000   00:01:00   - Log cleared",
                     "an event of " + std::string(openedPath(log))});
    }

    // As the main window's Logs picture does it: shown, then the main window disabled.
    void open() {
        // The main window stays disabled while the dialog is open; several tests check that it
        // still is after a button is used.
        form->show();
        mainWindow.setEnabled(false);
    }

    // Members are built in declaration order, so the temporary installation exists before session
    // takes its directory, and fake, session and mainWindow all exist before form is made from
    // them.
    TempInstall install;
    FakePlatform fake;
    Session session{install.dir()};
    FakeMainWindow mainWindow;
    // Held in a unique_ptr so a test can replace the dialog with one built on a different
    // Platform, as the faulty-file-system test does.
    std::unique_ptr<logsForm> form =
        std::make_unique<logsForm>(DialogContext{fake.platform, session, mainWindow});
};

TEST_F(LogsFormTest, ControlsCaptionsAndPlacesAreTheDesignedOnes) {
    open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Doorwarden Logs"));
    // View and Clear have the same rectangles in every group because their geometry is relative to
    // their group box, not to the form.
    const QRect view(120, 240, 975, 375);
    const QRect clear(1200, 240, 975, 375);
    expectControls(*form, {
                              {"Frame1", "QGroupBox", QStringLiteral("Admin Log"), std::nullopt,
                               QRect(120, 120, 2295, 735)},
                              {"viewAdmin", "QPushButton", QStringLiteral("View"), {}, view},
                              {"clearAdmin", "QPushButton", QStringLiteral("Clear"), {}, clear},
                              {"Frame2", "QGroupBox", QStringLiteral("Login Events"), std::nullopt,
                               QRect(2520, 120, 2295, 735)},
                              {"viewStartup", "QPushButton", QStringLiteral("View"), {}, view},
                              {"clearStartup", "QPushButton", QStringLiteral("Clear"), {}, clear},
                              {"Frame3", "QGroupBox", QStringLiteral("Error Log"), std::nullopt,
                               QRect(120, 960, 2295, 735)},
                              {"viewError", "QPushButton", QStringLiteral("View"), {}, view},
                              {"clearError", "QPushButton", QStringLiteral("Clear"), {}, clear},
                              {"close", "QPushButton", QStringLiteral("&Close"), std::nullopt,
                               QRect(2520, 960, 2295, 735)},
                          });
    // Each pair of buttons sits inside its own group.
    for (const LogButtons& log : kLogButtons) {
        const QWidget* viewButton = control<QPushButton>(*form, log.view);
        EXPECT_EQ(viewButton->parentWidget(),
                  control<QPushButton>(*form, log.clear)->parentWidget());
        // Because both buttons share a group box as parent, the rectangles checked above are
        // relative to that group.
        EXPECT_TRUE(viewButton->parentWidget()->inherits("QGroupBox"));
    }
    // Close being the default button is why Enter on a focused View button closes the dialog in
    // the way-out test instead of starting the editor.
    EXPECT_TRUE(control<QPushButton>(*form, "close")->isDefault());
    expectNoClippedText(*form);
}

TEST_F(LogsFormTest, ScreenReadersTellTheSixButtonsApartByTheirLog) {
    open();
    const std::pair<const char*, QString> names[] = {
        {"viewAdmin", "View Admin Log"},      {"clearAdmin", "Clear Admin Log"},
        {"viewStartup", "View Login Events"}, {"clearStartup", "Clear Login Events"},
        {"viewError", "View Error Log"},      {"clearError", "Clear Error Log"},
    };
    for (const auto& [button, name] : names) {
        // The accessible name is what a screen reader announces; every View button reads only
        // "View", so the name must also carry its group's caption.
        QAccessibleInterface* read =
            QAccessible::queryAccessibleInterface(control<QPushButton>(*form, button));
        // ASSERT ends the test here, since read is dereferenced on the next line.
        ASSERT_NE(read, nullptr) << button;
        EXPECT_EQ(read->text(QAccessible::Name), name) << button;
    }
}

TEST_F(LogsFormTest, TheFocusStartsOnCloseThenEachGroupsViewAndClear) {
    open();
    QWidget* close = control<QPushButton>(*form, "close");
    // hasFocus needs the window to be active, while focusWidget still reports the focused child of
    // an inactive window, so either check accepts Close.
    EXPECT_TRUE(close->hasFocus() || form->focusWidget() == close);
    // Starting from Close, the chain visits each group's View and then its Clear, in group order.
    EXPECT_EQ(tabOrder(close),
              (std::vector<std::string>{"close", "viewAdmin", "clearAdmin", "viewStartup",
                                        "clearStartup", "viewError", "clearError"}));
}

TEST_F(LogsFormTest, ClearWritesTheOneClearedLineAndLeavesTheOtherLogs) {
    open();
    for (const LogButtons& log : kLogButtons) {
        SCOPED_TRACE(log.clear);
        // Reseeding all three logs on every pass keeps an earlier pass's clear from spoiling the
        // check of another log.
        for (InstallFile other : kLogs) install.write(other, earlierContent(other));
        // The expectation must be registered before the click, because the message box is shown
        // during it; verifyAllShown then confirms it appeared.
        fake.messages.expect(QStringLiteral("Log Cleared"), log.clearedText);

        click(*form, log.clear);

        fake.messages.verifyAllShown();
        EXPECT_EQ(fake.messages.shown().back().icon, MessageIcon::Information);
        for (InstallFile other : kLogs) {
            // Only the clicked log becomes kClearedLine; the other two must keep their earlier
            // content exactly.
            EXPECT_EQ(install.read(other), other == log.file ? kClearedLine : earlierContent(other))
                << other;
        }
        EXPECT_TRUE(form->isVisible());
        // Clearing leaves the dialog open, and the main window stays disabled.
        EXPECT_FALSE(mainWindow.isEnabled());
    }
}

TEST_F(LogsFormTest, ClearingTwiceKeepsOnlyTheLaterLine) {
    open();
    fake.messages.expect(QStringLiteral("Log Cleared"), QStringLiteral("Error Log Cleared."));
    fake.messages.expect(QStringLiteral("Log Cleared"), QStringLiteral("Error Log Cleared."));
    click(*form, "clearError");
    // Moving the clock between the two clicks gives the second line a different timestamp. The
    // file holding only that later line shows the second clear replaced the file rather than
    // appending to it.
    fake.clock.moment = {2000, 1, 5, 0, 1, 0};
    click(*form, "clearError");
    EXPECT_EQ(install.read(InstallFile::ErrorLog), "01-05-2000   00:01:00   - Log cleared\r\n");
}

TEST_F(LogsFormTest, ClearCreatesAMissingLogAndAMissingLogsDirectory) {
    // The logs folder is made again only inside an installation: dir.ini and data.
    install.write(InstallFile::DirIni, "C:\\DW\r\n");
    // With the whole logs folder gone, a Clear has to create both the folder and the file.
    std::filesystem::remove_all(install.root() / "logs");
    open();
    fake.messages.expect(QStringLiteral("Log Cleared"), QStringLiteral("Startup Log Cleared."));
    click(*form, "clearStartup");
    EXPECT_EQ(install.read(InstallFile::LockerLog), kClearedLine);
    // Only the cleared log is created; the admin log, deleted along with the folder, stays absent.
    EXPECT_FALSE(install.exists(InstallFile::AdminLog));
}

// Every file operation of a Clear fails in turn: the message names the log and no "Log Cleared"
// box follows.
TEST_F(LogsFormTest, ALogThatCannotBeWrittenIsNamedAndNotReportedCleared) {
    // The form is rebuilt on a platform that routes file access through FaultyFileSystem, because
    // the fixture's form was made on the plain fake.
    FaultyFileSystem faulty;
    Platform platform = fake.withFiles(faulty);
    form = std::make_unique<logsForm>(DialogContext{platform, session, mainWindow});
    open();
    // A clear that succeeds, to count its file operations.
    faulty.failOperation(0);
    fake.messages.expect(QStringLiteral("Log Cleared"), QStringLiteral("Error Log Cleared."));
    click(*form, "clearError");
    const long operations = faulty.operations();
    ASSERT_GT(operations, 0);

    // The expected text is built from a write failure of the admin log with the NothingChanged
    // consequence, then converted from CP-1252 so it can be compared with the shown QString.
    const QString failed =
        fromCp1252(failureText(Status::failure(InstallFile::AdminLog, FileOperation::Write),
                               session.installDir, Consequence::NothingChanged));
    for (long n = 1; n <= operations; ++n) {
        SCOPED_TRACE(n);
        faulty.failOperation(n);
        fake.messages.expect(kApplicationTitle, failed);
        click(*form, "clearAdmin");
        EXPECT_TRUE(faulty.faultInjected());
        fake.messages.verifyAllShown();
        EXPECT_EQ(fake.messages.shown().back().icon, MessageIcon::Exclamation);
        // The log is replaced in one step: a failure leaves either all of it or only the line.
        const std::string admin = install.read(InstallFile::AdminLog);
        // Whichever operation fails, the file holds either its full earlier content or only the
        // cleared line, never a mix of the two.
        EXPECT_TRUE(admin == earlierContent(InstallFile::AdminLog) || admin == kClearedLine)
            << admin;
    }
}

TEST_F(LogsFormTest, ViewStartsTheEditorOnTheLogAndKeepsTheDialogOpen) {
    open();
    for (const LogButtons& log : kLogButtons) {
        // Emptied on each pass so the size check counts only this button's launch.
        fake.launcher.started.clear();
        click(*form, log.view);
        ASSERT_EQ(fake.launcher.started.size(), 1u) << log.view;
        // For example, viewError must start "notepad " followed by the install directory text and
        // "\logs\errorlog.txt".
        EXPECT_EQ(fake.launcher.started[0].first,
                  "notepad " + session.installDir.text() + log.relativePath);
        EXPECT_EQ(fake.launcher.started[0].second, WindowStyle::MaximizedWithFocus);
        EXPECT_TRUE(form->isVisible());
    }
}

TEST_F(LogsFormTest, AnEditorThatDoesNotStartIsReportedWithItsCommandLine) {
    // The fake launcher reports that the editor failed to start.
    fake.launcher.succeeds = false;
    open();
    // The message quotes the command line after two spaces, with the install directory converted
    // from CP-1252.
    fake.messages.expect(kApplicationTitle,
                         QStringLiteral("The text editor could not be started with the command "
                                        "line:  notepad ") +
                             fromCp1252(session.installDir.text()) +
                             QStringLiteral("\\logs\\errorlog.txt"));
    click(*form, "viewError");
    EXPECT_TRUE(form->isVisible());
}

TEST_F(LogsFormTest, TheMessageNamesTheCommandThisMachineTriedNotTheProductsOwn) {
    fake.launcher.succeeds = false;
    // When triedInstead is set, the message quotes that command rather than the notepad line the
    // form composed.
    fake.launcher.triedInstead = "/usr/bin/xdg-open /opt/dw/logs/admin.txt";
    open();
    fake.messages.expect(kApplicationTitle,
                         QStringLiteral("The text editor could not be started with the command "
                                        "line:  /usr/bin/xdg-open /opt/dw/logs/admin.txt"));
    click(*form, "viewAdmin");
    fake.messages.verifyAllShown();
}

TEST_F(LogsFormTest, CloseEnterAndEscReturnToTheMainWindowAndTheCloseBoxToo) {
    // The opener shows the dialog as open() does and hands it back. Each named action after it is
    // a way out that must bring mainWindow back.
    expectEveryWayOutReturns(
        mainWindow,
        [this] {
            open();
            return form.get();
        },
        {
            {"Close", [this] { click(*form, "close"); }},
            {"Enter on View",
             [this] { QTest::keyClick(control<QPushButton>(*form, "viewAdmin"), Qt::Key_Return); }},
            {"Esc on Clear",
             [this] {
                 // Esc on a focused Clear button leaves the dialog. The final check of every log
                 // shows it did not clear anything.
                 QTest::keyClick(control<QPushButton>(*form, "clearError"), Qt::Key_Escape);
             }},
            {"close box", [this] { form->close(); }},
        });
    // Enter on a focused View closed the dialog instead of starting the editor.
    EXPECT_TRUE(fake.launcher.started.empty());
    // No way out changed any log.
    for (InstallFile log : kLogs) EXPECT_EQ(install.read(log), earlierContent(log));
}

}  // namespace
}  // namespace dw::test
