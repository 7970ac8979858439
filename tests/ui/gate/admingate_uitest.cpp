// The two administrator log-in dialogs, driven through their real controls over a scratch
// installation: who gets in, what is logged, which message is shown and how the program ends.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "fakes/fakemainwindow.h"
#include "fakes/fakeplatform.h"
#include "platform/session.h"
#include "status/failuretext.h"
#include "support/dialogtestkit.h"
#include "support/forwardingfilesystem.h"
#include "support/tempinstall.h"
#include "ui/gate/frmALock.h"
#include "ui/gate/startUpPassForm.h"
#include "ui/platform/qtext1252.h"

namespace dw {
namespace {

using test::crlf;
using test::FakePlatform;
using test::TempInstall;

// Selects which dialog a test builds; both are driven through the same AdminGate checks.
enum class Gate { StartUp, Lock };

// gtest prints this when a parameterised test fails, naming the dialog's class.
std::ostream& operator<<(std::ostream& out, Gate gate) {
    return out << (gate == Gate::StartUp ? "startUpPassForm" : "frmALock");
}

// The message titles and texts are compared whole, character for character.
const QString kNotAnAdminTitle = QStringLiteral("Not an Admin");
const QString kNotAnAdmin =
    QStringLiteral("You are not an administrator, so you can't use Doorwarden Administration.");
const QString kWrongPasswordTitle = QStringLiteral("Incorrect Password");
const QString kWrongPassword =
    QStringLiteral("You did not type in the correct password.  Please try again.");
const QString kNoAdminsTitle = QStringLiteral("No Administrators");
const QString kNoAdmins = QStringLiteral(
    "You have not assigned any administrators.  I will now open Doorwarden without a password.");
const QString kMissingFile =
    QStringLiteral("A required file is missing.  Click OK to try to repair the problem.");

// Every expected log line starts with this fixed stamp followed by three blanks.
const std::string kStamp = "12-07-1999   14:05:09";

// Failure lines end in CRLF and quote the name exactly as typed, blanks included.
std::string notAdminLine(const std::string& name) {
    return kStamp + "   - User failed to open administration.  User:  '" + name + "'\r\n";
}
std::string wrongPasswordLine(const std::string& name) {
    return kStamp + "   - Invalid password while opening Admin.  User:  '" + name + "'\r\n";
}

// Administrators: Alice; "Carol,Dave" (listed split); Dave; "Frank " with its trailing blank;
// "  Eve"; an empty line. The field reader lists names without leading or trailing blanks. Password
// codes: secret 12920, pw 4620, x 2400, c 1980, e 2020.
const std::string kAdmins = crlf({"Alice", "Carol,Dave", "", "Dave", "Frank ", "  Eve"});
// Each line is the upper-cased name, the separator byte \xB5 and the code. The literal is split
// after \xB5 because a hex escape would otherwise swallow the digits that follow. For example,
// "secret" is 115+101+99+114+101+116 = 646, and 646 × 20 = 12920.
const std::string kPasswords =
    crlf({"ALICE\xB5"
          "12920",
          "CAROL\xB5"
          "1980",
          "DAVE\xB5"
          "4620",
          "FRANK \xB5"
          "2400",
          "EVE\xB5"
          "2020",
          "BOB\xB5"
          "0"});

// A file layer that refuses aprefs.ini, for the repair paths that cannot be provoked on disk.
class RefusingFiles final : public test::ForwardingFileSystem {
  public:
    // When set, every read of aprefs.ini fails.
    bool refuseRead = false;
    // When set, every write of aprefs.ini fails, including a rename into it.
    bool refuseWrite = false;

    // A null stream is how this layer reports a file that cannot be opened.
    std::unique_ptr<std::istream> openRead(const Path& file) override {
        if (refuseRead && isAdminFile(file)) return nullptr;
        return ForwardingFileSystem::openRead(file);
    }
    std::unique_ptr<OutputFile> openWrite(const Path& file, WriteMode mode) override {
        if (refuseWrite && isAdminFile(file)) return nullptr;
        return ForwardingFileSystem::openWrite(file, mode);
    }
    // A whole file is written beside its place and renamed into it: refused there too.
    bool rename(const Path& from, const Path& to) override {
        // Checking the target catches a whole-file write that ends in a rename.
        if (refuseWrite && isAdminFile(to)) return false;
        return ForwardingFileSystem::rename(from, to);
    }

  private:
    // Only the file name is compared, upper-cased, so aprefs.ini is refused in any letter case.
    static bool isAdminFile(const Path& file) {
        return QString::fromStdString(file.filename().string()).toUpper() == "APREFS.INI";
    }
};

// The fixture writes no usernams.ini, so every administrator counts as a user unless a test writes
// one.
class GateTest : public ::testing::Test {
  protected:
    TempInstall install;
    FakePlatform fake;
    Session session{install.dir()};
    test::FakeMainWindow mainWindow;
    // The window the start-up dialog reveals after a successful log-in.
    QWidget splash;
    // Held through the base class so each test can be written once for both dialogs.
    std::unique_ptr<AdminGate> gate;

    // Every test starts from the shared administrator and password files.
    void SetUp() override {
        install.write(InstallFile::Admins, kAdmins);
        install.write(InstallFile::Passwords, kPasswords);
    }

    void open(Gate kind) { open(kind, fake.platform); }
    void open(Gate kind, Platform& platform) {
        if (kind == Gate::StartUp) {
            // Only the start-up dialog takes the splash to reveal.
            gate = std::make_unique<startUpPassForm>(DialogContext{platform, session, mainWindow},
                                                     splash);
        } else {
            gate = std::make_unique<frmALock>(DialogContext{platform, session, mainWindow});
        }
    }
    // Shows the dialog and lets its queued activation run.
    void showGate() {
        gate->show();
        // Activation is queued on show, so the event loop must run before the list is filled.
        QApplication::processEvents();
    }

    QComboBox* combo() const { return gate->findChild<QComboBox*>("Combo1"); }
    // Names are typed into the combo's line edit.
    QLineEdit* nameField() const { return combo()->lineEdit(); }
    QLineEdit* passwordBox() const { return gate->findChild<QLineEdit*>("password"); }
    QPushButton* okButton() const { return gate->findChild<QPushButton*>("Command3d1"); }
    QPushButton* exitButton() const { return gate->findChild<QPushButton*>("Command3d2"); }

    QStringList listedNames() const {
        QStringList names;
        for (int i = 0; i < combo()->count(); ++i) names << combo()->itemText(i);
        return names;
    }
    // keyClicks types one character at a time, as a user would.
    void type(const QString& name, const QString& password) {
        QTest::keyClicks(nameField(), name);
        QTest::keyClicks(passwordBox(), password);
    }
    // The log file appears only once something has been logged.
    bool logWritten() const { return install.exists(InstallFile::AdminLog); }
    std::string adminLog() const { return install.read(InstallFile::AdminLog); }
    QString installPath(std::string_view relative) const {
        return fromCp1252(session.installDir.display(relative));
    }
    // A file failure as the gate reports it before the program ends.
    QString failureShown(const Status& status) const {
        return fromCp1252(failureText(status, session.installDir, Consequence::ProgramEnds));
    }

    // Whoever was let in last: the splash after start-up, the main window after a lock.
    void expectAdmitted(Gate kind) {
        EXPECT_FALSE(gate->isVisible());
        EXPECT_EQ(fake.programEnd.endCount, 0);
        if (kind == Gate::StartUp) {
            EXPECT_TRUE(splash.isVisible());
            EXPECT_FALSE(mainWindow.isVisible());
        } else {
            EXPECT_TRUE(mainWindow.isVisible());
            EXPECT_TRUE(mainWindow.isEnabled());
        }
    }
    // Exactly one program end, with neither window left visible.
    void expectEnded() {
        EXPECT_EQ(fake.programEnd.endCount, 1);
        EXPECT_FALSE(mainWindow.isVisible());
        EXPECT_FALSE(splash.isVisible());
    }
};

// ---- Who gets in ---------------------------------------------------------------------------

enum class Outcome { Admitted, NotAdmin, WrongPassword };

struct LogInCase {
    const char* what;
    QString name;
    QString password;
    Outcome outcome;
    std::string loggedName;  // as the failure line names it
};

// gtest prints a case by its description.
std::ostream& operator<<(std::ostream& out, const LogInCase& c) {
    return out << c.what;
}

// Names match aprefs lines whole, without regard to case but counting blanks. So "Alice " misses
// "Alice", "Frank " matches, "Eve" misses "  Eve" and "Carol" misses "Carol,Dave". Only the
// password's code is compared, so "terces" also gives 12920, while "Secret" gives
// (83+101+99+114+101+116) × 20 = 12280. The empty name matches the empty line but has no password
// line, so it counts as a wrong password.
const LogInCase kLogInCases[] = {
    {"right name and password", "Alice", "secret", Outcome::Admitted, ""},
    {"name in other case", "aLICE", "secret", Outcome::Admitted, ""},
    {"name with trailing blank", "Alice ", "secret", Outcome::NotAdmin, "Alice "},
    {"trailing blank held by aprefs", "Frank ", "x", Outcome::Admitted, ""},
    {"piece of a comma name, no line of its own", "Carol", "c", Outcome::NotAdmin, "Carol"},
    {"piece of a comma name with its own line", "dave", "pw", Outcome::Admitted, ""},
    {"name listed without its leading blanks", "Eve", "e", Outcome::NotAdmin, "Eve"},
    {"other password with the same code", "Alice", "terces", Outcome::Admitted, ""},
    {"password in other case", "Alice", "Secret", Outcome::WrongPassword, "Alice"},
    {"wrong password", "ALICE", "secreT!", Outcome::WrongPassword, "ALICE"},
    {"empty password for a user with one", "Alice", "", Outcome::WrongPassword, "Alice"},
    {"not an administrator", "Bob", "", Outcome::NotAdmin, "Bob"},
    {"empty name matches the empty line", "", "secret", Outcome::WrongPassword, ""},
};

class LogInTable : public GateTest,
                   public ::testing::WithParamInterface<std::tuple<Gate, LogInCase>> {};

TEST_P(LogInTable, ChecksNameAndPasswordAndLogsFailure) {
    const auto& [kind, c] = GetParam();
    open(kind);
    showGate();
    type(c.name, c.password);
    ASSERT_EQ(nameField()->text(), c.name);  // typed exactly, nothing completed
    // Refusal boxes are registered before the click.
    if (c.outcome == Outcome::NotAdmin) fake.messages.expect(kNotAnAdminTitle, kNotAnAdmin);
    if (c.outcome == Outcome::WrongPassword) {
        fake.messages.expect(kWrongPasswordTitle, kWrongPassword);
    }

    QTest::mouseClick(okButton(), Qt::LeftButton);

    // Admission writes no log at all. A refusal writes one line naming the user as typed and ends
    // the program.
    switch (c.outcome) {
        case Outcome::Admitted:
            expectAdmitted(kind);
            EXPECT_FALSE(logWritten());
            break;
        case Outcome::NotAdmin:
            expectEnded();
            EXPECT_EQ(adminLog(), notAdminLine(c.loggedName));
            break;
        case Outcome::WrongPassword:
            expectEnded();
            EXPECT_EQ(adminLog(), wrongPasswordLine(c.loggedName));
            break;
    }
}

// Every case runs against both dialogs, 2 × 13 = 26 tests.
INSTANTIATE_TEST_SUITE_P(BothDialogs, LogInTable,
                         ::testing::Combine(::testing::Values(Gate::StartUp, Gate::Lock),
                                            ::testing::ValuesIn(kLogInCases)));

class GateKinds : public GateTest, public ::testing::WithParamInterface<Gate> {};

INSTANTIATE_TEST_SUITE_P(BothDialogs, GateKinds, ::testing::Values(Gate::StartUp, Gate::Lock));

TEST_P(GateKinds, ListsAdministratorsFieldByFieldWithEmptyBoxes) {
    open(GetParam());
    showGate();
    QApplication::processEvents();  // no second activation for the same showing
    // "Carol,Dave" gives two entries, so Dave appears twice. The empty line gives none, "  Eve"
    // loses its leading blanks and "Frank " keeps its trailing one.
    EXPECT_EQ(listedNames(), (QStringList{"Alice", "Carol", "Dave", "Dave", "Frank ", "Eve"}));
    // No administrator is preselected.
    EXPECT_EQ(combo()->currentText(), "");
    EXPECT_EQ(passwordBox()->text(), "");
    QWidget* focus = gate->focusWidget();
    // Focus may land on the combo or on its line edit; either counts.
    EXPECT_TRUE(focus == combo() || focus == nameField());
}

// Names of aprefs.ini that are not users are not offered, case aside; when usernams.ini cannot
// be read nobody can be told apart and every name is offered (above).
TEST_P(GateKinds, OffersOnlyAdministratorsWhoAreUsers) {
    // alice and DAVE match case aside. Bob is not an administrator, and "Frank" misses "Frank " by
    // its blank. Carol and Eve are not users.
    install.write(InstallFile::UserNames, crlf({"alice", "Bob", "DAVE", "Frank"}));
    open(GetParam());
    showGate();
    EXPECT_EQ(listedNames(), (QStringList{"Alice", "Dave", "Dave"}));
}

TEST_P(GateKinds, AdministratorsWhoAreNoUsersAreNoAdministrators) {
    install.write(InstallFile::UserNames, crlf({"Bob"}));
    open(GetParam());
    fake.messages.expect(kNoAdminsTitle, kNoAdmins);
    showGate();
    // With nobody left to list, the dialog acts as with no administrators: a message, then the
    // main window opens.
    EXPECT_FALSE(gate->isVisible());
    EXPECT_TRUE(mainWindow.isVisible());
}

TEST_P(GateKinds, AnExplicitActivationReplacesTheQueuedOne) {
    open(GetParam());
    gate->show();
    // Called before the queued activation runs, yet six names result rather than twelve.
    gate->form_activate();
    QApplication::processEvents();
    EXPECT_EQ(listedNames().size(), 6);
}

TEST_P(GateKinds, EmptyNameIsAdministratorOnlyWithAnEmptyLine) {
    // The only password line is the empty name with code 0; the literal is split after \xB5 for
    // the same reason as above.
    install.write(InstallFile::Passwords, crlf({"\xB5"
                                                "0"}));
    install.write(InstallFile::Admins, crlf({"Alice"}));
    open(GetParam());
    showGate();
    fake.messages.expect(kNotAnAdminTitle, kNotAnAdmin);
    QTest::mouseClick(okButton(), Qt::LeftButton);
    expectEnded();
    EXPECT_EQ(adminLog(), notAdminLine(""));

    // With an empty line, the bare password field of the empty password lets the empty name in.
    install.remove(InstallFile::AdminLog);
    fake.programEnd.endCount = 0;
    install.write(InstallFile::Admins, crlf({"Alice", ""}));
    open(GetParam());
    showGate();
    // Nothing is typed, so the empty name with the empty password's code 0 gets in through the
    // empty line.
    QTest::mouseClick(okButton(), Qt::LeftButton);
    expectAdmitted(GetParam());
}

TEST_P(GateKinds, CharactersOutsideTheCodePageNeverMatch) {
    open(GetParam());
    showGate();
    // Ω has no place in the code page.
    nameField()->setText(QStringLiteral("Al\u03A9ce"));
    passwordBox()->setText("secret");
    fake.messages.expect(kNotAnAdminTitle, kNotAnAdmin);
    QTest::keyClick(passwordBox(), Qt::Key_Return);
    expectEnded();
    // The unmappable character is logged as a question mark, and the name still does not match
    // Alice.
    EXPECT_EQ(adminLog(), notAdminLine("Al?ce"));
}

TEST_P(GateKinds, PasswordOutsideTheCodePageIsWrong) {
    open(GetParam());
    showGate();
    nameField()->setText("Alice");
    // A password with Ω never equals Alice's code.
    passwordBox()->setText(QStringLiteral("secret\u03A9"));
    fake.messages.expect(kWrongPasswordTitle, kWrongPassword);
    QTest::keyClick(passwordBox(), Qt::Key_Return);
    expectEnded();
    EXPECT_EQ(adminLog(), wrongPasswordLine("Alice"));
}

// The failure is on disk before the user is told, whatever happens once the box is up.
class LogCheckingBoxes final : public MessageBoxes {
  public:
    explicit LogCheckingBoxes(const TempInstall& install) : install_(install) {}
    std::vector<std::string> logAtEachBox;

  protected:
    // Records the log at the moment each box would appear, then answers OK.
    MessageAnswer present(const Message&) override {
        logAtEachBox.push_back(install_.read(InstallFile::AdminLog));
        return MessageAnswer::Ok;
    }

  private:
    // Held by reference, so the installation must outlive these boxes.
    const TempInstall& install_;
};

TEST_P(GateKinds, FailureIsLoggedBeforeTheMessage) {
    LogCheckingBoxes boxes(install);
    // The fake's parts, with only the message boxes swapped out.
    Platform platform{boxes,           fake.launcher,       fake.clipboard, fake.clock,
                      fake.programEnd, fake.singleInstance, fake.files};
    open(GetParam(), platform);
    showGate();
    type("Alice", "wrong");
    QTest::mouseClick(okButton(), Qt::LeftButton);
    // One box, and the log already held the failure line when it appeared.
    ASSERT_EQ(boxes.logAtEachBox.size(), 1u);
    EXPECT_EQ(boxes.logAtEachBox[0], wrongPasswordLine("Alice"));
}

TEST_P(GateKinds, MissingLogsDirectoryIsCreatedForTheFailureLine) {
    // The logs folder is made again only inside an installation: dir.ini and data.
    install.write(InstallFile::DirIni, "C:\\DW\r\n");
    // The whole logs folder is removed, so the failure line can be written only after the folder
    // is made again.
    std::filesystem::remove_all(install.root() / "logs");
    open(GetParam());
    showGate();
    type("Mallory", "x");
    fake.messages.expect(kNotAnAdminTitle, kNotAnAdmin);
    // Return in the name field acts as OK.
    QTest::keyClick(nameField(), Qt::Key_Return);
    expectEnded();
    EXPECT_EQ(adminLog(), notAdminLine("Mallory"));
}

TEST_P(GateKinds, AdminFileRemovedAfterListingMeansNotAnAdministrator) {
    open(GetParam());
    showGate();
    // Removed after the list is shown, so only the check at OK sees the file missing.
    install.remove(InstallFile::Admins);
    type("Alice", "secret");
    fake.messages.expect(kNotAnAdminTitle, kNotAnAdmin);
    QTest::mouseClick(okButton(), Qt::LeftButton);
    expectEnded();
    EXPECT_EQ(adminLog(), notAdminLine("Alice"));
    // The check at OK does not recreate the file.
    EXPECT_FALSE(install.exists(InstallFile::Admins));
}

// ---- No administrators ---------------------------------------------------------------------

TEST_P(GateKinds, OnlyEmptyLinesOpenTheMainWindowWithoutPassword) {
    install.write(InstallFile::Admins, crlf({"", ""}));
    open(GetParam());
    fake.messages.expect(kNoAdminsTitle, kNoAdmins);
    showGate();
    EXPECT_FALSE(gate->isVisible());
    EXPECT_TRUE(mainWindow.isVisible());
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_FALSE(splash.isVisible());
    EXPECT_EQ(fake.programEnd.endCount, 0);
    // The session's confirmOnDelete stays empty on this path.
    EXPECT_EQ(session.confirmOnDelete, "");
    EXPECT_FALSE(logWritten());
}

TEST_P(GateKinds, MissingAdminFileIsRecreatedEmpty) {
    install.remove(InstallFile::Admins);
    // Disabled first, to show that opening without a password enables the main window.
    mainWindow.setEnabled(false);
    open(GetParam());
    // Two boxes in order: the missing file, then no administrators, since the recreated file is
    // empty.
    fake.messages.expect(QStringLiteral("Doorwarden Pro"), kMissingFile);
    fake.messages.expect(kNoAdminsTitle, kNoAdmins);
    showGate();
    ASSERT_TRUE(install.exists(InstallFile::Admins));
    EXPECT_EQ(install.read(InstallFile::Admins), "");
    EXPECT_FALSE(gate->isVisible());
    EXPECT_TRUE(mainWindow.isVisible());
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_EQ(fake.programEnd.endCount, 0);
    EXPECT_EQ(session.confirmOnDelete, "");
}

TEST_P(GateKinds, AdminFileThatCannotBeCreatedEndsAfterOneMessage) {
    // With both refused, the file can be neither created nor read.
    RefusingFiles files;
    files.refuseRead = true;
    files.refuseWrite = true;
    Platform platform = fake.withFiles(files);
    install.remove(InstallFile::Admins);
    open(GetParam(), platform);
    fake.messages.expect(QStringLiteral("Doorwarden Pro"), kMissingFile);
    // The second box reports the failed create, and the program ends.
    fake.messages.expect(QStringLiteral("Doorwarden Pro"),
                         failureShown(Status::failure(InstallFile::Admins, FileOperation::Create)));
    showGate();
    expectEnded();
    EXPECT_FALSE(install.exists(InstallFile::Admins));
}

TEST_P(GateKinds, AdminFileCreatedButUnreadableEndsWithoutLooping) {
    RefusingFiles files;
    files.refuseRead = true;
    Platform platform = fake.withFiles(files);
    install.remove(InstallFile::Admins);
    open(GetParam(), platform);
    fake.messages.expect(QStringLiteral("Doorwarden Pro"), kMissingFile);
    fake.messages.expect(QStringLiteral("Doorwarden Pro"),
                         failureShown(Status::failure(InstallFile::Admins, FileOperation::Read)));
    showGate();
    expectEnded();
    // Exactly two boxes: the create worked, the read failed once, and no second repair was
    // offered.
    EXPECT_EQ(fake.messages.shown().size(), 2u);
}

// ---- Missing password file -----------------------------------------------------------------

TEST_P(GateKinds, MissingPasswordFileEndsWithItsOwnMessage) {
    install.remove(InstallFile::Passwords);
    open(GetParam());
    showGate();
    type("Alice", "secret");
    // The start-up dialog adds "(A required file)" to its text; the lock dialog does not.
    const QString text =
        GetParam() == Gate::StartUp
            ? "Could not open " + installPath(messagePath(InstallFile::Passwords)) +
                  " (A required file).  Doorwarden will now exit."
            : "Could not open " + installPath(messagePath(InstallFile::Passwords)) +
                  ".  Doorwarden will now exit.";
    fake.messages.expect(QStringLiteral("PFILE.INI Error"), text);
    QTest::mouseClick(okButton(), Qt::LeftButton);
    expectEnded();
    // A file failure writes no log line.
    EXPECT_FALSE(logWritten());
}

TEST_P(GateKinds, MissingPasswordFileNotConsultedForNonAdministrator) {
    install.remove(InstallFile::Passwords);
    open(GetParam());
    showGate();
    // Mallory is not in aprefs, so the refusal comes before the password file is needed.
    type("Mallory", "secret");
    fake.messages.expect(kNotAnAdminTitle, kNotAnAdmin);
    QTest::mouseClick(okButton(), Qt::LeftButton);
    expectEnded();
    EXPECT_EQ(adminLog(), notAdminLine("Mallory"));
}

// ---- Keys and ways out ---------------------------------------------------------------------

TEST_P(GateKinds, EnterActsAsOkWhereverTheFocusIs) {
    for (int where = 0; where < 3; ++where) {
        SCOPED_TRACE(where);
        // Both windows are hidden so each round's expectAdmitted sees only this round's result.
        mainWindow.hide();
        splash.hide();
        open(GetParam());
        showGate();
        type("Alice", "secret");
        QWidget* targets[] = {nameField(), passwordBox(), exitButton()};
        // Keypad Enter is used on the password box and Return elsewhere. Return on the focused
        // Exit button still acts as OK.
        QTest::keyClick(targets[where], where == 1 ? Qt::Key_Enter : Qt::Key_Return);
        expectAdmitted(GetParam());
    }
}

TEST_P(GateKinds, EscEndsTheProgramWhereverTheFocusIs) {
    for (int where = 0; where < 3; ++where) {
        SCOPED_TRACE(where);
        // Reset so each round's expectEnded counts only this round's end.
        fake.programEnd.endCount = 0;
        open(GetParam());
        showGate();
        QWidget* targets[] = {nameField(), passwordBox(), okButton()};
        QTest::keyClick(targets[where], Qt::Key_Escape);
        expectEnded();
    }
}

TEST_P(GateKinds, EscInTheOpenDropDownListEndsTheProgram) {
    open(GetParam());
    showGate();
    combo()->showPopup();
    ASSERT_TRUE(combo()->view()->isVisible());
    // With the list open, Esc reaches the popup's view first, yet it still ends the program and
    // closes the popup.
    QTest::keyClick(combo()->view(), Qt::Key_Escape);
    expectEnded();
    EXPECT_FALSE(combo()->view()->isVisible());
}

TEST_P(GateKinds, EnterInTheOpenDropDownListActsAsOk) {
    open(GetParam());
    showGate();
    type("Alice", "secret");
    combo()->showPopup();
    ASSERT_TRUE(combo()->view()->isVisible());
    QTest::keyClick(combo()->view(), Qt::Key_Return);
    EXPECT_FALSE(combo()->view()->isVisible());
    expectAdmitted(GetParam());
}

TEST_P(GateKinds, ExitButtonAndCloseBoxEndTheProgram) {
    open(GetParam());
    showGate();
    QTest::mouseClick(exitButton(), Qt::LeftButton);
    expectEnded();

    fake.programEnd.endCount = 0;
    open(GetParam());
    showGate();
    // The window's close box ends the program the same way the Exit button does.
    gate->close();
    expectEnded();
    // Leaving writes no log line.
    EXPECT_FALSE(logWritten());
}

// ---- Showing -------------------------------------------------------------------------------

TEST_F(GateTest, ScreenReadersHearWhatEachBoxAsksForNotWhatItHolds) {
    open(Gate::Lock);
    showGate();
    type(QStringLiteral("Alice"), QStringLiteral("secret"));
    QAccessibleInterface* name = QAccessible::queryAccessibleInterface(combo());
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->role(), QAccessible::ComboBox);
    // Name gives the box's question and Value its content; for the password box only the Name is
    // checked.
    EXPECT_EQ(name->text(QAccessible::Name), "User name");
    EXPECT_EQ(name->text(QAccessible::Value), "Alice");
    QAccessibleInterface* password = QAccessible::queryAccessibleInterface(passwordBox());
    ASSERT_NE(password, nullptr);
    EXPECT_EQ(password->text(QAccessible::Name), "Password");
}

TEST_F(GateTest, StartUpDialogHidesSplashAndMainWindow) {
    splash.show();
    mainWindow.show();
    open(Gate::StartUp);
    showGate();
    EXPECT_TRUE(gate->isVisible());
    EXPECT_FALSE(splash.isVisible());
    EXPECT_FALSE(mainWindow.isVisible());
}

// The same dialog object is shown twice.
TEST_F(GateTest, LockDialogShownTwiceStartsAfreshEachTime) {
    open(Gate::Lock);
    for (int showing = 1; showing <= 2; ++showing) {
        SCOPED_TRACE(showing);
        mainWindow.show();
        showGate();
        EXPECT_FALSE(mainWindow.isVisible());
        EXPECT_EQ(listedNames(), (QStringList{"Alice", "Carol", "Dave", "Dave", "Frank ", "Eve"}));
        EXPECT_EQ(combo()->currentText(), "");
        EXPECT_EQ(passwordBox()->text(), "");
        // Logging in each round hides the dialog before the next showing.
        type("Alice", "secret");
        QTest::mouseClick(okButton(), Qt::LeftButton);
        expectAdmitted(Gate::Lock);
    }
}

// ---- Layout --------------------------------------------------------------------------------

// Widgets that the Tab key visits, in order, starting from the name box.
std::vector<QWidget*> tabOrder(QComboBox* start) {
    // The combo itself comes first because the walk starts from its line edit.
    std::vector<QWidget*> order{start};
    // The focus chain is a cycle, so the walk stops when it comes back to the line edit or the
    // combo.
    for (QWidget* w = start->lineEdit()->nextInFocusChain(); w != start->lineEdit() && w != start;
         w = w->nextInFocusChain()) {
        // Only widgets that take Tab focus and are visible in the dialog's window are kept.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(start->window())) {
            order.push_back(w);
        }
    }
    return order;
}

TEST_P(GateKinds, ControlsCaptionsAndPlaces) {
    open(GetParam());
    showGate();
    EXPECT_EQ(gate->windowTitle(), "Enter Password");
    EXPECT_FALSE(gate->isModal());

    // Twips divided by 15.
    test::expectControls(
        *gate,
        {
            {"Label1", "QLabel",
             QStringLiteral("If you are an administrator, please log in below."), std::nullopt,
             QRect(120, 120, 2655, 495)},
            {"Combo1", "QComboBox", std::nullopt, std::nullopt, QRect(120, 600, 2655, 315)},
            {"Label2", "QLabel", QStringLiteral("Password:"), std::nullopt,
             QRect(120, 960, 855, 255)},
            {"password", "QLineEdit", std::nullopt, std::nullopt, QRect(120, 1200, 2655, 315)},
            {"Command3d2", "QPushButton", QStringLiteral("E&xit"), std::nullopt,
             QRect(120, 1680, 975, 375)},
            {"Command3d1", "QPushButton", QStringLiteral("&OK"), std::nullopt,
             QRect(1800, 1680, 975, 375)},
        });
    auto* label1 = gate->findChild<QLabel*>("Label1");
    auto* label2 = gate->findChild<QLabel*>("Label2");
    ASSERT_TRUE(label1 && label2 && combo() && passwordBox() && okButton() && exitButton());
    // Each twip value divided by 15 gives the pixel value: 120 → 8, 2655 → 177, 495 → 33.
    EXPECT_EQ(label1->geometry(), QRect(8, 8, 177, 33));  // 120, 120, 2655, 495 twips
    EXPECT_TRUE(okButton()->isDefault());
    EXPECT_EQ(label1->buddy(), combo());
    EXPECT_EQ(label2->buddy(), passwordBox());

    // Tab visits OK before Exit, even though Exit sits to the left.
    EXPECT_EQ(tabOrder(combo()),
              (std::vector<QWidget*>{combo(), passwordBox(), okButton(), exitButton()}));

    EXPECT_TRUE(combo()->isEditable());
    // With no completer, typed names are never completed, which the log-in table relies on.
    EXPECT_EQ(combo()->completer(), nullptr);
    // Typed names are never added to the list.
    EXPECT_EQ(combo()->insertPolicy(), QComboBox::NoInsert);
    EXPECT_EQ(passwordBox()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(passwordBox()->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr,
                                                passwordBox()),
              '*');

    // Centred with its frame, as every window of the program is.
    const QRect screen = gate->screen()->geometry();
    const QRect outer = gate->frameGeometry();
    // For example, a screen 1920 wide at x 0 with a frame 200 wide gives x = (1920 − 200) / 2 =
    // 860. Integer division drops an odd half pixel.
    EXPECT_EQ(outer.x(), screen.x() + (screen.width() - outer.width()) / 2);
    EXPECT_EQ(outer.y(), screen.y() + (screen.height() - outer.height()) / 2);
}

TEST_P(GateKinds, NoCaptionIsClipped) {
    open(GetParam());
    showGate();
    for (auto* label : gate->findChildren<QLabel*>()) {
        SCOPED_TRACE(label->objectName().toStdString());
        // Wrapped labels need the height their text takes at their width; others need their size
        // hint.
        const int needed =
            label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
        EXPECT_LE(needed, label->height());
        if (!label->wordWrap()) {
            EXPECT_LE(label->sizeHint().width(), label->width());
        }
    }
    for (auto* button : gate->findChildren<QPushButton*>()) {
        SCOPED_TRACE(button->objectName().toStdString());
        // The '&' only marks the shortcut letter and is not drawn, so it is removed before
        // measuring.
        const QString caption = button->text().remove('&');
        // 8 pixels of width and 4 of height are left for the button's frame.
        EXPECT_LT(button->fontMetrics().horizontalAdvance(caption), button->width() - 8);
        EXPECT_LE(button->fontMetrics().height(), button->height() - 4);
    }
}

}  // namespace
}  // namespace dw
