#include "ui/backup/restoreForm.h"

#include "status/failuretext.h"
#include "ui/platform/qtext1252.h"

namespace dw {
namespace {

const QString kCopyFailed = QStringLiteral(
    "An error occurred while trying to copy a file.  Make sure you have inserted a Doorwarden "
    "Restore Disk.");

}  // namespace

restoreForm::restoreForm(const DialogContext& context, std::unique_ptr<BackupDrives> drives)
    : DriveCopyDialog(
          context, std::move(drives),
          {"restoreForm", QStringLiteral("Restore"),
           QStringLiteral("It is recommended that you make monthly or weekly backups.  Then, if "
                          "your files get corrupted or somebody modifies them, you can restore "
                          "them to their original state.  To restore all of Doorwarden's files, "
                          "choose a drive and then click Restore."),
           "restore", QStringLiteral("&Restore"), QStringLiteral("&Cancel")}) {
    loadNow();
}

// A failed restore leaves the data as it was and the dialog open, so that the administrator can
// insert the right disk and try again. The program ends after a complete one: nothing of this
// run may write the old state over the restored files.
void restoreForm::restore_click() {
    const auto disk = selectedDisk();
    if (!disk) {
        // No disk chosen: nothing was read or replaced, which the copy message alone says.
        context_.platform.messages.warn(kCopyFailed);
        return;
    }
    const TransferResult result =
        RestoreFiles(context_.platform.files, context_.session.installDir, *disk);
    if (!result.ok()) {
        context_.platform.messages.warn(kCopyFailed);
        if (const std::string what = restoreFailureText(result, context_.session.installDir);
            !what.empty()) {
            context_.platform.messages.warn(fromCp1252(what));
        }
        return;
    }
    context_.platform.messages.show(
        {QStringLiteral("Restore complete.  Click OK to exit the program."),
         {},
         MessageIcon::Information});
    context_.platform.programEnd.end();
}

}  // namespace dw
