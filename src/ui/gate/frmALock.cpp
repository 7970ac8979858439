#include "ui/gate/frmALock.h"

#include "platform/installfiles.h"
#include "ui/platform/qtext1252.h"

namespace dw {

frmALock::frmALock(const DialogContext& context, QWidget* parent) : AdminGate(context, parent) {
    setObjectName(QStringLiteral("frmALock"));
}

// Each locking starts with the main window out of sight and nothing left from the last log-in.
void frmALock::beforeActivate() {
    context_.mainWindow.hideMainWindow();
    clearEntries();
}

// The main window reloads its list and counts when it becomes active.
void frmALock::admitted() {
    showMainWindow();
}

QString frmALock::pfileMissingText() const {
    return QStringLiteral("Could not open ") +
           fromCp1252(context_.session.installDir.display(messagePath(InstallFile::Passwords))) +
           QStringLiteral(".  Doorwarden will now exit.");
}

void frmALock::endProgram() {
    context_.mainWindow.hideMainWindow();
    AdminGate::endProgram();
}

}  // namespace dw
