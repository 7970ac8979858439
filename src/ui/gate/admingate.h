#pragma once
// The administrator log-in dialog shared by the start-up log-in (startUpPassForm) and the lock
// dialog (frmALock): a name box filled from aprefs.ini, a password box, OK and Exit. Only a
// listed administrator whose password matches pfile.ini gets in; every failure ends the program.

#include <QString>
#include <optional>
#include <string>

#include "platform/session.h"
#include "status/status.h"
#include "ui/common/mainwindowlink.h"
#include "ui/common/programdialog.h"
#include "ui/platform/platform.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace dw {

class AdminGate : public ProgramDialog {
    Q_OBJECT
  public:
    // Size of the dialog's client area in twips (15 twips = 1 pixel).
    static constexpr int kWidthTwips = 2895;
    static constexpr int kHeightTwips = 2175;

    // Runs each time the dialog is shown (once per showing, queued after the show); public so
    // that tests can run it at a moment of their choosing.
    void form_activate() override;
    // OK and Enter.
    void Command3d1_Click();
    // Exit and Esc.
    void Command3d2_Click();

  protected:
    AdminGate(const DialogContext& context, QWidget* parent);

    // Runs on the first showing, before the dialog appears.
    void Form_Load() override;
    // The close box ends the program.
    void Form_Unload() override;
    // Runs at the start of every activation, before the list is filled.
    virtual void beforeActivate() {}
    // A successful log-in: the dialog is already hidden.
    virtual void admitted() = 0;
    // The message when pfile.ini cannot be opened.
    virtual QString pfileMissingText() const = 0;
    // Ends the program; the caller returns at once.
    virtual void endProgram();

    void showMainWindow();
    void clearEntries();

    // Esc reaches QDialog as reject(): it is Exit, never a silent hide.
    void reject() override;

  private:
    enum class AdminList { Filled, Empty, Failed };

    void buildControls();
    AdminList fillAdminList();
    // Tells the administrator which file failed, then ends the program.
    void reportAndEnd(const Status& status);

    QLabel* introduction_ = nullptr;
    QComboBox* nameBox_ = nullptr;
    QLabel* passwordLabel_ = nullptr;
    QLineEdit* passwordBox_ = nullptr;
    QPushButton* exitButton_ = nullptr;
    QPushButton* okButton_ = nullptr;
};

}  // namespace dw
