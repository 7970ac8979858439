// Window titles that the title bar shows whole: the short windows whose titles are longer than
// their content.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>
#include <functional>

#include "fakes/fakemainwindow.h"
#include "fakes/fakeplatform.h"
#include "platform/session.h"
#include "support/tempinstall.h"
#include "ui/common/commandprogress.h"
#include "ui/gate/startUpPassForm.h"
#include "ui/platform/qtplatform.h"
#include "ui/platform/qttitlefit.h"

namespace dw::test {
namespace {

// Pairs a window's title with its outer width and the width its title bar needs to show that title
// whole.
struct Measured {
    QString title;
    int width = 0;
    int needed = 0;
};

// Uses the frame geometry, so borders and the title bar's own width count toward the window's
// width.
Measured measure(const QWidget& window) {
    return {window.windowTitle(), window.frameGeometry().width(),
            titleBarWidth(window, window.windowTitle())};
}

// The objects are local, so the window is measured before they are destroyed on return.
Measured logInDialog() {
    TempInstall install;
    install.write(InstallFile::Admins, "Admin\r\n");
    FakePlatform fake;
    Session session{install.dir()};
    FakeMainWindow mainWindow;
    QWidget splash;
    startUpPassForm gate(DialogContext{fake.platform, session, mainWindow}, splash);
    gate.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&gate));
    // Nothing in its bar but the title and the close box.
    EXPECT_FALSE(gate.windowFlags().testAnyFlags(Qt::WindowMinMaxButtonsHint));
    EXPECT_TRUE(gate.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    return measure(gate);
}

// A zero delay makes the first keepGoing call show the dialog at once.
Measured progressDialog() {
    QWidget window;
    window.setWindowTitle(QStringLiteral("Doorwarden Professional"));
    CommandProgress progress(&window, QStringLiteral("Deleting users..."), 3,
                             std::chrono::milliseconds(0));
    progress.keepGoing(0);
    auto* dialog = window.findChild<QProgressDialog*>("commandProgress");
    EXPECT_NE(dialog, nullptr);
    // Returns an empty measurement, whose empty title then fails the check in the test.
    if (dialog == nullptr) return {};
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
    return measure(*dialog);
}

// Measures the next message box once it is up, then answers it.
void measureWhenShown(Measured& seen) {
    // Polls every 10 ms and re-arms until a visible message box is the active modal widget.
    // Capturing by reference is sound here because the box's show call blocks until the box is
    // answered.
    QTimer::singleShot(10, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) return measureWhenShown(seen);
        seen = measure(*box);
        QTest::keyClick(box, Qt::Key_Return);
    });
}

Measured messageBox() {
    Measured seen;
    // Armed before showing, because the show below does not return until the box is answered.
    measureWhenShown(seen);
    QtMessageBoxes boxes;
    boxes.show({QStringLiteral("Error Log Cleared."), QStringLiteral("Log Cleared"),
                MessageIcon::Information, MessageButtons::Ok, MessageAnswer::Ok});
    return seen;
}

TEST(TitleFit, ShortWindowsAreWideEnoughForTheirTitles) {
    const std::pair<const char*, std::function<Measured()>> windows[] = {
        {"log-in dialog", logInDialog},
        {"progress of a long command", progressDialog},
        {"a cleared log's message", messageBox},
    };
    // Each window is shown, measured and torn down in turn. The trace names the window when a
    // check fails.
    for (const auto& [what, show] : windows) {
        SCOPED_TRACE(what);
        const Measured m = show();
        EXPECT_FALSE(m.title.isEmpty());
        EXPECT_GE(m.width, m.needed) << m.title.toStdString();
    }
}

TEST(TitleFit, ALongerTitleOrMoreButtonsNeedMoreRoom) {
    QWidget window;
    const int shortTitle = titleBarWidth(window, QStringLiteral("Log"));
    EXPECT_GT(titleBarWidth(window, QStringLiteral("Log Cleared")), shortTitle);
    // Dropping the minimise and maximise buttons leaves more of the bar for the title, so the same
    // title needs less width.
    useCloseButtonOnly(window);
    EXPECT_LT(titleBarWidth(window, QStringLiteral("Log")), shortTitle);
}

TEST(TitleFit, AFixedWidthStaysFixedButGrowsToTheTitle) {
    QWidget window;
    window.setWindowTitle(QStringLiteral("Doorwarden Professional"));
    window.setFixedSize(60, 40);
    // The fixed width of 60 grows to the title's width. Minimum and maximum stay equal, and the
    // fixed height is untouched.
    fitTitle(window);
    EXPECT_EQ(window.minimumWidth(), window.maximumWidth());
    EXPECT_EQ(window.minimumWidth(), titleBarWidth(window, window.windowTitle()));
    EXPECT_EQ(window.minimumHeight(), 40);

    window.setFixedWidth(2000);  // already wide enough: left as it is
    fitTitle(window);
    EXPECT_EQ(window.width(), 2000);
}

}  // namespace
}  // namespace dw::test
