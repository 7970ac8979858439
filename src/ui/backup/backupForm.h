#pragma once
// The Backup dialog: copies the ten data files to the root of the chosen drive.

#include "ui/backup/drivecopydialog.h"

namespace dw {

class backupForm : public DriveCopyDialog {
    Q_OBJECT
  public:
    backupForm(const DialogContext& context,
               std::unique_ptr<BackupDrives> drives = systemBackupDrives());

  protected:
    void runAction() override { Backup_click(); }

  private:
    void Backup_click();
};

}  // namespace dw
