/*
 * Gives every dialog its services and its common exits: the first constructor builds an
 * Installation from the platform's files and clock and the run's install directory, and failure
 * texts are made as CP1252 and converted before they are warned.
 */
#include "ui/common/dialogcontext.h"

#include <QWidget>

#include "ui/platform/qtext1252.h"

namespace dw {

DialogContext::DialogContext(Platform& services, Session& run, MainWindowLink& main)
    : platform(services),
      session(run),
      mainWindow(main),
      installation(services.files, run.installDir, services.clock) {}

// Delegates to the first constructor, so each bound context builds an Installation of its own.
DialogContext::DialogContext(const DialogContext& shared, QWidget& dialog)
    : DialogContext(shared.platform, shared.session, shared.mainWindow) {
    dialog_ = &dialog;
}

void DialogContext::returnToMain() const {
    // A context made without a dialog hides nothing and only returns the main window.
    if (dialog_ != nullptr) dialog_->hide();
    mainWindow.returnFromDialog();
}

void DialogContext::report(const Status& failure, Consequence consequence) const {
    platform.messages.warn(fromCp1252(failureText(failure, session.installDir, consequence)));
}

void DialogContext::reportLogMissed() const {
    platform.messages.warn(fromCp1252(logFailureText(session.installDir)));
}

}  // namespace dw
