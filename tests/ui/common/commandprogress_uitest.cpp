// The progress of a long command: nothing for a quick one, a dialog once it runs long, and
// Cancel heard only when the command asks between items.
#include "ui/common/commandprogress.h"

#include <gtest/gtest.h>

#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QWidget>

namespace dw::test {
namespace {

QProgressDialog* progressOf(QWidget& window) {
    return window.findChild<QProgressDialog*>("commandProgress");
}

TEST(CommandProgressTest, AQuickCommandShowsNothing) {
    QWidget window;
    window.show();
    CommandProgress progress(&window, "Working...", 3, std::chrono::hours(1));
    for (int done = 0; done < 3; ++done) EXPECT_TRUE(progress.keepGoing(done));
    EXPECT_FALSE(progress.shown());
    EXPECT_EQ(progressOf(window), nullptr);
}

TEST(CommandProgressTest, ALongCommandShowsItsProgressUntilClosed) {
    QWidget window;
    window.setWindowTitle("Doorwarden Professional");
    window.show();
    CommandProgress progress(&window, "Working...", 3, std::chrono::milliseconds(20));
    EXPECT_TRUE(progress.keepGoing(0));
    EXPECT_FALSE(progress.shown());
    QTest::qWait(40);  // the first item took long
    EXPECT_TRUE(progress.keepGoing(1));

    QProgressDialog* dialog = progressOf(window);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_EQ(dialog->windowTitle(), "Doorwarden Professional");
    EXPECT_EQ(dialog->labelText(), "Working...");
    EXPECT_EQ(dialog->value(), 1);
    EXPECT_EQ(dialog->maximum(), 3);

    // Cancel is heard at the next call, not before.
    dialog->findChild<QPushButton*>()->click();
    EXPECT_FALSE(progress.keepGoing(2));

    progress.close();
    EXPECT_EQ(progressOf(window), nullptr);
}

}  // namespace
}  // namespace dw::test
