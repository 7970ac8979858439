#pragma once
// The About dialog: the product's name and version with its picture, and one OK button.
//
// OK (or Enter) hides it and keeps it loaded; the close box does the same and unloads it. It
// has no other keys and writes nothing. The main window disables itself just after it shows
// the dialog.

#include "ui/common/mainwindowlink.h"
#include "ui/common/programdialog.h"

class QPushButton;

namespace dw {

struct Platform;
struct Session;

class about : public ProgramDialog {
    Q_OBJECT
  public:
    // The platform and session are not used: the dialog shows fixed content only.
    about(Platform& platform, Session& session, MainWindowLink& mainWindow,
          QWidget* parent = nullptr);

  public slots:
    void reject() override;  // Esc is no key of this dialog

  protected:
    void Form_Unload() override;

  private:
    void buildControls();
    void command1_click();

    MainWindowLink& mainWindow_;
    QPushButton* command1_ = nullptr;
};

}  // namespace dw
