// The User Options dialog driven through its widgets, with the files compared byte for byte.
#include <functional>
#include <memory>

#include "support/faultyfilesystem.h"
#include "support/wayouttestkit.h"
#include "ui/editor/editortestkit.h"
#include "ui/editor/userOpsForm.h"
#include "userdb/recovery.h"

namespace dw::test {
namespace {

// Fixture over a scratch installation with three users whose rights differ, so each flag file
// lists some users and leaves others out. Every test opens the dialog through openFor and checks
// the outcome in the files on disk.
class UserOpsFormTest : public EditorTest {
  protected:
    // Each test starts from the same seven files. A test that renames or rewrites them must write
    // them again itself before each case, as the renaming test does.
    UserOpsFormTest() {
        // bob: administrator, may change the password, repair account.
        // bobby: may not log in, may change and must change the password.
        // dee: no entry in any flag file.
        install.write(InstallFile::UserNames, crlf({"bob", "bobby", "dee"}));
        // The password file holds upper-case names with their codes; dee's code is 0.
        install.write(InstallFile::Passwords,
                      crlf({passwordLine("BOB", "100"), passwordLine("BOBBY", "200"),
                            passwordLine("DEE", "0")}));
        install.write(InstallFile::Admins, crlf({"bob"}));
        install.write(InstallFile::Disabled, crlf({"bobby"}));
        install.write(InstallFile::CanChange, crlf({"bob", "bobby"}));
        install.write(InstallFile::MustChange, crlf({"bobby"}));
        install.write(InstallFile::Repair, crlf({"bob"}));
        // The form is built once per test, so every openFor within a test shows the same dialog
        // object again.
        form = std::make_unique<userOpsForm>(DialogContext{fake.platform, session, mainWindow});
    }

    // As the main window's Open command does it.
    void openFor(const std::string& user) {
        // The dialog reads the user to edit from the session, so the name must be set before show.
        // The main window is disabled first so that expectClosed can tell that leaving the dialog
        // enabled it again.
        session.currentUser = user;
        mainWindow.setEnabled(false);
        form->show();
    }

    // Both helpers look up the control by its object name on every call.
    bool checked(const char* name) { return checkBox(*form, name)->isChecked(); }
    QString text(const char* box) { return textBox(*form, box)->text(); }

    // Every way of leaving must hide the dialog and enable the main window again; the refusal
    // tests check the opposite pair instead.
    void expectClosed() {
        EXPECT_FALSE(form->isVisible());
        EXPECT_TRUE(mainWindow.isEnabled());
    }

    // Held by pointer so a test can replace it, as the fault-injection test does with a form over
    // a failing file system.
    std::unique_ptr<userOpsForm> form;
};

// A Save with nothing edited still rewrites each flag file with the same bytes, and each rewrite
// leaves its .old copy. The name and password files are left alone, which the absence of their
// .old copies shows.
TEST_F(UserOpsFormTest, SavingUnchangedRewritesTheFlagFilesAlikeAndLogsTheRights) {
    // Expected checkbox states per user, read from the fixture's flag files, and the log lines
    // their Save writes.
    const struct {
        std::string user;
        bool admin, logIn, change, mustChange, repair;
        std::vector<std::string> log;
    } cases[] = {
        {"bob",
         true,
         true,
         true,
         false,
         true,
         {"   - User is administrator -> 'bob'", "   - User can log in -> 'bob'",
          "   - User can change password -> 'bob'"}},
        {"BOBBY",
         false,
         false,
         true,
         true,
         false,
         {"   - User can't log in -> 'BOBBY'", "   - User can change password -> 'BOBBY'",
          "   - User must change password -> 'BOBBY'"}},
        {"dee",
         false,
         true,
         false,
         false,
         false,
         {"   - User can log in -> 'dee'", "   - User can't change password -> 'dee'"}},
    };
    // The log is cleared before each case so only this Save's lines are compared. A case leaves
    // the files with the same bytes, so the next case starts from the same contents.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        install.write(InstallFile::AdminLog, "");
        auto before = snapshot();
        // "BOBBY" is opened in capitals. The user is still found, and the name box and log lines
        // keep the spelling from the session.
        openFor(c.user);
        EXPECT_EQ(text("userName"), QString::fromStdString(c.user));
        // The two password boxes show fixed texts that differ from each other and are the same for
        // every user here, whatever code is stored.
        EXPECT_EQ(text("userPass"), "544370");
        EXPECT_EQ(text("userConfirm"), "454466");
        EXPECT_EQ(checked("isAdmin"), c.admin);
        EXPECT_EQ(checked("logIn"), c.logIn);
        EXPECT_EQ(checked("allowChangePass"), c.change);
        EXPECT_EQ(checked("mustChangePass"), c.mustChange);
        EXPECT_EQ(checked("repair"), c.repair);
        // Focus starts in the name box.
        EXPECT_EQ(form->focusWidget(), textBox(*form, "userName"));

        click(*form, "saveButton");
        expectClosed();
        std::string expectedLog;
        // The administrator and must-change lines appear only when the right is set, while log-in
        // and change-password get a line either way. bob's repair right gets no line.
        for (const std::string& message : c.log) expectedLog += logLine(message);
        EXPECT_EQ(adminLog(), expectedLog);
        for (InstallFile file : {InstallFile::Admins, InstallFile::Disabled, InstallFile::CanChange,
                                 InstallFile::MustChange, InstallFile::Repair}) {
            // Relative paths are also the keys of the snapshot taken before the Save.
            const std::string relative = TempInstall::relativeOf(file);
            EXPECT_EQ(install.read(file), before[relative]) << file;
            // Dropping the last four characters removes an extension with its dot, so a file x.ini
            // gives x.old, the copy a rewrite leaves beside the file.
            const std::string previous = relative.substr(0, relative.size() - 4) + ".old";
            EXPECT_TRUE(install.exists(previous)) << file << " was not rewritten";
        }
        EXPECT_EQ(install.read(InstallFile::UserNames),
                  before[TempInstall::relativeOf(InstallFile::UserNames)]);
        EXPECT_EQ(install.read(InstallFile::Passwords),
                  before[TempInstall::relativeOf(InstallFile::Passwords)]);
        // With no change to names or passwords, neither file is rewritten, so no kept copy of
        // either appears.
        EXPECT_FALSE(dataExists("usernams.old"));
        EXPECT_FALSE(dataExists("pfile.old"));
    }
    // None of the three Saves shows a message box.
    EXPECT_TRUE(fake.messages.shown().empty());
}

// Typing into Password alone leaves Confirm with its own placeholder, so the pair differs and Save
// stops before writing anything.
TEST_F(UserOpsFormTest, APasswordTypedIntoOneBoxOnlyIsRefused) {
    const auto before = snapshot();
    openFor("bob");
    type(*form, "userPass", "secret", true);
    // The expected box is registered before the click so the fake can match it when it appears.
    fake.messages.expect("Passwords Don't Match",
                         "The passwords in the Password box and in the Confirm box do not match.  "
                         "Please re-type them.");
    click(*form, "saveButton");

    // Nothing is written. Password keeps the typed text and Confirm its placeholder. Focus moves
    // to Password for retyping, and the dialog stays up over the disabled main window.
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(text("userPass"), "secret");
    EXPECT_EQ(text("userConfirm"), "454466");
    EXPECT_EQ(form->focusWidget(), textBox(*form, "userPass"));
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(mainWindow.isEnabled());
}

// The stored code is the sum of the password's character codes times 20, as the case comments work
// out.
TEST_F(UserOpsFormTest, APasswordTypedIntoBothBoxesReplacesTheCode) {
    const struct {
        const char* label;
        QString password;  // typed into Password unless empty
        QString confirm;   // typed into Confirm
        std::string code;
    } cases[] = {
        // abc: (97 + 98 + 99) * 20
        {"both boxes", "abc", "abc", "5880"},
        // Only Confirm edited, to the Password box's placeholder: the pair matches.
        {"placeholder", "", "544370", "6220"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        install.write(InstallFile::AdminLog, "");
        openFor("bob");
        // An empty password leaves Password holding its placeholder, and only Confirm is typed to
        // match it. The placeholder's digits have codes 53, 52, 52, 51, 55 and 48, which sum to
        // 311, and 311 × 20 = 6220.
        if (!c.password.isEmpty()) type(*form, "userPass", c.password, true);
        type(*form, "userConfirm", c.confirm, true);
        click(*form, "saveButton");

        expectClosed();
        // Only bob's line takes the new code; the other lines keep their codes and order.
        EXPECT_EQ(install.read(InstallFile::Passwords),
                  crlf({passwordLine("BOB", c.code), passwordLine("BOBBY", "200"),
                        passwordLine("DEE", "0")}));
        // The password line comes before the rights lines.
        EXPECT_EQ(adminLog(), logLine("   - Password change on user 'bob'") +
                                  logLine("   - User is administrator -> 'bob'") +
                                  logLine("   - User can log in -> 'bob'") +
                                  logLine("   - User can change password -> 'bob'"));
    }
}

// Existing names are compared without regard to case, so "Bob" collides with bob's own entry even
// though bob is the user being edited.
TEST_F(UserOpsFormTest, RenamingToTheSameNameInAnotherCaseIsRefused) {
    const auto before = snapshot();
    openFor("bob");
    type(*form, "userName", "Bob", true);
    fake.messages.expect("User Already Exists",
                         "That user already exists.  Please choose a different name.");
    click(*form, "saveButton");

    EXPECT_EQ(snapshot(), before);
    // The refused name is replaced by the stored one rather than left as typed.
    EXPECT_EQ(text("userName"), "bob");
    EXPECT_EQ(form->focusWidget(), textBox(*form, "userName"));
    EXPECT_TRUE(form->isVisible());
}

TEST_F(UserOpsFormTest, RenamingChangesOnlyThatUsersLinesAndTheRepairRightFollows) {
    const struct {
        const char* label;
        bool keepRepair;
        std::string repairAfter;
    } cases[] = {
        {"repair kept", true, crlf({"carol"})},
        {"repair cleared", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The first case renames bob to carol, so before each case every file that names bob is
        // written again. Disabled and MustChange never name bob and keep bobby across both cases.
        install.write(InstallFile::UserNames, crlf({"bob", "bobby", "dee"}));
        install.write(InstallFile::Passwords,
                      crlf({passwordLine("BOB", "100"), passwordLine("BOBBY", "200"),
                            passwordLine("DEE", "0")}));
        install.write(InstallFile::Admins, crlf({"bob"}));
        install.write(InstallFile::CanChange, crlf({"bob", "bobby"}));
        install.write(InstallFile::Repair, crlf({"bob"}));
        install.write(InstallFile::AdminLog, "");
        openFor("bob");
        type(*form, "userName", "carol", true);
        // Repair is checked for bob at opening, so one toggle clears it.
        if (!c.keepRepair) toggle(*form, "repair");
        click(*form, "saveButton");

        expectClosed();
        // The session follows the rename, so the main window now refers to the new name.
        EXPECT_EQ(session.currentUser, "carol");
        // carol takes bob's place and position in the names and password files. The password line
        // is upper-cased and keeps the old code 100.
        EXPECT_EQ(install.read(InstallFile::UserNames), crlf({"carol", "bobby", "dee"}));
        EXPECT_EQ(install.read(InstallFile::Passwords),
                  crlf({passwordLine("CAROL", "100"), passwordLine("BOBBY", "200"),
                        passwordLine("DEE", "0")}));
        EXPECT_EQ(install.read(InstallFile::Admins), crlf({"carol"}));
        EXPECT_EQ(install.read(InstallFile::Disabled), crlf({"bobby"}));
        // In CanChange the new name lands after bobby instead of in bob's old place.
        EXPECT_EQ(install.read(InstallFile::CanChange), crlf({"bobby", "carol"}));
        EXPECT_EQ(install.read(InstallFile::MustChange), crlf({"bobby"}));
        // Repair follows the checkbox: it holds carol when kept and is empty when cleared.
        EXPECT_EQ(install.read(InstallFile::Repair), c.repairAfter);
        // The rename line comes first, and the rights lines already use the new name. There is no
        // password line because the password boxes were left alone.
        EXPECT_EQ(adminLog(), logLine("   - User name changed from 'bob' to 'carol'") +
                                  logLine("   - User is administrator -> 'carol'") +
                                  logLine("   - User can log in -> 'carol'") +
                                  logLine("   - User can change password -> 'carol'"));
    }
}

TEST_F(UserOpsFormTest, APasswordMismatchStopsTheRenameTooAndTheNextSaveWritesItAll) {
    const auto before = snapshot();
    openFor("bob");
    type(*form, "userName", "carol", true);
    type(*form, "userPass", "x", true);
    fake.messages.expect("Passwords Don't Match",
                         "The passwords in the Password box and in the Confirm box do not match.  "
                         "Please re-type them.");
    // "x" against Confirm's placeholder is a mismatch.
    click(*form, "saveButton");
    fake.messages.verifyAllShown();

    // The password is checked before anything is written: the rename is not written either.
    EXPECT_EQ(snapshot(), before);
    // The session keeps bob while the name box keeps carol, so the next Save can still rename.
    EXPECT_EQ(session.currentUser, "bob");
    EXPECT_EQ(text("userName"), "carol");
    EXPECT_TRUE(form->isVisible());

    // The second Save writes the rename, the password and the rights; the flag files drop the
    // old name.
    type(*form, "userConfirm", "x", true);
    // Confirm now matches "x", so this Save writes the rename, the password and the rights
    // together.
    click(*form, "saveButton");
    expectClosed();
    // "x" has code 120, so 120 × 20 = 2400 is stored under the new name CAROL.
    EXPECT_EQ(install.read(InstallFile::Passwords),
              crlf({passwordLine("CAROL", "2400"), passwordLine("BOBBY", "200"),
                    passwordLine("DEE", "0")}));
    EXPECT_EQ(install.read(InstallFile::Admins), crlf({"carol"}));
    EXPECT_EQ(install.read(InstallFile::CanChange), crlf({"bobby", "carol"}));
    EXPECT_EQ(install.read(InstallFile::Repair), crlf({"carol"}));
    // Order is rename, then the password under the new name, then the rights.
    EXPECT_EQ(adminLog(), logLine("   - User name changed from 'bob' to 'carol'") +
                              logLine("   - Password change on user 'carol'") +
                              logLine("   - User is administrator -> 'carol'") +
                              logLine("   - User can log in -> 'carol'") +
                              logLine("   - User can change password -> 'carol'"));
}

TEST_F(UserOpsFormTest, AUserNoLongerListedIsReportedAndTheDialogNeverShows) {
    const auto before = snapshot();
    // Expected before openFor because the box comes up during show and the dialog itself never
    // appears.
    fake.messages.expect("User Not Found", "The user was not found.");
    openFor("zed");
    fake.messages.verifyAllShown();
    // The not-found box carries the exclamation icon.
    EXPECT_EQ(lastIcon(fake.messages), MessageIcon::Exclamation);
    expectClosed();
    // The way back reloads the main window, which then no longer lists the vanished name.
    EXPECT_EQ(mainWindow.returns, 1);
    // Nothing is written on this path.
    EXPECT_EQ(snapshot(), before);
}

TEST_F(UserOpsFormTest, AStoredNameLongerThanTheTypingLimitIsShownWholeAndKept) {
    const std::string longName = "Bartholomew Fairweather";  // 23 characters
    // The names file is written by path with just two names; the other fixture files keep their
    // contents.
    install.write("data/usernams.ini", crlf({"bob", longName}));
    openFor(longName);
    // The 18-character limit does not trim a name the dialog puts in the box itself, so all 23
    // characters show.
    EXPECT_EQ(text("userName"), QString::fromStdString(longName));

    // A refused rename puts the whole old name back, not its first 18 characters.
    fake.messages.expect("User Already Exists",
                         "That user already exists.  Please choose a different name.");
    // "bob" already exists, so this Save is refused.
    type(*form, "userName", "bob", true);
    click(*form, "saveButton");
    fake.messages.verifyAllShown();
    // The refusal restores all 23 characters.
    EXPECT_EQ(text("userName"), QString::fromStdString(longName));

    // Typing still stops at 18 characters once the name is shorter than that.
    type(*form, "userName", "abcdefghijklmnopqrstuvwxyz", true);
    // With 26 letters typed, maxLength keeps the first 18, a through r.
    EXPECT_EQ(text("userName"), "abcdefghijklmnopqr");
}

TEST_F(UserOpsFormTest, NamesThatCannotBeStoredAreRefusedBeforeAnythingIsWritten) {
    const auto before = snapshot();
    openFor("bob");
    for (const UnsafeName& c : kUnsafeNames) {
        SCOPED_TRACE(c.label);
        // setText puts the name in directly, past any typing limit, so each listed name reaches
        // Save exactly as it stands.
        textBox(*form, "userName")->setText(c.name);
        // Each name is refused with its own reason. Unlike a name refused as already existing, the
        // box keeps what was set.
        fake.messages.expect("Invalid User Name", c.reason);
        click(*form, "saveButton");
        fake.messages.verifyAllShown();
        EXPECT_EQ(text("userName"), c.name);
    }
    // An empty name has its own check and message, separate from the unsafe-name checks.
    type(*form, "userName", "", true);
    fake.messages.expect("Blank User", "A user cannot be given a blank name.  Please type a name.");
    click(*form, "saveButton");
    // After all refusals the files are untouched and the dialog is still open.
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(UserOpsFormTest, AFlagFileThatCannotBeRewrittenChangesNoRightAndLogsNothing) {
    // Only MustChange is read-only, and toggling must-change makes this Save need to rewrite it.
    makeReadOnly(InstallFile::MustChange);
    const auto before = snapshot();
    openFor("bob");
    toggle(*form, "mustChangePass");
    // The box's text names the file that could not be written.
    fake.messages.expect("Doorwarden Pro", failedWriteText(InstallFile::MustChange));
    click(*form, "saveButton");

    fake.messages.verifyAllShown();
    EXPECT_EQ(snapshot(), before);
    // Although only MustChange is read-only, no kept copy of aprefs remains either, so the other
    // flag files are not left half rewritten.
    EXPECT_FALSE(dataExists("aprefs.old"));
    // Rights that were not written are not logged.
    EXPECT_EQ(adminLog(), "");
    EXPECT_TRUE(form->isVisible());
}

// The Save is one change: rights that cannot be written stop the rename too.
TEST_F(UserOpsFormTest, RightsThatCannotBeWrittenStopTheRenameToo) {
    // No right is toggled here. Every Save rewrites every flag file, as the first test shows, so a
    // read-only MustChange fails even a plain rename.
    makeReadOnly(InstallFile::MustChange);
    const auto before = snapshot();
    openFor("bob");
    type(*form, "userName", "carol", true);
    fake.messages.expect("Doorwarden Pro", failedWriteText(InstallFile::MustChange));
    click(*form, "saveButton");

    fake.messages.verifyAllShown();
    EXPECT_EQ(snapshot(), before);
    // The session keeps the old name because the rename was not written.
    EXPECT_EQ(session.currentUser, "bob");
    EXPECT_TRUE(form->isVisible());
}

using Snapshot = std::map<std::string, std::string>;

// The files as a reader sees them: without the change lock's file, which stays as a lock file
// does, and, unless `withCompanions`, without what a change keeps beside the files while it runs
// (its journal, kept copies and temporaries), which the next program to start clears up.
Snapshot settled(Snapshot files, bool withCompanions = true) {
    // erase returns the next iterator, so the loop advances by itself only when the entry stays.
    for (auto it = files.begin(); it != files.end();) {
        const std::string& name = it->first;
        // The lock file is dropped whether or not companions are wanted.
        bool drop = name == "data/change.lck";
        // The endings are tested only when companions are left out. For example, "data/pfile.tmp"
        // ends in ".tmp" and is dropped then.
        for (const char* ending : {".undo", ".tmp", ".new", "change.jnl"}) {
            const std::string end(ending);
            // Checking the size first keeps compare from starting before the name's first
            // character when the name is shorter than the ending.
            drop = drop || (!withCompanions && name.size() >= end.size() &&
                            name.compare(name.size() - end.size(), end.size(), end) == 0);
        }
        it = drop ? files.erase(it) : std::next(it);
    }
    return files;
}

// Save is one change, as the command line's modify: the rename, the password and the rights
// are written together or not at all, whichever file operation fails. The dialog stays open,
// saying that nothing was changed, exactly when nothing was written.
TEST_F(UserOpsFormTest, ASaveThatFailsAnywhereWritesNothingAndOneThatStandsWritesAll) {
    // The log starts with a line so that a lost or partial log write shows up as a difference from
    // start.
    install.write(InstallFile::AdminLog, logLine("   - Administration software opened."));
    const Snapshot start = settled(snapshot());
    // One edit touches the names, passwords, flag files and log, so every kind of file operation a
    // Save makes can be made to fail.
    const auto edit = [this] {
        openFor("bob");
        type(*form, "userName", "carol", true);
        type(*form, "userPass", "abc", true);
        type(*form, "userConfirm", "abc", true);
        toggle(*form, "mustChangePass");
    };
    edit();
    click(*form, "saveButton");
    expectClosed();
    const Snapshot after = settled(snapshot());
    // A Save that changed nothing would let every failing round pass unnoticed.
    ASSERT_NE(after, start);

    test::FaultyFileSystem faulty;
    // A platform like the fake's but with its files going through the failing layer.
    Platform platform = fake.withFiles(faulty);
    // The form is rebuilt so that its Saves go through the failing layer.
    form = std::make_unique<userOpsForm>(DialogContext{platform, session, mainWindow});
    // Boxes are taken without being expected one by one, since which box appears depends on n.
    fake.messages.takeEveryBox = true;
    const QString nothingChanged =
        QString::fromLatin1(consequenceSentence(Consequence::NothingChanged));
    bool completed = false;
    int failures = 0;
    // n picks which file operation fails. Once n passes the number of operations a Save makes, no
    // fault is injected, completed turns true and the loop stops; 400 caps it otherwise.
    for (long n = 1; n < 400 && !completed; ++n) {
        SCOPED_TRACE("failing operation " + std::to_string(n));
        // Both folders are wiped and refilled from start, so companions left by the last round
        // cannot carry over.
        for (const char* directory : {"data", "logs"}) {
            std::filesystem::remove_all(install.root() / directory);
            std::filesystem::create_directory(install.root() / directory);
        }
        for (const auto& [relative, bytes] : start) install.write(relative, bytes);
        edit();
        // Counting boxes first tells this Save's boxes apart from earlier ones.
        const std::size_t boxesBefore = fake.messages.shown().size();
        faulty.failOperation(n);
        click(*form, "saveButton");
        completed = !faulty.faultInjected();
        // Failing is switched off before the checks, the recovery and the next reset, so those run
        // on working files.
        faulty.failOperation(0);

        Snapshot expected = after;
        // A dialog still open means the whole Save failed. There is exactly one exclamation box
        // ending with the nothing-changed sentence, the session keeps bob, and the files must
        // equal start.
        if (form->isVisible()) {
            ++failures;
            expected = start;
            ASSERT_EQ(fake.messages.shown().size(), boxesBefore + 1);
            const Message& box = fake.messages.shown().back();
            EXPECT_EQ(box.icon, MessageIcon::Exclamation);
            EXPECT_TRUE(box.text.endsWith(nothingChanged)) << box.text.toStdString();
            EXPECT_EQ(session.currentUser, "bob");
            // Cancel closes the dialog so the next round's edit opens it afresh.
            click(*form, "command3d2");
        } else if (fake.messages.shown().size() > boxesBefore) {
            // Only the log lines were lost, and the dialog said so.
            EXPECT_EQ(fake.messages.shown().back().text,
                      fromCp1252(logFailureText(session.installDir)));
            // All changes stand except the log, which keeps its starting bytes.
            expected["logs/admin.txt"] = start.at("logs/admin.txt");
        }
        // Right after the Save, leaving companions out, the files match what a reader should see.
        EXPECT_EQ(settled(snapshot(), false), settled(expected, false));

        // The next start clears up whatever the clearing up itself left behind.
        EventLogs logs(fake.files, session.installDir, fake.clock);
        (void)RecoverStoppedChange(fake.files, session.installDir, logs);
        // After recovery, with companions counted, the files must equal expected exactly, so
        // recovery leaves nothing of its own behind.
        EXPECT_EQ(settled(snapshot()), expected);
    }
    // completed proves n went past the Save's last operation. At least five failures shows the
    // failing path was actually reached several times.
    EXPECT_TRUE(completed);
    EXPECT_GE(failures, 5);
}

// Rename, password and rights all lose their log lines: one message for the whole Save.
TEST_F(UserOpsFormTest, AnUnwritableLogIsReportedOncePerSave) {
    // A directory in the log file's place makes every log write fail.
    std::filesystem::create_directory(install.root() /
                                      TempInstall::relativeOf(InstallFile::AdminLog));
    openFor("bob");
    type(*form, "userName", "carol", true);
    type(*form, "userPass", "xyz", true);
    type(*form, "userConfirm", "xyz", true);
    toggle(*form, "isAdmin");
    // A single log-failure box, though the rename, password and right each want lines.
    fake.messages.expect("Doorwarden Pro", fromCp1252(logFailureText(session.installDir)));
    click(*form, "saveButton");

    fake.messages.verifyAllShown();
    // The changes themselves are still written and the dialog closes.
    EXPECT_TRUE(install.read(InstallFile::UserNames).find("carol") != std::string::npos);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(UserOpsFormTest, EscCancelAndTheCloseBoxLeaveWithoutWritingEnterSaves) {
    const auto before = snapshot();
    // Each way out is tried after the same edit, and the check runs after each one.
    expectEveryWayOutReturns(
        mainWindow,
        [this] {
            openFor("bob");
            type(*form, "userName", "carol", true);
            toggle(*form, "isAdmin");
            return form.get();
        },
        {
            {"Esc", [this] { QTest::keyClick(textBox(*form, "userConfirm"), Qt::Key_Escape); }},
            {"Cancel", [this] { click(*form, "command3d2"); }},
            {"close box", [this] { form->close(); }},
        },
        [&] {
            EXPECT_EQ(snapshot(), before);
            EXPECT_EQ(text("userName"), "carol");  // kept until the next opening replaces it
        });

    openFor("bob");
    EXPECT_EQ(text("userName"), "bob");
    // isAdmin is checked again because the toggle made before leaving was never saved.
    EXPECT_TRUE(checked("isAdmin"));
    QPushButton* cancel = control<QPushButton>(*form, "command3d2");
    cancel->setFocus();
    QTest::keyClick(cancel, Qt::Key_Return);  // Enter runs Save wherever the focus is
    expectClosed();
    // A non-empty log shows the Save really ran.
    EXPECT_NE(adminLog(), "");
}

TEST_F(UserOpsFormTest, ControlsCarryTheirNamesCaptionsTipsAndTabOrder) {
    openFor("bob");
    EXPECT_EQ(form->windowTitle(), "User Options");
    const EditorTips tips{
        QStringLiteral("Enter the user's name here."),
        QStringLiteral("Enter the user's password here."),
        QStringLiteral("Enter the user's password again here."),
        QStringLiteral("If the user is an administrator, this box will be checked."),
        QStringLiteral("If the user is allowed to log in, this box will be checked."),
        QStringLiteral(
            "If the user is allowed to change their password, this box will be checked."),
        QStringLiteral("If the user must change their password at their next login, this box "
                       "will be checked."),
        QStringLiteral("Check this box to allow the user to disable Doorwarden for repairs."),
    };
    expectControls(*form,
                   editorControlRows(tips, std::nullopt,
                                     {
                                         {"saveButton", "QPushButton", QStringLiteral("&Save"),
                                          QStringLiteral("Save the current options.")},
                                         {"command3d2", "QPushButton", QStringLiteral("&Cancel"),
                                          QStringLiteral("Cancel all changes.")},
                                     }));
    // Save is the dialog's default button.
    EXPECT_TRUE(control<QPushButton>(*form, "saveButton")->isDefault());
    EXPECT_EQ(textBox(*form, "userConfirm")->toolTip(), "Enter the user's password again here.");
    for (const char* box : {"userName", "userPass", "userConfirm"}) {
        // All three boxes share the 18-character limit.
        EXPECT_EQ(textBox(*form, box)->maxLength(), 18) << box;
    }
    // Only the Password box's echo mode is checked here.
    EXPECT_EQ(textBox(*form, "userPass")->echoMode(), QLineEdit::Password);

    // repair comes last in the tab order, after the Cancel button.
    const std::vector<std::string> expected{
        "userName",        "userPass",       "userConfirm", "isAdmin",    "logIn",
        "allowChangePass", "mustChangePass", "saveButton",  "command3d2", "repair"};
    EXPECT_EQ(tabOrder(textBox(*form, "userName")), expected);
    // Every caption must fit its control.
    expectNoClippedText(*form);
}

}  // namespace
}  // namespace dw::test
