#pragma once
// The New User dialog: adds users, one after another ("&Next ->") or a last one ("&Done").
//
// Lifecycle: the main window creates the dialog once and afterwards only shows and hides it, so
// the check boxes keep the rights last given for as long as the dialog lives. The window's close
// box ends the dialog as the administrator knows it: after the same steps as Cancel the dialog is
// put back exactly as a newly created one (initial check states, empty boxes, centred), and the
// object itself stays, so the main window can keep holding the one instance it made.
//
// The main window disables itself before it shows the dialog. It is reached through the context,
// never as `parent`: a disabled parent would disable this window too.

#include "platform/session.h"
#include "ui/common/programdialog.h"
#include "ui/editor/userformparts.h"
#include "ui/platform/platform.h"
#include "userdb/adduser.h"

class QPushButton;

namespace dw {

class newUserForm : public ProgramDialog {
    Q_OBJECT
  public:
    newUserForm(const DialogContext& context, QWidget* parent = nullptr);

    // Paste: the name box takes the text as given, cut to its 18 characters. The text meets the
    // same tests as a typed name when the user is created.
    void setUserName(const QString& name);

  public slots:
    void reject() override;  // Esc, wherever the focus is

  protected:
    void Form_Load() override;
    void form_activate() override;
    void Form_Unload() override;

  private:
    void saveButton_click();
    void doneButton_click();
    void cancelButton_click();

    // Validates and, when everything passes, writes the user; false when nothing or only part
    // was written.
    bool addUser(Placement placement);
    bool validate();
    void clearTextBoxes();
    void leave();
    editor::UserBoxes boxes_;
    QPushButton* saveButton_ = nullptr;
    QPushButton* doneButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

}  // namespace dw
