#pragma once
// The machine's volumes a backup can go to, and the system's folder picker, for the drive list
// of the Backup and Restore dialogs. On Windows a volume is named by its drive letter and
// colon; elsewhere by the directory it is mounted at.

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

class QWidget;

namespace dw {

// The last entry of the drive list, and the title of the folder picker it opens.
inline constexpr char kOtherFolderText[] = "Other folder...";

struct BackupVolume {
    QString root;   // the directory files are copied to; on Windows the letter and colon
    QString label;  // may be empty
    bool removable = false;
};

// Where the volumes come from, and the folder picker; tests give a fixed list.
class BackupDrives {
  public:
    virtual ~BackupDrives() = default;
    virtual std::vector<BackupVolume> volumes() = 0;
    // The directory the administrator picks; empty when they cancel.
    virtual QString chooseFolder(QWidget* parent) = 0;
};

// The machine's mounted volumes a user can write to, and the system's folder dialog.
std::unique_ptr<BackupDrives> systemBackupDrives();

// Whether a file system of this type holds no user files (tmpfs, proc, sysfs, overlay...).
bool isPseudoFileSystem(const QByteArray& type);
// Whether a volume mounted at `root` is removable media by where such media are mounted (not
// on Windows, which says so itself).
bool isRemovableMountPoint(const QString& root);

}  // namespace dw
