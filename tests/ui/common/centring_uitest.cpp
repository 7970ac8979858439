// Centring: half the difference of sizes, by integer division, on the window's own screen.
#include "ui/common/centring.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QTest>

namespace dw::test {
namespace {

TEST(Centring, HalvesEachDifferenceByIntegerDivision) {
    struct Case {
        const char* label;
        QRect screen;
        QSize window;
        QPoint expected;
    };
    const Case cases[] = {
        {"even differences", {0, 0, 800, 600}, {200, 100}, {300, 250}},
        {"odd differences drop the half", {0, 0, 801, 601}, {200, 100}, {300, 250}},
        {"a second screen keeps its offset", {1024, 100, 800, 600}, {200, 100}, {1324, 350}},
        // Truncation towards zero, as the integer division of negative numbers gives.
        {"larger than the screen", {0, 0, 100, 100}, {203, 151}, {-51, -25}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(centredPosition(c.screen, c.window), c.expected) << c.label;
    }
}

TEST(Centring, AShownWindowIsCentredWithItsFrame) {
    QDialog window;
    window.setFixedSize(201, 99);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    centreOnScreen(window);
    const QRect screen = window.screen()->geometry();
    const QRect outer = window.frameGeometry();
    EXPECT_EQ(outer.topLeft(), QPoint(screen.x() + (screen.width() - outer.width()) / 2,
                                      screen.y() + (screen.height() - outer.height()) / 2));
}

// The frame a window system adds a moment after the first showing makes the window larger;
// the window is centred again for it, and a move by the administrator is then left alone.
TEST(Centring, AWindowWhoseFrameComesLateIsCentredAgain) {
    QDialog window;
    window.setFixedSize(201, 99);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    centreOnScreenAsFramed(window, 60000);
    const QRect screen = window.screen()->geometry();
    const auto expectCentred = [&] {
        const QRect outer = window.frameGeometry();
        EXPECT_EQ(outer.topLeft(), QPoint(screen.x() + (screen.width() - outer.width()) / 2,
                                          screen.y() + (screen.height() - outer.height()) / 2));
    };
    window.setFixedSize(201, 99 + 46);  // as a title bar added round it would
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.frameGeometry().height() > 99 + 46; }));
    QApplication::processEvents();
    expectCentred();

    window.move(screen.topLeft() + QPoint(10, 20));
    QApplication::processEvents();
    EXPECT_EQ(window.pos(), screen.topLeft() + QPoint(10, 20));
}

TEST(Centring, TheWatchForALateFrameEnds) {
    QDialog window;
    window.setFixedSize(120, 80);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    centreOnScreenAsFramed(window, 10);
    QTest::qWait(50);
    window.move(window.screen()->geometry().topLeft());
    window.setFixedSize(160, 90);
    QApplication::processEvents();
    EXPECT_EQ(window.pos(), window.screen()->geometry().topLeft());
}

}  // namespace
}  // namespace dw::test
