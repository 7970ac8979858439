#pragma once
// The Restore dialog: replaces the ten data files by the copies on the chosen drive, all or
// nothing, and ends the program once they are in place.

#include "ui/backup/drivecopydialog.h"

namespace dw {

class restoreForm : public DriveCopyDialog {
    Q_OBJECT
  public:
    restoreForm(const DialogContext& context,
                std::unique_ptr<BackupDrives> drives = systemBackupDrives());

  protected:
    void runAction() override { restore_click(); }

  private:
    void restore_click();
};

}  // namespace dw
