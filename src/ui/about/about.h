#pragma once
// The About dialog: the product's name and version with its picture, and one OK button.
//
// OK (or Enter) hides it and keeps it loaded; the close box does the same and unloads it. It
// has no other keys and writes nothing. The main window disables itself just after it shows
// the dialog.

#include "ui/common/programdialog.h"

class QPushButton;

namespace dw {

class about : public ProgramDialog {
    Q_OBJECT
  public:
    // The dialog shows fixed content only: of the context it uses the way back to the main window.
    about(const DialogContext& context, QWidget* parent = nullptr);

  public slots:
    void reject() override;  // Esc is no key of this dialog

  protected:
    void Form_Unload() override;

  private:
    void buildControls();
    void command1_click();
    QPushButton* okButton_ = nullptr;
};

}  // namespace dw
