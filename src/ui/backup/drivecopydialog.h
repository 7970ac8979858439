#pragma once
// What the Backup and Restore dialogs share: the explanation across the top, "Drive:" with the
// drive list, and at the bottom right the cancel button and the action button. Loading the
// dialog takes the main window out of use; every way out unloads it and gives the main window
// back. Enter runs the action and Esc cancels, wherever the focus is.

#include <QString>
#include <memory>
#include <optional>

#include "platform/session.h"
#include "ui/backup/drivelist.h"
#include "ui/common/mainwindowlink.h"
#include "ui/common/programdialog.h"
#include "ui/platform/platform.h"
#include "userdb/backup.h"

class QLabel;
class QPushButton;

namespace dw {

class DriveCopyDialog : public ProgramDialog {
    Q_OBJECT
  public:
    struct Captions {
        const char* dialogName;
        QString title;
        QString explanation;
        const char* actionName;
        QString action;
        QString cancel;
    };

  public slots:
    void reject() override;  // Esc, wherever the focus is

  protected:
    DriveCopyDialog(const DialogContext& context, std::unique_ptr<BackupDrives> drives,
                    const Captions& captions);

    // The Backup or Restore button, or Enter.
    virtual void runAction() = 0;

    // The disk behind the selected entry of the drive list; nullopt when none is selected.
    std::optional<BackupDisk> selectedDisk() const;
    // Closes the dialog the way its close box does, which gives the main window back.
    void unload();

    void Form_Load() override;
    void form_activate() override;
    void Form_Unload() override;

  private:
    void buildControls(const Captions& captions);
    std::unique_ptr<BackupDrives> drives_;
    QLabel* explanation_ = nullptr;
    QLabel* driveLabel_ = nullptr;
    DriveList* driveList_ = nullptr;
    QPushButton* actionButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

}  // namespace dw
