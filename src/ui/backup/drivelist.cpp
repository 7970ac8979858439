#include "ui/backup/drivelist.h"

#include <QDir>
#include <algorithm>
#include <utility>

namespace dw {
namespace {

const QString kOtherFolder = QString::fromLatin1(kOtherFolderText);

bool isUnder(const QString& path, const QString& root) {
    if (root.endsWith(QLatin1Char('/')) || root.endsWith(QLatin1Char('\\'))) {
        return path.startsWith(root);
    }
    return path == root || path.startsWith(root + QLatin1Char('/')) ||
           path.startsWith(root + QLatin1Char('\\'));
}

}  // namespace

DriveList::DriveList(BackupDrives& drives, QWidget* parent) : QComboBox(parent), drives_(drives) {
    setObjectName(QStringLiteral("Drive1"));
    connect(this, &QComboBox::activated, this, &DriveList::entryChosen);
}

QString DriveList::entryText(const BackupVolume& volume) {
    const QString root = QDir::toNativeSeparators(volume.root);
    return volume.label.isEmpty() ? root : root + QStringLiteral(" [%1]").arg(volume.label);
}

void DriveList::refill(const QString& installDir) {
    std::vector<BackupVolume> volumes = drives_.volumes();
    std::stable_partition(volumes.begin(), volumes.end(),
                          [](const BackupVolume& volume) { return volume.removable; });
    clear();
    int initial = -1;
    int longestHolder = -1;
    qsizetype holderLength = -1;
    for (const BackupVolume& volume : volumes) {
        const int index = count();
        addItem(entryText(volume), volume.root);
        if (volume.removable && initial < 0) initial = index;
        if (isUnder(installDir, volume.root) && volume.root.size() > holderLength) {
            longestHolder = index;
            holderLength = volume.root.size();
        }
    }
    addItem(kOtherFolder);
    if (initial < 0) initial = longestHolder;
    setCurrentIndex(initial);
    lastVolumeIndex_ = initial;
}

QString DriveList::selectedRoot() const {
    return currentIndex() == otherFolderIndex() ? QString() : currentData().toString();
}

// "Other folder..." asks for a folder and lists it as an entry of its own; cancelling it goes
// back to the entry chosen before.
void DriveList::showPopup() {
    chosenFromOpenList_ = true;
    QComboBox::showPopup();
}

void DriveList::keyPressEvent(QKeyEvent* event) {
    chosenFromOpenList_ = false;  // arrows, Home, End and letters in the closed list
    QComboBox::keyPressEvent(event);
}

void DriveList::wheelEvent(QWheelEvent* event) {
    chosenFromOpenList_ = false;
    QComboBox::wheelEvent(event);
}

void DriveList::entryChosen(int index) {
    const bool fromOpenList = std::exchange(chosenFromOpenList_, false);
    if (index != otherFolderIndex()) {
        lastVolumeIndex_ = index;
        return;
    }
    // Passing over "Other folder..." in the closed list leaves it selected, with no folder:
    // nothing is copied until a folder is picked from the open list.
    if (!fromOpenList) return;
    const QString folder = drives_.chooseFolder(window());
    if (folder.isEmpty()) {
        setCurrentIndex(lastVolumeIndex_);
        return;
    }
    const int folderIndex = otherFolderIndex();
    insertItem(folderIndex, QDir::toNativeSeparators(folder), folder);
    setCurrentIndex(folderIndex);
    lastVolumeIndex_ = folderIndex;
}

}  // namespace dw
