#pragma once
// The User Options dialog: changes one existing user's name, password and five rights.
//
// Each showing loads the user named by session.currentUser afresh from the files; when that user
// is gone the dialog says so and never appears. The stored password is never shown: the two
// password boxes open with two different placeholders, so a password typed into one box only
// does not match the other. Save checks the new name and the password first, then writes the
// rename, the password and the rights as one change (SaveUserOptions, as the command line's
// modify): all of it or, after a refusal or a failure, none of it. Cancel, Esc and the close box
// leave without writing anything; the object stays for the next opening, which reloads every
// box.
//
// The main window disables itself before it shows the dialog. It is reached through the context,
// never as `parent`: a disabled parent would disable this window too.

#include <optional>
#include <string>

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

    // The name typed, once it passes the rules and is no user's yet; nullopt after the refusal
    // is told.
    std::optional<std::string> acceptedNewName();
    // The password typed into both boxes alike; nullopt after the refusal is told.
    std::optional<std::string> acceptedPassword();
    // "User Already Exists", and the user's name back in the Name box.
    void refuseTakenName();
    editor::UserBoxes boxes_;
    QPushButton* saveButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;

    // Edit marks: set by any edit of their box, cleared when the box has been loaded.
    bool nameChanged_ = false;
    bool passChanged_ = false;
    bool confirmChanged_ = false;
};

}  // namespace dw
