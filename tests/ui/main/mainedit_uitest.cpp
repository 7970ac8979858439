// Open, Copy and Select All, the hover colours of the log labels, and the reload that follows a
// return from another window of the program.
#include <QGroupBox>
#include <functional>

#include "ui/main/mainfixture.h"

namespace dw::test {
namespace {

class MainEditTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // Written unsorted and in mixed case; the list shows alice, Bob, carol, so row 0 is alice,
        // 1 is Bob and 2 is carol.
        install.write(InstallFile::UserNames, crlf({"carol", "Bob", "alice"}));
        showMain();
    }

    // Centre of a row in the list viewport's coordinates, used as the point for mouse clicks and
    // moves.
    QPoint rowCentre(int row) const { return rowRect(*list(), row).center(); }

    // Which log labels are red, as "5", "56", "" ...
    QString redLabels() const {
        QString red;
        // Each label must be pure red or pure blue, or the test fails. For a red one the character
        // at index 5 of its name is added, so Label5 and Label6 red give "56".
        for (const char* name : {"Label5", "Label6", "Label7"}) {
            const QColor colour = child<LogLabel>(name)->palette().color(QPalette::WindowText);
            if (colour == QColor(255, 0, 0)) {
                red += name[5];
            } else {
                EXPECT_EQ(colour, QColor(0, 0, 255)) << name;
            }
        }
        return red;
    }

    // Moves the mouse to a point inside the named child, by default two pixels in from its
    // top-left corner.
    void pointAt(const char* name, QPoint at = {2, 2}) { QTest::mouseMove(child(name), at); }
};

TEST_F(MainEditTest, OpenChecksHowManyUsersAreSelected) {
    fake.messages.expect("Nobody Selected", "Please select somebody first.");
    action("openMenu")->trigger();
    fake.messages.verifyAllShown();

    // Two selected users are refused with a box and nobody is opened, so the session's current
    // user stays empty.
    select({0, 2});
    fake.messages.expect("Error", "Please open only one user at a time.");
    action("openMenu")->trigger();
    fake.messages.verifyAllShown();
    EXPECT_EQ(session.currentUser, "");

    select({1});
    action("openMenu")->trigger();
    EXPECT_EQ(session.currentUser, "Bob");
}

TEST_F(MainEditTest, DoubleClickOpensTheUserClicked) {
    // A single click comes first, then the double click; the double-clicked row opens without any
    // box.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, rowCentre(2));
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, rowCentre(2));
    EXPECT_EQ(session.currentUser, "carol");
    EXPECT_TRUE(fake.messages.shown().empty());
}

TEST_F(MainEditTest, CopyTakesTheFocusedEntryEvenWhenUnselected) {
    fake.clipboard.contents = "old";
    list()->setFocus();
    setCurrentRow(*list(), 0);
    // Ctrl+Down moves the current entry to Bob without selecting him. The asserts prove alice
    // alone stays selected, so Copy has to go by the current entry.
    QTest::keyClick(list(), Qt::Key_Down, Qt::ControlModifier);  // focus moves, selection stays
    ASSERT_TRUE(isRowSelected(*list(), 0));
    ASSERT_FALSE(isRowSelected(*list(), 1));

    action("copyMenu")->trigger();

    EXPECT_EQ(fake.clipboard.contents, "Bob");
}

TEST_F(MainEditTest, CopyWithoutACurrentEntryEmptiesTheClipboard) {
    // An empty user file leaves the list with no current entry; Ctrl+C then empties the clipboard
    // instead of keeping "old".
    install.write(InstallFile::UserNames, "");
    main->reload();
    fake.clipboard.contents = "old";
    QTest::keyClick(list(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(fake.clipboard.contents, "");
}

TEST_F(MainEditTest, SelectAllSelectsEveryEntry) {
    select({1});
    action("selectAll")->trigger();
    EXPECT_EQ(selectedTexts(*list()), QStringList({"alice", "Bob", "carol"}));
}

TEST_F(MainEditTest, LogLabelsFollowTheMouse) {
    QWidget* logFrame = child("Frame2");
    const QPoint frameBlank(logFrame->width() - 3, logFrame->height() - 3);
    struct Step {
        std::function<void()> move;
        const char* over;
        QString red;
    };
    // Red follows the mouse from one log label to the next. It stays on the last label while the
    // mouse is over the log frame, a log count or a picture. It clears over a user caption or
    // count, the list and the background. Each step starts where the one before ended, so the
    // order matters.
    const Step steps[] = {
        {[&] { pointAt("Label5"); }, "Label5", "5"},
        {[&] { QTest::mouseMove(logFrame, frameBlank); }, "the log frame", "5"},
        {[&] { pointAt("startNumber"); }, "a log count", "5"},
        {[&] { pointAt("Label7"); }, "Label7", "7"},
        {[&] { pointAt("Image3"); }, "a picture", "7"},
        {[&] { pointAt("Label4"); }, "a user caption", ""},
        {[&] { pointAt("Label6"); }, "Label6", "6"},
        {[&] { pointAt("mcpassNumber"); }, "a user count", ""},
        {[&] { pointAt("Label5"); }, "Label5", "5"},
        {[&] { QTest::mouseMove(list()->viewport(), rowCentre(0)); }, "the list", ""},
        {[&] { pointAt("Label6"); }, "Label6", "6"},
        {[&] {
             QTest::mouseMove(main->centralWidget(), {2, 60});
         },
         "the background", ""},
    };
    for (const Step& step : steps) {
        step.move();
        EXPECT_EQ(redLabels(), step.red) << "over " << step.over;
    }
}

TEST_F(MainEditTest, ClickOnALogLabelTurnsItBlueAndViewsItsLog) {
    const std::pair<const char*, InstallFile> labels[] = {
        {"Label5", InstallFile::LockerLog},
        {"Label6", InstallFile::AdminLog},
        {"Label7", InstallFile::ErrorLog},
    };
    for (const auto& [name, file] : labels) {
        fake.launcher.started.clear();
        pointAt(name);
        // Hovering first makes the label red, so the click can be seen to turn it back to blue.
        ASSERT_EQ(redLabels(), QString(name[5]));
        QTest::mouseClick(child(name), Qt::LeftButton, {}, {2, 2});
        EXPECT_EQ(redLabels(), "") << name;
        ASSERT_EQ(fake.launcher.started.size(), 1u);
        // The expected command is the editor name, then the installation directory text and the
        // log's opened path joined directly.
        EXPECT_EQ(fake.launcher.started[0].first,
                  "notepad " + install.dir().text() + std::string(openedPath(file)));
    }
}

TEST_F(MainEditTest, OpenReturnsTheLogLabelsToBlue) {
    pointAt("Label7");
    ASSERT_EQ(redLabels(), "7");
    // Opening a user while Label7 is red returns every log label to blue.
    select({0});
    action("openMenu")->trigger();
    EXPECT_EQ(redLabels(), "");
}

// Shows a window of the program besides the main window and waits until it is active.
void activateOther(QWidget& other) {
    // setActiveWindow may not take effect at once, so the helper waits. ASSERT is allowed here
    // because the function returns void.
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
}

TEST_F(MainEditTest, ReturningFromAnotherWindowOfTheProgramReloads) {
    // The main window must be active first, so that showing the dialog is a real change of active
    // window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    QWidget dialog;
    activateOther(dialog);
    install.write(InstallFile::UserNames, crlf({"dave"}));
    // While another window of the program is active, a changed file is not read.
    EXPECT_EQ(listed(), QStringList({"alice", "Bob", "carol"}));

    QApplication::setActiveWindow(main.get());
    EXPECT_EQ(listed(), QStringList({"dave"}));

    // Another application in between: the program has no active window for a while.
    install.write(InstallFile::UserNames, crlf({"erin"}));
    // Passing through no active window stands for another application in between; coming back from
    // it does not reload, so dave stays.
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(main.get());
    QApplication::processEvents();
    EXPECT_EQ(listed(), QStringList({"dave"}));
}

TEST_F(MainEditTest, ReturnFromDialogReloadsOnceWhateverTheActivationDoes) {
    QWidget dialog;
    activateOther(dialog);
    main->setEnabled(false);
    install.write(InstallFile::UserNames, crlf({"dave"}));

    // Called with the main window disabled and another window active, as when a dialog closes.
    main->returnFromDialog();

    EXPECT_TRUE(main->isEnabled());
    EXPECT_EQ(listed(), QStringList({"dave"}));
    // The activation that follows the return must not read the files a second time.
    install.write(InstallFile::UserNames, crlf({"erin"}));
    // Hiding the dialog makes the main window active again. Neither that activation nor the
    // explicit one after it may reload, so dave stays listed.
    dialog.hide();
    EXPECT_TRUE(QTest::qWaitForWindowActive(main.get()));
    QApplication::setActiveWindow(main.get());
    EXPECT_EQ(listed(), QStringList({"dave"}));
}

TEST_F(MainEditTest, MessageBoxesDoNotCountAsAnotherWindow) {
    QWidget box;
    // An application-modal window is treated like a message box: returning from it does not
    // reload.
    box.setWindowModality(Qt::ApplicationModal);
    activateOther(box);
    install.write(InstallFile::UserNames, crlf({"dave"}));
    QApplication::setActiveWindow(main.get());
    EXPECT_EQ(listed(), QStringList({"alice", "Bob", "carol"}));
}

}  // namespace
}  // namespace dw::test
