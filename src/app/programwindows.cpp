/*
 * Wires the windows after they are built: every dialog is registered and the registry becomes the
 * main window's opener, the main window starts hidden, and the splash's password signal shows the
 * log-in dialog.
 */
#include "app/programwindows.h"

namespace dw {

ProgramWindows::ProgramWindows(Platform& platform, Session& session)
    : main_(platform, session),
      dialogContext_(platform, session, main_),
      splash_(platform, session),
      logIn_(dialogContext_, splash_),
      dialogs_(main_) {
    registerProgramDialogs(dialogs_, dialogContext_);
    main_.setDialogOpener(dialogs_);
    main_.hide();
    splash_.setMainWindow(&main_);
    QObject::connect(&splash_, &startup::passwordRequired, &logIn_, [this] { logIn_.show(); });
}

}  // namespace dw
