#include "ui/gate/frmALock.h"

#include "platform/installfiles.h"
#include "ui/platform/qtext1252.h"

namespace dw {

frmALock::frmALock(Platform& platform, Session& session, MainWindowLink& mainWindow,
                   QWidget* parent)
    : AdminGate(platform, session, mainWindow, parent) {
    setObjectName(QStringLiteral("frmALock"));
}

// Each locking starts with the main window out of sight and nothing left from the last log-in.
void frmALock::beforeActivate() {
    mainWindow_.hideMainWindow();
    clearEntries();
}

// The main window reloads its list and counts when it becomes active.
void frmALock::admitted() {
    showMainWindow();
}

QString frmALock::pfileMissingText() const {
    return QStringLiteral("Could not open ") +
           fromCp1252(session_.installDir.display(messagePath(InstallFile::Passwords))) +
           QStringLiteral(".  Doorwarden will now exit.");
}

void frmALock::endProgram() {
    mainWindow_.hideMainWindow();
    AdminGate::endProgram();
}

}  // namespace dw
