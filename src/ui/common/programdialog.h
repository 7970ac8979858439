#pragma once
// The base of the program's dialogs: a modeless dialog with the load, activate and unload steps
// every dialog of the program has, and one of the two ways a dialog closes.
//
//   Form_Load      before the first showing, and again before the next showing after an unload;
//                  the showing that follows a load centres the dialog on the screen
//   mayOpen        each showing, before the dialog appears; false keeps it hidden
//   form_activate  each showing, once the dialog is on screen: at once, or queued so that the
//                  showing completes (and whoever showed it goes on) before it runs
//   Form_Unload    the window's close box
//
// A dialog that hides when it closes keeps its controls' state until its next opening; one that
// unloads is loaded afresh by its next showing.
//
// Each dialog holds its own DialogContext, made from the one shared by its creator and bound to
// the dialog, so that every way out is context_.returnToMain().

#include <QDialog>

#include "ui/common/dialogcontext.h"

namespace dw {

class ProgramDialog : public QDialog {
    Q_OBJECT
  public:
    enum class Closing { HideAndStayLoaded, Unload };
    enum class Activation { AtOnce, Queued };

    void setVisible(bool visible) override;

  protected:
    ProgramDialog(const DialogContext& context, Closing closing,
                  Activation activation = Activation::AtOnce, QWidget* parent = nullptr);
    // Runs Form_Load at once, for a dialog that is loaded when it is created.
    void loadNow();
    // An activation run by hand stands for the queued one, which then does not run.
    void dropQueuedActivation() { activationPending_ = false; }

    virtual void Form_Load() {}
    virtual bool mayOpen() { return true; }
    virtual void form_activate() {}
    virtual void Form_Unload() {}

    void closeEvent(QCloseEvent* event) override;

    DialogContext context_;

  private:
    void activate();

    Closing closing_;
    Activation activation_;
    bool loaded_ = false;
    bool centrePending_ = false;
    // A queued activation still to run; hiding the dialog first cancels it.
    bool activationPending_ = false;
};

}  // namespace dw
