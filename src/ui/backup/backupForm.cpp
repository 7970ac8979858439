/*
 * Gives DriveCopyDialog the Backup captions and implements its action. The action takes the
 * selected disk, copies the data files to it with BackupFiles, and reports the result. On a
 * failure it shows a warning and keeps the dialog open. On success it shows an information message
 * and unloads the dialog.
 */
#include "ui/backup/backupForm.h"

#include "ui/platform/qtext1252.h"

namespace dw {

backupForm::backupForm(const DialogContext& context, std::unique_ptr<BackupDrives> drives)
    : DriveCopyDialog(
          context, std::move(drives),
          {"backupForm", QStringLiteral("Backup"),
           QStringLiteral("It is recommended that you make monthly or weekly backups.  Then, if "
                          "your files get corrupted or somebody modifies them, you can restore "
                          "them to their original state.  To backup all of Doorwarden's files, "
                          "choose a drive and then click Backup."),
           "Backup", QStringLiteral("Backup"), QStringLiteral("Cancel")}) {
    loadNow();
}

// A failed copy names the file and where it was going; the dialog stays open so that the
// administrator can change the disk and try again.
void backupForm::Backup_click() {
    const auto disk = selectedDisk();
    // selectedDisk gives nullopt when the chosen root is refused as a backup folder, for example
    // an empty path.
    if (!disk) {
        context_.platform.messages.warn(QStringLiteral("Please choose a drive to back up to."));
        return;
    }
    const TransferResult result =
        BackupFiles(context_.platform.files, context_.session.installDir, *disk);
    if (!result.ok()) {
        context_.platform.messages.warn(
            fromCp1252(backupFailureText(result, context_.session.installDir, *disk)));
        return;
    }
    context_.platform.messages.show(
        {QStringLiteral(
             "Backup was completed successfully!  Please label the disk 'Doorwarden Restore Disk'"),
         {},
         MessageIcon::Information});
    // The dialog is unloaded only after a successful backup; every failure path returns earlier
    // and leaves it open.
    unload();
}

}  // namespace dw
