#pragma once
// The base of the program's dialogs: a modeless dialog with the load, activate and unload steps
// every dialog of the program has, and one of the two ways a dialog closes.
//
//   Form_Load      before the first showing, and again before the next showing after an unload
//   mayOpen        each showing, before the dialog appears; false keeps it hidden
//   form_activate  each showing, once the dialog is on screen
//   Form_Unload    the window's close box
//
// A dialog that hides when it closes keeps its controls' state until its next opening; one that
// unloads is loaded afresh by its next showing.

#include <QDialog>

namespace dw {

class ProgramDialog : public QDialog {
    Q_OBJECT
  public:
    enum class Closing { HideAndStayLoaded, Unload };

    void setVisible(bool visible) override;

  protected:
    explicit ProgramDialog(Closing closing, QWidget* parent = nullptr);
    // Runs Form_Load at once, for a dialog that is loaded when it is created.
    void loadNow();

    virtual void Form_Load() {}
    virtual bool mayOpen() { return true; }
    virtual void form_activate() {}
    virtual void Form_Unload() {}

    void closeEvent(QCloseEvent* event) override;

  private:
    Closing closing_;
    bool loaded_ = false;
};

}  // namespace dw
