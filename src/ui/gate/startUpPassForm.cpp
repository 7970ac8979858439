/*
 * The start-up log-in: the administrator gate hides the splash window while it asks, then shows it
 * again and brings it to the front once an administrator is admitted.
 */
#include "ui/gate/startUpPassForm.h"

#include "platform/installfiles.h"
#include "ui/platform/qtext1252.h"

namespace dw {

startUpPassForm::startUpPassForm(const DialogContext& context, QWidget& splash, QWidget* parent)
    : AdminGate(context, parent), splash_(splash) {
    setObjectName(QStringLiteral("startUpPassForm"));
}

void startUpPassForm::Form_Load() {
    // The base load hides the main window and clears both boxes before the splash is hidden.
    AdminGate::Form_Load();
    splash_.hide();
}

void startUpPassForm::admitted() {
    splash_.show();
    splash_.raise();
    splash_.activateWindow();
}

QString startUpPassForm::pfileMissingText() const {
    return QStringLiteral("Could not open ") +
           fromCp1252(context_.session.installDir.display(messagePath(InstallFile::Passwords))) +
           QStringLiteral(" (A required file).  Doorwarden will now exit.");
}

}  // namespace dw
