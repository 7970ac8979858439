#pragma once
// What a dialog may do with the main window, without knowing the main window itself. Every way
// out of a dialog goes through returnFromDialog().

namespace dw {

class MainWindowLink {
  public:
    virtual ~MainWindowLink() = default;

    virtual void enableMainWindow() = 0;
    virtual void disableMainWindow() = 0;
    virtual void hideMainWindow() = 0;
    virtual void showMainWindow() = 0;
    // Enables and shows the main window, gives it the focus and reloads its list and counts at
    // once, so what the dialog changed shows without waiting for the window to become active.
    virtual void returnFromDialog() = 0;
};

}  // namespace dw
