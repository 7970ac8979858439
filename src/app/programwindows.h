#pragma once
// The program's three lasting windows and how they hand over to one another: the splash runs
// the start-up checks; when prog.ini asks for the password the start-up log-in dialog takes its
// place; "Continue" opens the main window, which stays until the program ends.

#include <string_view>

#include "app/dialogregistry.h"
#include "app/startup.h"
#include "platform/session.h"
#include "ui/gate/startUpPassForm.h"
#include "ui/main/Main.h"
#include "ui/platform/platform.h"

namespace dw {

class ProgramWindows {
  public:
    ProgramWindows(Platform& platform, Session& session);

    // Runs the start-up checks with the command-line argument text. The program may have
    // ended afterwards (platform.programEnd.ended()).
    void start(std::string_view argumentText) { splash_.Form_Load(argumentText); }

    Main& mainWindow() { return main_; }
    startup& splash() { return splash_; }
    startUpPassForm& logIn() { return logIn_; }
    DialogRegistry& dialogs() { return dialogs_; }

  private:
    // The main window exists first: the log-in dialog hides it, and "Continue" shows it.
    Main main_;
    // What every dialog is made from; it lives as long as the dialogs.
    DialogContext dialogContext_;
    startup splash_;
    startUpPassForm logIn_;
    // Declared last: the dialogs go before the main window they return to.
    DialogRegistry dialogs_;
};

}  // namespace dw
