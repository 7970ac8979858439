#pragma once
// A stand-in for the main window as the dialogs see it: a plain window that counts the returns.

#include <QWidget>

#include "ui/common/mainwindowlink.h"

namespace dw::test {

class FakeMainWindow : public QWidget, public MainWindowLink {
  public:
    void enableMainWindow() override { setEnabled(true); }
    void disableMainWindow() override { setEnabled(false); }
    void hideMainWindow() override { hide(); }
    void showMainWindow() override { show(); }
    void returnFromDialog() override {
        setEnabled(true);
        show();
        ++returns;
    }

    // How often a dialog came back, which the real main window answers with a reload.
    int returns = 0;
};

}  // namespace dw::test
