// The splash window: the start-up checks, the switches and "Continue".

#include "app/startup.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <memory>
#include <vector>

#include "fakes/fakeplatform.h"
#include "status/failuretext.h"
#include "support/forwardingfilesystem.h"
#include "support/tempinstall.h"
#include "ui/platform/qtext1252.h"
#include "userdb/changejournal.h"
#include "userdb/recovery.h"

namespace dw {
namespace {

using test::crlf;
using test::FakePlatform;
using test::TempInstall;

// Caption expected on most message boxes the splash raises; each fake.messages.expect pairs it
// with the exact body text, so a change of caption must be made here as well.
const QString kAppTitle = QStringLiteral("Doorwarden Pro");
// The whole line Continue appends to the admin log, CRLF included; tests compare entire file
// contents against it, so any change to that line's wording or layout has to be mirrored here.
constexpr std::string_view kOpenedLine =
    "12-07-1999   14:05:09   - Administration software opened successfully.\r\n";

// The real files, with a record of every opening and the option to refuse writing one file.
class RecordingFileSystem final : public test::ForwardingFileSystem {
  public:
    // Each entry is the operation word plus the bare file name with no directory, kept in call
    // order so indexOf can prove which file was touched first.
    std::vector<std::string> opened;  // "read delete.ini", "append admin.txt", ...
    // Compared with the file name alone; both openWrite and rename check it, so a file can be
    // refused whether it is created in place or written beside and renamed.
    std::string refuseWriting;        // a file name that cannot be created
    // When set, lockChanges answers NotPermitted with "Permission denied" and never reaches the
    // real lock, matching the reason a test puts on its expected RecoveryResult.
    bool mayNotLock = false;          // this user may not lock the data files

    std::unique_ptr<std::istream> openRead(const Path& file) override {
        // Reads are only recorded, never refused, then handed to the real files.
        opened.push_back("read " + file.filename().string());
        return ForwardingFileSystem::openRead(file);
    }
    std::unique_ptr<OutputFile> openWrite(const Path& file, WriteMode mode) override {
        // Recorded before the refusal check, so a refused create still shows in opened.
        opened.push_back((mode == WriteMode::Append ? "append " : "write ") +
                         file.filename().string());
        // A null stream is what the code under test receives as a failed create.
        if (file.filename() == refuseWriting) return nullptr;
        return ForwardingFileSystem::openWrite(file, mode);
    }
    LockAttempt lockChanges(const Path& file, LockMode mode,
                            std::chrono::milliseconds wait) override {
        // Returned before forwarding, so with mayNotLock the real lock file is never opened at
        // all.
        if (mayNotLock) return LockAttempt(LockRefusal::NotPermitted, "Permission denied");
        return ForwardingFileSystem::lockChanges(file, mode, wait);
    }
    // A whole file is written beside its place and renamed into it: refused there too.
    bool rename(const Path& from, const Path& to) override {
        if (to.filename() == refuseWriting) return false;
        return ForwardingFileSystem::rename(from, to);
    }

    // Gives the position of the first matching entry, or -1 when absent; with opened = {"read
    // a.ini", "append admin.txt"}, "append admin.txt" gives 1.
    long indexOf(const std::string& entry) const {
        const auto found = std::find(opened.begin(), opened.end(), entry);
        return found == opened.end() ? -1 : static_cast<long>(found - opened.begin());
    }
};

// Counts how often a widget was shown, so a start that ends early can prove it never was.
class ShowCounter final : public QObject {
  public:
    // Counts every Show event of the watched widget, so a hide and a second show would count
    // twice.
    int shows = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) ++shows;
        // Passes on the base result, so counting never swallows the event.
        return QObject::eventFilter(watched, event);
    }
};

// Members are built in declaration order: platform needs fake and files, and splash needs platform
// and session, so that order cannot be shuffled. The constructor leaves a valid install that
// starts normally without asking for a password.
class SplashTest : public ::testing::Test {
  protected:
    SplashTest() {
        // DIR.INI holding the installation directory itself is the content the start accepts; the
        // other files keep Form_Load and Continue from asking anything, and the empty admin log
        // lets tests compare it with kOpenedLine alone.
        install.write(InstallFile::DirIni, crlf({install.dir().text()}));
        install.write(InstallFile::AskForPassword, " 0 \r\n");
        install.write(InstallFile::ConfirmDelete, " 0 \r\n");
        install.write(InstallFile::AdminLog, "");
        // Starts hidden and disabled, so the Continue tests can prove the splash both shows and
        // enables it.
        mainWindow.setEnabled(false);
        splash.setMainWindow(&mainWindow);
        // Installed before any Form_Load, so a show during loading is counted.
        splash.installEventFilter(&showCounter);
    }

    // The installation directory followed by a path, as messages show it.
    std::string shown(std::string_view relative) const {
        // Adds no separator, so relative carries its own: "/DIR.INI" or "\\secure.exe" appended to
        // the directory text.
        return install.dir().text() + std::string(relative);
    }
    QString qshown(std::string_view relative) const {
        return QString::fromStdString(shown(relative));
    }
    void pressContinue() {
        // The button is found only by this object name, so renaming it in the form breaks every
        // test that presses it.
        auto* button = splash.findChild<QPushButton*>(QStringLiteral("command3d1"));
        // An ASSERT in a helper returns from the helper alone; the calling test goes on with its
        // own checks.
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Only for the fixture's fake; tests that build their own FakePlatform check its programEnd
    // directly.
    bool ended() const { return fake.programEnd.ended(); }

    TempInstall install;
    FakePlatform fake;
    RecordingFileSystem files;
    // The fake's platform with RecordingFileSystem laid under it, so every file operation of the
    // splash is recorded and can be refused.
    Platform platform = fake.withFiles(files);
    // Shared with the extra startup objects some tests build, so session values such as
    // confirmOnDelete are seen across them.
    Session session{install.dir()};
    QWidget mainWindow;  // stands in for the main window
    ShowCounter showCounter;
    startup splash{platform, session};
};

TEST_F(SplashTest, ASecondCopyIsToldAndEndsBeforeAnyFileIsOpened) {
    fake.singleInstance.running = true;
    install.remove(InstallFile::DirIni);  // would give its own message if it were checked
    fake.messages.expect(kAppTitle, QStringLiteral("You can only have one copy open at a time."));

    splash.Form_Load("");

    EXPECT_TRUE(ended());
    EXPECT_EQ(showCounter.shows, 0);
    // An empty record proves the single-copy check comes before any read through the platform.
    EXPECT_TRUE(files.opened.empty());
    // The missing file is left as it is, so DIR.INI was neither checked nor replaced.
    EXPECT_FALSE(install.exists(InstallFile::DirIni));
}

TEST_F(SplashTest, MissingDirIniIsReplacedHoldingTheDirectoryAndTheProgramEnds) {
    install.remove(InstallFile::DirIni);
    fake.messages.expect(
        QStringLiteral("Error:  DIR.INI"),
        QStringLiteral("You are missing %1.  This file will be replaced, and then the program "
                       "will exit.")
            .arg(qshown("/DIR.INI")));

    splash.Form_Load("/S");  // the switch is never reached

    EXPECT_TRUE(ended());
    EXPECT_EQ(showCounter.shows, 0);
    // Rewritten with exactly the content the fixture constructor writes: the directory text as one
    // CRLF line.
    EXPECT_EQ(install.read(InstallFile::DirIni), crlf({install.dir().text()}));
    // Nothing launched, so "/S" was never acted on.
    EXPECT_TRUE(fake.launcher.started.empty());
}

TEST_F(SplashTest, DirIniThatIsEmptyOrNamesAnotherDirectoryIsAcceptedAsItIs) {
    // Each pass uses its own install, fake and session, so a file rewritten in one pass cannot
    // affect the next.
    for (std::string_view content : {std::string_view(""), std::string_view("C:\\ELSEWHERE\r\n")}) {
        TempInstall other;
        other.write(InstallFile::DirIni, content);
        other.write(InstallFile::AskForPassword, "0\r\n");
        FakePlatform otherFake;
        Session otherSession{other.dir()};
        startup otherSplash(otherFake.platform, otherSession);

        otherSplash.Form_Load("");

        EXPECT_FALSE(otherFake.programEnd.ended());
        EXPECT_TRUE(otherSplash.isVisible());
        // Byte for byte the same: an accepted DIR.INI is never rewritten.
        EXPECT_EQ(other.read(InstallFile::DirIni), content);
    }
}

TEST_F(SplashTest, MissingProgIniIsRecreatedAskingForThePasswordAndTheProgramEnds) {
    install.remove(InstallFile::AskForPassword);
    fake.messages.expect(kAppTitle,
                         QStringLiteral("A required file, %1, is missing.  Click OK to create a "
                                        "new file and exit the program.")
                             .arg(qshown("/DATA/PROG.INI")));

    splash.Form_Load("");

    EXPECT_TRUE(ended());
    EXPECT_EQ(showCounter.shows, 0);
    // The new file holds " 1 ", the value that makes the next start ask for the password.
    EXPECT_EQ(install.read(InstallFile::AskForPassword), " 1 \r\n");

    // The next start asks for the administrator password.
    FakePlatform next;
    // Same session and install but a fresh fake, so this start's ending is judged on its own.
    startup nextSplash(next.platform, session);
    int asked = 0;
    // Connected before Form_Load, because the signal is raised during loading.
    QObject::connect(&nextSplash, &startup::passwordRequired, [&] { ++asked; });
    nextSplash.Form_Load("");
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(next.programEnd.ended());
}

TEST_F(SplashTest, BothSwitchesStartTheSecurityProgramAndEndWithoutAnyCheckOrWindow) {
    install.remove(InstallFile::AskForPassword);  // not consulted: no message about it
    for (const char* argumentText : {"/S", "/s", "/N", "/n"}) {
        for (bool launchWorks : {true, false}) {
            FakePlatform run;
            run.launcher.succeeds = launchWorks;  // a failed start is silent
            startup runSplash(run.platform, session);
            ShowCounter counter;
            runSplash.installEventFilter(&counter);

            runSplash.Form_Load(argumentText);

            // Exactly one launch per switch; the path is the directory text plus "\\secure.exe",
            // with a backslash whatever the system.
            ASSERT_EQ(run.launcher.started.size(), 1u) << argumentText;
            EXPECT_EQ(run.launcher.started[0].first, shown("\\secure.exe"));
            EXPECT_EQ(run.launcher.started[0].second, WindowStyle::NormalWithFocus);
            // Ends whether the launch succeeded or not, and no window is ever shown.
            EXPECT_TRUE(run.programEnd.ended()) << argumentText;
            EXPECT_EQ(counter.shows, 0) << argumentText;
        }
    }
    EXPECT_FALSE(install.exists(InstallFile::AskForPassword));
}

TEST_F(SplashTest, TextsThatAreNoSwitchGiveTheNormalStart) {
    // Only the bare two-character switch counts: a trailing space, two switches, a dash, a bare
    // letter or another letter all give the normal start.
    for (const char* argumentText : {"", "/S ", "/S /N", "-S", "S", "/X"}) {
        FakePlatform run;
        startup runSplash(run.platform, session);

        runSplash.Form_Load(argumentText);

        EXPECT_TRUE(run.launcher.started.empty()) << argumentText;
        EXPECT_FALSE(run.programEnd.ended()) << argumentText;
        EXPECT_TRUE(runSplash.isVisible()) << argumentText;
    }
}

// progIni is written to PROG.INI, hookConnected says whether passwordRequired has a receiver, and
// asks is the expected outcome.
struct PasswordCase {
    std::string_view progIni;
    bool hookConnected;
    bool asks;
};

TEST_F(SplashTest, ProgIniDecidesWhetherTheLogInDialogIsAskedFor) {
    // The cases show that only the first line decides: a non-zero value asks even followed by more
    // lines, while an empty first line does not ask even when "1" follows.
    const PasswordCase cases[] = {
        {" 1 \r\n", true, true},
        {"2\r\n1\r\n", true, true},
        {"1.0\r\n", true, true},
        {"\r\n1\r\n", true, false},
        {"", true, false},
        {" 0 \r\n", true, false},
        // Until the log-in dialog is wired the splash simply waits for "Continue".
        {" 1 \r\n", false, false},
    };
    for (const PasswordCase& c : cases) {
        install.write(InstallFile::AskForPassword, c.progIni);
        FakePlatform run;
        startup runSplash(run.platform, session);
        int asked = 0;
        // Without a receiver nothing asks, and the splash must stay visible waiting for Continue.
        if (c.hookConnected) {
            QObject::connect(&runSplash, &startup::passwordRequired, [&] {
                // Checked inside the slot, so the splash has to be hidden before the signal is
                // emitted.
                EXPECT_FALSE(runSplash.isVisible()) << "the splash hides behind the dialog";
                ++asked;
            });
        }

        runSplash.Form_Load("");

        EXPECT_EQ(asked, c.asks ? 1 : 0) << '"' << c.progIni << '"';
        // Visible exactly when the log-in dialog was not asked for.
        EXPECT_EQ(runSplash.isVisible(), !c.asks) << '"' << c.progIni << '"';
        EXPECT_FALSE(run.programEnd.ended());
    }
}

// A change stopped half-way (here an append of "carol" that the journal says to cut back) is
// undone before the splash reads anything, and said once.
TEST_F(SplashTest, AStoppedChangeIsUndoneAtTheStartAndSaidOnce) {
    install.write(InstallFile::UserNames, crlf({"ann", "carol"}));
    Journal appended;
    // Five bytes is "ann" plus CRLF, so cutting usernams.ini back to 5 leaves ann's line and drops
    // carol's.
    appended.files.push_back({JournalEntry::Undo::CutBack, InstallFile::UserNames, false, 5});
    install.write(InstallFile::ChangeJournal, encodeJournal(appended));
    fake.messages.expect(kAppTitle,
                         QString::fromStdString(recoveryText({Recovery::Undone}, install.dir())));
    splash.Form_Load("");
    fake.messages.verifyAllShown();
    EXPECT_EQ(install.read(InstallFile::UserNames), crlf({"ann"}));
    // The journal is removed after the undo, which is why the second start below has nothing to
    // say.
    EXPECT_FALSE(install.exists(InstallFile::ChangeJournal));
    EXPECT_TRUE(splash.isVisible());

    startup nextSplash{platform, session};
    nextSplash.Form_Load("");  // nothing more to say
    EXPECT_TRUE(nextSplash.isVisible());
}

// A user who may not lock the data leaves a stopped change to someone who may, as every
// command does, and the program ends rather than show half of it.
TEST_F(SplashTest, AStoppedChangeThatThisUserMayNotUndoEndsTheProgram) {
    install.write(InstallFile::UserNames, crlf({"ann", "carol"}));
    Journal appended;
    appended.files.push_back({JournalEntry::Undo::CutBack, InstallFile::UserNames, false, 5});
    const std::string journal = encodeJournal(appended);
    install.write(InstallFile::ChangeJournal, journal);
    // Makes the undo impossible for this user, with the same reason as the expected message.
    files.mayNotLock = true;
    RecoveryResult notPermitted{Recovery::NotPermitted};
    notPermitted.reason = "Permission denied";
    fake.messages.expect(kAppTitle,
                         QString::fromStdString(recoveryText(notPermitted, install.dir())));

    splash.Form_Load("");

    fake.messages.verifyAllShown();
    EXPECT_TRUE(ended());
    EXPECT_EQ(showCounter.shows, 0);
    // Both files are unchanged byte for byte, so someone allowed to lock can still undo the change
    // later.
    EXPECT_EQ(install.read(InstallFile::UserNames), crlf({"ann", "carol"}));
    EXPECT_EQ(install.read(InstallFile::ChangeJournal), journal);
}

TEST_F(SplashTest, ContinueLogsTheOpeningLoadsConfirmOnDeleteAndShowsTheMainWindow) {
    install.write(InstallFile::AdminLog, crlf({"older line"}));
    splash.Form_Load("");
    ASSERT_TRUE(splash.isVisible());
    // Cleared so the order check below sees only what Continue opened.
    files.opened.clear();

    pressContinue();

    // The opening line is appended after the older line, never written over it.
    EXPECT_EQ(install.read(InstallFile::AdminLog), crlf({"older line"}) + std::string(kOpenedLine));
    // The session holds the value from delete.ini without its surrounding spaces.
    EXPECT_EQ(session.confirmOnDelete, "0");
    EXPECT_FALSE(splash.isVisible());
    EXPECT_TRUE(mainWindow.isVisible());
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_FALSE(ended());
    // The log line is written before delete.ini is opened.
    const long logged = files.indexOf("append admin.txt");
    ASSERT_GE(logged, 0);
    // A delete.ini that was never read gives -1 and fails here too, so this also proves it was
    // read through the platform's files.
    EXPECT_LT(logged, files.indexOf("read delete.ini"));
}

TEST_F(SplashTest, EnterPressesTheFocusedContinueButton) {
    splash.Form_Load("");
    ASSERT_TRUE(splash.isVisible());
    auto* button = splash.findChild<QPushButton*>(QStringLiteral("command3d1"));
    ASSERT_NE(button, nullptr);
    button->setFocus();
    // Return on the focused button acts as a press of Continue.
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_FALSE(splash.isVisible());
    EXPECT_TRUE(mainWindow.isVisible());
    // Read by its relative path, the same file as InstallFile::AdminLog.
    EXPECT_EQ(install.read("logs/admin.txt"), std::string(kOpenedLine));
}

TEST_F(SplashTest, MissingDeleteIniAtContinueIsRecreatedOnceAndTheProgramGoesOn) {
    install.remove(InstallFile::ConfirmDelete);
    splash.Form_Load("");
    fake.messages.expect(kAppTitle,
                         QStringLiteral("A required file, %1, is missing.  Click OK to create a "
                                        "new file and try to continue.")
                             .arg(qshown("/DATA/DELETE.INI")));

    pressContinue();

    // One message only: the file is recreated once and not asked for again.
    EXPECT_EQ(fake.messages.shown().size(), 1u);
    // Recreated with " 1 ", which the session then holds as "1".
    EXPECT_EQ(install.read(InstallFile::ConfirmDelete), " 1 \r\n");
    EXPECT_EQ(session.confirmOnDelete, "1");
    // The log line is written even though delete.ini is missing, since it comes first.
    EXPECT_EQ(install.read(InstallFile::AdminLog), kOpenedLine);
    EXPECT_TRUE(mainWindow.isVisible());
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_FALSE(ended());
}

TEST_F(SplashTest, DeleteIniThatCannotBeCreatedEndsTheProgramInsteadOfAskingForEver) {
    install.remove(InstallFile::ConfirmDelete);
    // Refuses both a direct create and a rename into place, so delete.ini can never be recreated.
    files.refuseWriting = "delete.ini";
    splash.Form_Load("");
    fake.messages.expect(kAppTitle,
                         QStringLiteral("A required file, %1, is missing.  Click OK to create a "
                                        "new file and try to continue.")
                             .arg(qshown("/DATA/DELETE.INI")));
    fake.messages.expect(
        kAppTitle,
        fromCp1252(failureText(Status::failure(InstallFile::ConfirmDelete, FileOperation::Create),
                               install.dir(), Consequence::ProgramEnds)));

    pressContinue();

    // The program ends rather than asking again, and the main window is never shown.
    EXPECT_TRUE(ended());
    EXPECT_FALSE(mainWindow.isVisible());
    EXPECT_EQ(install.read(InstallFile::AdminLog), kOpenedLine);
}

TEST_F(SplashTest, MissingLogsDirectoryIsCreatedForTheOpeningLine) {
    // Continue has to create the logs directory before it can append the opening line.
    std::filesystem::remove_all(install.root() / "logs");
    splash.Form_Load("");

    pressContinue();

    EXPECT_EQ(install.read(InstallFile::AdminLog), kOpenedLine);
    EXPECT_TRUE(mainWindow.isVisible());
}

TEST_F(SplashTest, ClosingTheSplashEndsTheProgram) {
    splash.Form_Load("");
    ASSERT_FALSE(ended());

    // Closing instead of pressing Continue ends the program.
    splash.close();

    EXPECT_TRUE(ended());
    EXPECT_FALSE(mainWindow.isVisible());
}

TEST_F(SplashTest, ShowsItsCaptionsUnclippedAndCentredOnTheScreen) {
    splash.Form_Load("");
    ASSERT_TRUE(splash.isVisible());

    EXPECT_EQ(splash.windowTitle(), QStringLiteral("Doorwarden Professional"));
    const auto* title = splash.findChild<QLabel*>(QStringLiteral("Label1"));
    const auto* subtitle = splash.findChild<QLabel*>(QStringLiteral("Label2"));
    const auto* button = splash.findChild<QPushButton*>(QStringLiteral("command3d1"));
    ASSERT_TRUE(title && subtitle && button);
    EXPECT_EQ(title->text(), QStringLiteral("Doorwarden Pro 1.1"));
    EXPECT_EQ(subtitle->text(), QStringLiteral("Administration"));
    EXPECT_EQ(title->font().family(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(subtitle->font().family(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(button->text(), QStringLiteral("Continue"));
    EXPECT_NE(splash.findChild<QLabel*>(QStringLiteral("Image1")), nullptr);
    EXPECT_NE(splash.findChild<QLabel*>(QStringLiteral("Image2")), nullptr);

    for (const QWidget* control : splash.findChildren<QWidget*>()) {
        // Hidden children are skipped; each visible one must be at least its minimum size hint and
        // lie wholly inside the splash.
        if (!control->isVisible()) continue;
        EXPECT_GE(control->width(), control->minimumSizeHint().width())
            << control->objectName().toStdString();
        EXPECT_GE(control->height(), control->minimumSizeHint().height())
            << control->objectName().toStdString();
        EXPECT_TRUE(splash.rect().contains(control->geometry()))
            << control->objectName().toStdString();
    }

    const QRect screen = splash.screen()->geometry();
    // Centring uses integer division: on a screen 1920 wide at x = 0, a splash 400 wide must sit
    // at x = 760.
    EXPECT_EQ(splash.x(), screen.x() + (screen.width() - splash.width()) / 2);
    EXPECT_EQ(splash.y(), screen.y() + (screen.height() - splash.height()) / 2);
}

}  // namespace
}  // namespace dw
