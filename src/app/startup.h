#pragma once
// The splash window, the program's first window. Loading it runs the start-up checks; its
// "Continue" button opens the main window; closing it ends the program.

#include <QWidget>
#include <string_view>

#include "core/installation.h"
#include "platform/session.h"
#include "ui/platform/platform.h"

class QCloseEvent;
class QPushButton;

namespace dw {

class startup : public QWidget {
    Q_OBJECT
  public:
    startup(Platform& platform, Session& session, QWidget* parent = nullptr);

    // The window that "Continue" enables and shows.
    void setMainWindow(QWidget* mainWindow) { mainWindow_ = mainWindow; }

    // The load sequence, run once at program start with the command-line argument text. It may
    // end the program; the caller checks platform.programEnd.ended() afterwards.
    void Form_Load(std::string_view argumentText);

    // "Continue": logs the opening, loads the confirm-on-delete preference and hands over to
    // the main window.
    void command3d1_click();

  signals:
    // Raised when prog.ini asks for the administrator password. When something is connected,
    // the splash hides and that receiver shows the start-up log-in dialog (and shows the splash
    // again after a successful log-in). With nothing connected the splash stays up and waits
    // for "Continue".
    void passwordRequired();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildControls();
    void centreOnScreen();
    void endProgram();

    Platform& platform_;
    Session& session_;
    Installation installation_;
    QWidget* mainWindow_ = nullptr;
    QPushButton* continueButton_ = nullptr;
};

}  // namespace dw
