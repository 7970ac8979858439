#pragma once
// The Preferences dialog: the welcome message, the locker switch, the start-up password and
// the question before a deletion, all four saved at once; and the start of the companion
// security program.
//
// Save hides the dialog and keeps it loaded, so the next showing shows what was saved without
// reading the files again. Cancel, Esc and the close box unload it: the next showing reads the
// files afresh. The main window disables itself before it shows the dialog.

#include "core/prefsettings.h"
#include "platform/session.h"
#include "ui/common/mainwindowlink.h"
#include "ui/common/programdialog.h"
#include "ui/platform/platform.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace dw {

class progOpsForm : public ProgramDialog {
    Q_OBJECT
  public:
    progOpsForm(const DialogContext& context, QWidget* parent = nullptr);

  public slots:
    void reject() override;  // Esc, wherever the focus is

  protected:
    void Form_Load() override;
    void form_activate() override;
    void Form_Unload() override;

  private:
    void buildControls();
    void showSettings(const PrefSettings& settings);
    // The settings as the boxes show them; nullopt (after telling the administrator) when the
    // welcome message cannot be stored.
    std::optional<PrefSettings> settingsShown();

    void saveButton_click();
    void cancelButton_click();
    void security_click();
    QLineEdit* welcomeBox_ = nullptr;
    QCheckBox* enableDoorwarden_ = nullptr;
    QCheckBox* askForAdminPass_ = nullptr;
    QCheckBox* confirmDel_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* securityButton_ = nullptr;
};

}  // namespace dw
