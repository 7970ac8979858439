#pragma once
// Every way out of a dialog gives the main window back: the dialog is gone, the main window is
// enabled, and it has come back once more (which the real one answers with a reload).

#include <gtest/gtest.h>

#include <QWidget>
#include <functional>
#include <vector>

#include "fakes/fakemainwindow.h"

namespace dw::test {

// One way out, by what the administrator does on the open dialog.
struct WayOut {
    const char* name;
    std::function<void()> take;
};

// For each way in turn: `open` shows the dialog as its command does, with the main window out
// of use, and returns it; the way is taken; then the dialog must be hidden and the main window
// back, once per way. `afterEach`, when given, checks what the way left behind.
inline void expectEveryWayOutReturns(FakeMainWindow& mainWindow,
                                     const std::function<QWidget*()>& open,
                                     const std::vector<WayOut>& ways,
                                     const std::function<void()>& afterEach = {}) {
    for (const WayOut& way : ways) {
        SCOPED_TRACE(way.name);
        const int returnsBefore = mainWindow.returns;
        QWidget* dialog = open();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->isVisible());
        ASSERT_FALSE(mainWindow.isEnabled());
        way.take();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_TRUE(mainWindow.isEnabled());
        EXPECT_EQ(mainWindow.returns, returnsBefore + 1);
        if (afterEach) afterEach();
    }
}

}  // namespace dw::test
