#pragma once
// The Check Database dialog: runs the database check and asks about each inconsistent user in
// a message box; a Yes deletes that user.
//
// The main window disables itself before it shows the dialog. "&Close", Esc and the close box
// unload the dialog and return to the main window. While a check runs the dialog names the
// check under way and stays responsive: Start cannot be pressed again, and a Close stops the
// run before the dialog closes.

#include "platform/session.h"
#include "ui/common/mainwindowlink.h"
#include "ui/common/programdialog.h"
#include "ui/platform/platform.h"
#include "userdb/checkdatabase.h"

class QElapsedTimer;
class QLabel;
class QPushButton;

namespace dw {

class frmCheckDB : public ProgramDialog {
    Q_OBJECT
  public:
    frmCheckDB(const DialogContext& context, QWidget* parent = nullptr);

    bool isChecking() const { return checking_; }

  public slots:
    void reject() override;  // Esc, wherever the focus is

  protected:
    void Form_Load() override;
    void Form_Unload() override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void startCheck_click();
    void command3d1_click();

    Answer ask(const Finding& finding);
    // Shows the stage and lets the window breathe; false once a close has been asked for.
    bool showProgress(const CheckProgress& progress, QElapsedTimer& sinceEvents);
    void reportEnd(const CheckResult& result);
    QLabel* introduction_ = nullptr;
    QLabel* checkStage_ = nullptr;
    QPushButton* startButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    bool checking_ = false;
    bool closeRequested_ = false;
};

}  // namespace dw
