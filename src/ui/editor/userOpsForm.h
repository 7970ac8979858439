#pragma once
// The User Options dialog: changes one existing user's name, password and five rights.
//
// Each showing loads the user named by session.currentUser afresh from the files; when that user
// is gone the dialog says so and never appears. The stored password is never shown: the two
// password boxes open with two different placeholders, so a password typed into one box only
// does not match the other. Cancel, Esc and the close box leave without writing anything; the
// object stays for the next opening, which reloads every box.
//
// The main window disables itself before it shows the dialog. It is reached through the context,
// never as `parent`: a disabled parent would disable this window too.

#include <string>
#include <vector>

#include "platform/session.h"
#include "ui/common/programdialog.h"
#include "ui/editor/userformparts.h"
#include "ui/platform/platform.h"

class QPushButton;

namespace dw {

class userOpsForm : public ProgramDialog {
    Q_OBJECT
  public:
    userOpsForm(const DialogContext& context, QWidget* parent = nullptr);

  public slots:
    void reject() override;  // Esc, wherever the focus is

  protected:
    void Form_Load() override;
    // Loads the user before the dialog appears; false (after telling the administrator) when
    // the user cannot be shown, and the dialog stays hidden.
    bool mayOpen() override;
    void form_activate() override;
    void Form_Unload() override;

  private:
    void saveButton_click();
    void command3d2_click();

    // Each step of Save; false when it stopped (the steps before it stay written).
    bool saveSteps();
    // Records a step's success, or tells the failure; false when it failed.
    bool settle(const Status& status);
    bool renameUser();
    bool changePassword();
    bool writeRights();
    editor::UserBoxes boxes_;
    QPushButton* saveButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;

    // Edit marks: set by any edit of their box, cleared when the box has been loaded.
    bool nameChanged_ = false;
    bool passChanged_ = false;
    bool confirmChanged_ = false;
    // Names this user had earlier in this opening whose rename is written to usernams.ini and
    // pfile.ini but not yet to every flag file.
    std::vector<std::string> formerNames_;
    // What the Save under way has done so far.
    struct SaveProgress {
        bool stepWritten = false;  // a failure then leaves the earlier steps written
        bool logMissed = false;    // a log line could not be written
    } save_;
};

}  // namespace dw
