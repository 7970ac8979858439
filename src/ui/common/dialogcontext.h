#pragma once
// What every dialog works with, handed to it in one piece: the platform's services, the state
// of the run, the main window as a dialog may reach it, and the installation's files; with the
// verbs every dialog repeats. Each dialog holds its own, bound to itself, made from the one its
// creator shares.

#include "core/installation.h"
#include "platform/session.h"
#include "status/failuretext.h"
#include "status/status.h"
#include "ui/common/mainwindowlink.h"
#include "ui/platform/platform.h"

class QWidget;

namespace dw {

class DialogContext {
  public:
    DialogContext(Platform& services, Session& run, MainWindowLink& main);
    // The same services for `dialog`, the one that returnToMain() hides.
    DialogContext(const DialogContext& shared, QWidget& dialog);
    DialogContext(const DialogContext&) = delete;
    DialogContext& operator=(const DialogContext&) = delete;

    Platform& platform;
    Session& session;
    MainWindowLink& mainWindow;
    Installation installation;

    // Every way out of a dialog: it is hidden, and the main window enabled, given the focus and
    // reloaded.
    void returnToMain() const;
    // The one message for a file that failed, with what the failure means for the action.
    void report(const Status& failure, Consequence consequence) const;
    // The message for changes made whose administration-log lines could not be written.
    void reportLogMissed() const;

  private:
    QWidget* dialog_ = nullptr;
};

}  // namespace dw
