#pragma once
// The drive list of the Backup and Restore dialogs: the volumes a backup can go to, each shown by
// its root directory and its label, removable media first, then "Other folder..." for any
// directory the administrator picks. The selection's root directory is the disk's root.

#include <QComboBox>
#include <QString>

#include "ui/platform/qtdrives.h"

namespace dw {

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
