#include "ui/platform/qtdrives.h"

#include <QDir>
#include <QFileDialog>
#include <QStorageInfo>
#include <algorithm>
#include <string>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace dw {
namespace {

// Whether the volume is removable media: on Windows as the system says, elsewhere by where
// such media are mounted.
bool isRemovable(const QStorageInfo& storage) {
#ifdef Q_OS_WIN
    const std::wstring root = QDir::toNativeSeparators(storage.rootPath()).toStdWString();
    return ::GetDriveTypeW(root.c_str()) == DRIVE_REMOVABLE;
#else
    return isRemovableMountPoint(storage.rootPath());
#endif
}

// The root a backup copies to: on Windows only the letter and the colon name a drive.
QString backupRoot(const QStorageInfo& storage) {
#ifdef Q_OS_WIN
    return storage.rootPath().left(2);
#else
    return storage.rootPath();
#endif
}

class SystemBackupDrives final : public BackupDrives {
  public:
    std::vector<BackupVolume> volumes() override {
        std::vector<BackupVolume> found;
        for (const QStorageInfo& storage : QStorageInfo::mountedVolumes()) {
            // Read-only media stay listed: a restore reads from them.
            if (!storage.isValid() || !storage.isReady()) continue;
            if (isPseudoFileSystem(storage.fileSystemType())) continue;
            const QString label =
                storage.displayName() == storage.rootPath() ? QString() : storage.displayName();
            found.push_back({backupRoot(storage), label, isRemovable(storage)});
        }
        return found;
    }
    QString chooseFolder(QWidget* parent) override {
        return QFileDialog::getExistingDirectory(parent, QString::fromLatin1(kOtherFolderText));
    }
};

}  // namespace

std::unique_ptr<BackupDrives> systemBackupDrives() {
    return std::make_unique<SystemBackupDrives>();
}

bool isPseudoFileSystem(const QByteArray& type) {
    static const QByteArray kPseudo[] = {
        "tmpfs",       "ramfs",           "proc",     "sysfs",       "devtmpfs",   "devpts",
        "overlay",     "squashfs",        "cgroup",   "cgroup2",     "securityfs", "debugfs",
        "tracefs",     "configfs",        "fusectl",  "mqueue",      "hugetlbfs",  "pstore",
        "bpf",         "autofs",          "efivarfs", "binfmt_misc", "nsfs",       "rpc_pipefs",
        "fuse.portal", "fuse.gvfsd-fuse",
    };
    return std::find(std::begin(kPseudo), std::end(kPseudo), type) != std::end(kPseudo);
}

bool isRemovableMountPoint(const QString& root) {
    for (const char* place : {"/media/", "/run/media/", "/mnt/"}) {
        if (root.startsWith(QLatin1String(place))) return true;
    }
    return false;
}

}  // namespace dw
