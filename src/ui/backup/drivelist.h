#pragma once
// The drive list of the Backup and Restore dialogs: the volumes a backup can go to, each shown by
// its root directory and its label, removable media first, then "Other folder..." for any
// directory the administrator picks. The selection's root directory is the disk's root.

#include <QComboBox>
#include <QString>
#include <memory>
#include <vector>

namespace dw {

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
// Whether a volume mounted at `root` is removable media by where such media are mounted.
bool isRemovableMountPoint(const QString& root);

class DriveList : public QComboBox {
    Q_OBJECT
  public:
    DriveList(BackupDrives& drives, QWidget* parent);

    // Lists the volumes afresh and selects the first removable one, else the one that holds
    // `installDir`.
    void refill(const QString& installDir);
    // The root directory of the selected entry; empty when nothing is selected.
    QString selectedRoot() const;

    static QString entryText(const BackupVolume& volume);

    void showPopup() override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    void entryChosen(int index);
    int otherFolderIndex() const { return count() - 1; }

    BackupDrives& drives_;
    int lastVolumeIndex_ = -1;  // the selection before "Other folder..." was chosen
    // Whether the entry being chosen comes from the open list (a click, or Enter there), the
    // only way that opens the folder picker; moving through the closed list never does.
    bool chosenFromOpenList_ = false;
};

}  // namespace dw
