// The Delete command of the main window: selected users leave every per-user file, one log line
// each, with an optional question per user.
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <filesystem>

#include "status/failuretext.h"
#include "support/testsystem.h"
#include "ui/main/mainfixture.h"
#include "ui/platform/qtext1252.h"

namespace dw::test {
namespace {

// The admin log starts as this single line, and each deletion appends its own line after it.
const std::string kCleared = "12-07-1999   14:05:09   - Log cleared\r\n";

// For example, deletedLine("Bob") ends "- User deleted - 'Bob'" with CRLF, stamped with the fake
// clock's moment.
std::string deletedLine(const std::string& name) {
    return "12-07-1999   14:05:09   - User deleted - '" + name + "'\r\n";
}

// For example, question("Bob") gives "Are you sure you want to delete Bob?".
QString question(const char* name) {
    return QStringLiteral("Are you sure you want to delete ") + name + "?";
}

class MainDeleteTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // The seeded files spell one name in several cases and also contain a longer name sharing
        // its prefix (Bob, BOB, bob and Bobby). The tests can then show that deletion matches
        // whole names regardless of case and never touches the longer name.
        install.write(InstallFile::UserNames, crlf({"carol", "Bobby", "Bob", "alice"}));
        // The literal is split after each \xB5 because a following digit is a hex digit and would
        // otherwise extend the escape beyond one byte.
        install.write(InstallFile::Passwords, crlf({"CAROL\xB5"
                                                    "1",
                                                    "BOBBY\xB5"
                                                    "2",
                                                    "BOB\xB5"
                                                    "3",
                                                    "ALICE\xB5"
                                                    "4"}));
        install.write(InstallFile::Admins, crlf({"BOB", "Bobby"}));
        install.write(InstallFile::Disabled, crlf({"bobby", "carol"}));
        install.write(InstallFile::CanChange, crlf({"Bob", "alice", "Bobby"}));
        install.write(InstallFile::MustChange, crlf({"bob"}));
        install.write(InstallFile::Repair, crlf({"Bob", "carol"}));
        install.write(InstallFile::AdminLog, kCleared);
        // The list is shown sorted, so the indices passed to select refer to that order, not to
        // the order in the files.
        showMain();
        // The list reads alice, Bob, Bobby, carol.
    }

    // Pressing Delete on the list starts the same command as triggering deleteMenu.
    void pressDelete() { QTest::keyClick(list(), Qt::Key_Delete); }
};

TEST_F(MainDeleteTest, DeletingBobKeepsBobbyInEveryFile) {
    // "0" turns off the per-user question; the other tests ask it with "" and with "1".
    session.confirmOnDelete = "0";
    // Index 1 is Bob.
    select({1});
    list()->setFocus();

    pressDelete();

    // Bob leaves every file in whatever case it was written (Bob, BOB, bob), while Bobby and bobby
    // stay.
    EXPECT_EQ(install.read(InstallFile::UserNames), crlf({"carol", "Bobby", "alice"}));
    EXPECT_EQ(install.read(InstallFile::Passwords), crlf({"CAROL\xB5"
                                                          "1",
                                                          "BOBBY\xB5"
                                                          "2",
                                                          "ALICE\xB5"
                                                          "4"}));
    EXPECT_EQ(install.read(InstallFile::Admins), crlf({"Bobby"}));
    EXPECT_EQ(install.read(InstallFile::Disabled), crlf({"bobby", "carol"}));
    EXPECT_EQ(install.read(InstallFile::CanChange), crlf({"alice", "Bobby"}));
    // MustChange held only bob, so it is rewritten as zero bytes, not as a lone CRLF.
    EXPECT_EQ(install.read(InstallFile::MustChange), "");
    EXPECT_EQ(install.read(InstallFile::Repair), crlf({"carol"}));
    EXPECT_EQ(install.read(InstallFile::AdminLog), kCleared + deletedLine("Bob"));
    // currentUser ends as the name of the user deleted last.
    EXPECT_EQ(session.currentUser, "Bob");
    EXPECT_EQ(listed(), QStringList({"alice", "Bobby", "carol"}));
    // The shown admin count drops to 1 because BOB's entry left Admins.
    EXPECT_EQ(text("adminLNumber"), "1");
}

TEST_F(MainDeleteTest, WithConfirmationOffEverySelectedUserGoesInListOrder) {
    session.confirmOnDelete = "0";
    // The selection is given as carol, alice, Bobby, yet the log lines show deletion in list
    // order: alice, Bobby, carol.
    select({3, 0, 2});

    action("deleteMenu")->trigger();

    EXPECT_TRUE(fake.messages.shown().empty());
    EXPECT_EQ(install.read(InstallFile::UserNames), crlf({"Bob"}));
    EXPECT_EQ(install.read(InstallFile::AdminLog),
              kCleared + deletedLine("alice") + deletedLine("Bobby") + deletedLine("carol"));
    EXPECT_EQ(install.read(InstallFile::Repair), crlf({"Bob"}));
    EXPECT_EQ(listed(), QStringList({"Bob"}));
    EXPECT_EQ(session.currentUser, "carol");
}

TEST_F(MainDeleteTest, AnswerNoStopsTheWalkAfterTheUsersAlreadyDeleted) {
    session.confirmOnDelete = "";  // never set: the question is asked
    select({0, 1, 3});
    fake.messages.expect("Delete User", question("alice"), MessageAnswer::Yes);
    // Answering No for Bob stops the walk, so Bob is kept and carol is never asked about.
    fake.messages.expect("Delete User", question("Bob"), MessageAnswer::No);

    action("deleteMenu")->trigger();

    fake.messages.verifyAllShown();
    ASSERT_EQ(fake.messages.shown().size(), 2u);  // no question about carol
    const Message& asked = fake.messages.shown().front();
    EXPECT_EQ(asked.icon, MessageIcon::Exclamation);
    EXPECT_EQ(asked.buttons, MessageButtons::YesNo);
    // The question defaults to No, so a stray Enter keeps the user.
    EXPECT_EQ(asked.defaultButton, MessageAnswer::No);
    EXPECT_EQ(install.read(InstallFile::UserNames), crlf({"carol", "Bobby", "Bob"}));
    EXPECT_EQ(install.read(InstallFile::CanChange), crlf({"Bob", "Bobby"}));
    EXPECT_EQ(install.read(InstallFile::AdminLog), kCleared + deletedLine("alice"));
    // currentUser is Bob, the user the walk stopped on, even though Bob was not deleted.
    EXPECT_EQ(session.currentUser, "Bob");
    EXPECT_EQ(listed(), QStringList({"Bob", "Bobby", "carol"}));
}

TEST_F(MainDeleteTest, CancelOnTheProgressDialogStopsBetweenUsers) {
    session.confirmOnDelete = "0";
    // A zero delay makes the progress dialog appear at once.
    main->setProgressDelay(std::chrono::milliseconds(0));  // as if every user took long
    action("selectAll")->trigger();
    // The administrator presses Cancel once two users are done.
    int highestShown = -1;
    QTimer canceller;
    // A zero-interval timer polls while the command runs and records the highest progress value it
    // sees. It presses Cancel once the value reaches 2, meaning two of the four users are done.
    QObject::connect(&canceller, &QTimer::timeout, [&] {
        auto* progress = main->findChild<QProgressDialog*>("commandProgress");
        // The callback has nothing to check before the dialog appears or after it hides.
        if (progress == nullptr || !progress->isVisible()) return;
        highestShown = std::max(highestShown, progress->value());
        EXPECT_EQ(progress->maximum(), 4);
        // The dialog's first QPushButton child is taken as its Cancel button.
        if (progress->value() == 2) progress->findChild<QPushButton*>()->click();
    });
    canceller.start(0);

    action("deleteMenu")->trigger();
    canceller.stop();

    // A highest value of 2 shows the walk stopped before a third user began.
    EXPECT_EQ(highestShown, 2);
    // alice and Bob are wholly gone, Bobby and carol wholly kept.
    EXPECT_EQ(install.read(InstallFile::UserNames), crlf({"carol", "Bobby"}));
    EXPECT_EQ(install.read(InstallFile::Passwords), crlf({"CAROL\xB5"
                                                          "1",
                                                          "BOBBY\xB5"
                                                          "2"}));
    EXPECT_EQ(install.read(InstallFile::CanChange), crlf({"Bobby"}));
    EXPECT_EQ(install.read(InstallFile::Repair), crlf({"carol"}));
    EXPECT_EQ(install.read(InstallFile::AdminLog),
              kCleared + deletedLine("alice") + deletedLine("Bob"));
    EXPECT_EQ(listed(), QStringList({"Bobby", "carol"}));
    // The progress dialog no longer exists after the command.
    EXPECT_EQ(main->findChild<QProgressDialog*>("commandProgress"), nullptr);
    EXPECT_TRUE(fake.messages.shown().empty());
}

TEST_F(MainDeleteTest, SelectAllThenDeleteAsksForEveryUser) {
    session.confirmOnDelete = "1";
    // Ctrl+A on the list selects every user.
    QTest::keyClick(list(), Qt::Key_A, Qt::ControlModifier);
    for (const char* name : {"alice", "Bob", "Bobby", "carol"}) {
        fake.messages.expect("Delete User", question(name), MessageAnswer::Yes);
    }

    pressDelete();

    EXPECT_EQ(install.read(InstallFile::UserNames), "");
    EXPECT_EQ(install.read(InstallFile::Repair), "");
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(text("userNumber"), "0");
    EXPECT_EQ(text("adminLNumber"), "4");
}

TEST_F(MainDeleteTest, NobodySelectedTouchesNoFile) {
    const std::string names = install.read(InstallFile::UserNames);
    // With nobody selected, the command shows this message instead of deleting.
    fake.messages.expect("Nobody Selected", "Please select somebody first.");
    // Highlighted beforehand to show that the command clears the highlight even when nobody is
    // selected.
    child<LogLabel>("Label6")->setHighlighted(true);

    action("deleteMenu")->trigger();

    EXPECT_EQ(install.read(InstallFile::UserNames), names);
    EXPECT_EQ(install.read(InstallFile::AdminLog), kCleared);
    // The command stops before touching any file, so no data/usernams.old is left behind.
    EXPECT_FALSE(install.exists("data/usernams.old"));
    EXPECT_FALSE(child<LogLabel>("Label6")->isHighlighted());
}

TEST_F(MainDeleteTest, AFileThatCannotBeRewrittenStopsTheCommandWithOneMessage) {
    session.confirmOnDelete = "0";
    // A directory where the rewrite of cpass.ini wants its temporary file.
    std::filesystem::create_directory(install.root() / "data" / "cpass.tmp");
    const std::string passwords = install.read(InstallFile::Passwords);
    select({0, 1});
    // The message names the CanChange write failure with the DeletionStopped consequence, and it
    // is the only message expected.
    fake.messages.expect(
        "Doorwarden Pro",
        fromCp1252(failureText(Status::failure(InstallFile::CanChange, FileOperation::Write)
                                   .because(test::systemReason("cpass.tmp", "is a directory")),
                               install.dir(), Consequence::DeletionStopped)));

    action("deleteMenu")->trigger();

    fake.messages.verifyAllShown();
    // The partly deleted alice is restored to CanChange.
    EXPECT_EQ(install.read(InstallFile::CanChange), crlf({"Bob", "alice", "Bobby"}));
    // alice is whole again, no line claims her deletion, and Bob was not started on.
    EXPECT_EQ(install.read(InstallFile::AdminLog), kCleared);
    EXPECT_EQ(install.read(InstallFile::UserNames), crlf({"carol", "Bobby", "Bob", "alice"}));
    EXPECT_EQ(install.read(InstallFile::Passwords), passwords);
    EXPECT_EQ(install.read(InstallFile::MustChange), crlf({"bob"}));
    EXPECT_EQ(listed(), QStringList({"alice", "Bob", "Bobby", "carol"}));  // reloaded all the same
}

TEST_F(MainDeleteTest, RepairFileThatCannotBeRewrittenIsReported) {
    session.confirmOnDelete = "0";
    // The same directory trick makes the rewrite of repair.ini fail.
    std::filesystem::create_directory(install.root() / "data" / "repair.tmp");
    // Selects Bob and carol.
    select({1, 3});
    fake.messages.expect(
        "Doorwarden Pro",
        fromCp1252(failureText(Status::failure(InstallFile::Repair, FileOperation::Write)
                                   .because(test::systemReason("repair.tmp", "is a directory")),
                               install.dir(), Consequence::DeletionStopped)));

    action("deleteMenu")->trigger();

    fake.messages.verifyAllShown();
    // Bob's deletion is undone in every file, and carol's never begun.
    EXPECT_EQ(install.read(InstallFile::AdminLog), kCleared);
    // Bob is still in repair.ini, and carol's deletion never began.
    EXPECT_EQ(install.read(InstallFile::Repair), crlf({"Bob", "carol"}));
    EXPECT_EQ(install.read(InstallFile::Admins), crlf({"BOB", "Bobby"}));
    EXPECT_EQ(listed(), QStringList({"alice", "Bob", "Bobby", "carol"}));
}

// The users are gone from every file, repair.ini included, whether or not their lines reach
// the log; the administrator is told once that the log could not be written.
TEST_F(MainDeleteTest, AnUnwritableLogIsReportedOnceAndTheUsersAreDeleted) {
    session.confirmOnDelete = "0";
    // Replacing the log file with a directory of the same path makes every log write fail while
    // the other files stay writable.
    install.remove(InstallFile::AdminLog);
    std::filesystem::create_directory(install.root() /
                                      TempInstall::relativeOf(InstallFile::AdminLog));
    select({1, 3});
    // Only one message is expected, even though the log lines of two users fail.
    fake.messages.expect("Doorwarden Pro", fromCp1252(logFailureText(install.dir())));

    action("deleteMenu")->trigger();

    fake.messages.verifyAllShown();
    EXPECT_EQ(install.read(InstallFile::UserNames), crlf({"Bobby", "alice"}));
    // Both Bob and carol were removed, so repair.ini ends empty.
    EXPECT_EQ(install.read(InstallFile::Repair), "");
    EXPECT_EQ(install.read(InstallFile::Admins), crlf({"Bobby"}));
    EXPECT_EQ(listed(), QStringList({"alice", "Bobby"}));
}

}  // namespace
}  // namespace dw::test
