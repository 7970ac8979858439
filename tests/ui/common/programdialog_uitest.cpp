// The dialog base: when each step runs, and the two ways a dialog closes.
#include "ui/common/programdialog.h"

#include "ui/common/centring.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTest>

#include <string>
#include <vector>

#include "fakes/fakemainwindow.h"
#include "fakes/fakeplatform.h"

namespace dw::test {
namespace {

// What a dialog is made with; the steps under test use none of it but the way back.
struct DialogServices {
    FakePlatform fake;
    Session session{InstallDir("/nonexistent", "C:\\DW")};
    FakeMainWindow mainWindow;
    DialogContext context{fake.platform, session, mainWindow};
};

// The services come first, so that they are there before the dialog and gone after it.
class StepRecorder : private DialogServices, public ProgramDialog {
  public:
    explicit StepRecorder(Closing closing) : ProgramDialog(context, closing) {}

    std::vector<std::string> steps;
    bool open = true;

  protected:
    void Form_Load() override { steps.push_back("load"); }
    bool mayOpen() override {
        steps.push_back(isVisible() ? "mayOpen while visible" : "mayOpen");
        return open;
    }
    void form_activate() override {
        steps.push_back(isVisible() ? "activate" : "activate while hidden");
    }
    void Form_Unload() override { steps.push_back("unload"); }
};

using Steps = std::vector<std::string>;

TEST(ProgramDialog, LoadsOnceThenActivatesOnEveryShowingOnceVisible) {
    StepRecorder dialog(ProgramDialog::Closing::HideAndStayLoaded);
    dialog.show();
    dialog.show();  // already showing: nothing runs again
    dialog.hide();
    dialog.show();
    EXPECT_EQ(dialog.steps, (Steps{"load", "mayOpen", "activate", "mayOpen", "activate"}));
}

TEST(ProgramDialog, TheShowingAfterALoadCentresTheDialogWithItsFrame) {
    StepRecorder dialog(ProgramDialog::Closing::HideAndStayLoaded);
    dialog.setFixedSize(203, 101);
    dialog.move(0, 0);
    dialog.show();
    const QRect screen = dialog.screen()->geometry();
    const QRect outer = dialog.frameGeometry();
    EXPECT_EQ(outer.topLeft(), centredPosition(screen, outer.size()));
}

// On the first showing the window system may put the frame round the dialog only after it is
// on screen; the dialog is centred again for the larger outer size.
TEST(ProgramDialog, TheFirstShowingIsCentredAgainWhenTheFrameComes) {
    StepRecorder dialog(ProgramDialog::Closing::HideAndStayLoaded);
    dialog.setFixedSize(203, 101);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.setFixedSize(203, 101 + 40);  // the outer size grows as a late title bar makes it
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.frameGeometry().height() > 141; }));
    QApplication::processEvents();
    const QRect outer = dialog.frameGeometry();
    EXPECT_EQ(outer.topLeft(), centredPosition(dialog.screen()->geometry(), outer.size()));
}

TEST(ProgramDialog, ADialogThatMayNotOpenStaysHidden) {
    StepRecorder dialog(ProgramDialog::Closing::HideAndStayLoaded);
    dialog.open = false;
    dialog.show();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.steps, (Steps{"load", "mayOpen"}));
}

TEST(ProgramDialog, TheCloseBoxUnloadsOrOnlyHidesAsTheDialogChose) {
    struct Case {
        ProgramDialog::Closing closing;
        Steps expected;
    };
    const Case cases[] = {
        {ProgramDialog::Closing::HideAndStayLoaded,
         {"load", "mayOpen", "activate", "unload", "mayOpen", "activate"}},
        {ProgramDialog::Closing::Unload,
         {"load", "mayOpen", "activate", "unload", "load", "mayOpen", "activate"}},
    };
    for (const Case& c : cases) {
        StepRecorder dialog(c.closing);
        dialog.show();
        dialog.close();
        EXPECT_FALSE(dialog.isVisible());
        dialog.show();
        EXPECT_EQ(dialog.steps, c.expected);
    }
}

}  // namespace
}  // namespace dw::test
