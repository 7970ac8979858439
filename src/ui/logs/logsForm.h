#pragma once
// The Logs dialog: views each of the three event logs in the system text editor and clears
// each of them on its own. It holds no data: every View and Clear acts on the file at once.
//
// The main window shows the dialog and then disables itself. "&Close", Enter and Esc hide the
// dialog, which stays loaded; its close box unloads it. Every way out returns to the main window.

#include "logs/eventlogs.h"
#include "platform/session.h"
#include "ui/common/mainwindowlink.h"
#include "ui/common/programdialog.h"
#include "ui/platform/platform.h"

class QGroupBox;
class QPushButton;

namespace dw {

class logsForm : public ProgramDialog {
    Q_OBJECT
  public:
    logsForm(const DialogContext& context, QWidget* parent = nullptr);

  public slots:
    void reject() override;  // Esc, wherever the focus is

  protected:
    void Form_Load() override;
    void Form_Unload() override;

  private:
    // One group: its frame with a View and a Clear button for one log.
    struct LogGroup {
        QGroupBox* frame;
        QPushButton* view;
        QPushButton* clear;
    };
    LogGroup addGroup(const char* frameName, const QString& caption, QRect twips,
                      const char* viewName, const char* clearName, LogFile log);

    void viewLog(LogFile log);
    void clearLog(LogFile log);
    void close_click();
    QPushButton* closeButton_ = nullptr;
};

}  // namespace dw
