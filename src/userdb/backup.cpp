#include "userdb/backup.h"

#include <array>
#include <optional>
#include <vector>

#include "platform/installfiles.h"
#include "platform/textfile.h"
#include "platform/wholefile.h"
#include "status/failuretext.h"
#include "userdb/userchange.h"

namespace dw {
namespace {

Path dataFileOf(const InstallDir& dir, InstallFile file) {
    return dir.resolve(openedPath(file));
}

TransferResult failed(InstallFile file, FileOperation operation) {
    return TransferResult{Status::failure(file, operation)};
}

// The same, with the file system's reason for it.
TransferResult failed(FileSystem& files, InstallFile file, FileOperation operation) {
    return TransferResult{Status::failure(file, operation).because(files.failureReason())};
}

// A copy on the disk replaces whatever has the file's name there. A link in its place is
// replaced itself, never followed, not even for a moment: a disk is anyone's, and a planted
// link must not lead the backup into overwriting a file elsewhere on the machine. The copy is
// a new file of whoever runs the backup, opened to others no more than the data file is, and
// the password codes to nobody who is not the owner or in the group.
bool writeCopy(FileSystem& files, InstallFile file, const Path& dataFile, const Path& target,
               std::string_view content) {
    const unsigned withheld = file == InstallFile::Passwords ? 0007u : 0u;
    return replaceWholeFileAt(files, target, content, CopyPermissions{dataFile, withheld});
}

// `name` in `folder`, as messages show it.
std::string shownInFolder(const std::string& folder, std::string_view name) {
    std::string result = folder;
    const char separator = static_cast<char>(Path::preferred_separator);
    // A drive root shown as "A:\" or "/" already ends with its separator.
    if (result.empty() || (result.back() != separator && result.back() != '/')) {
        result += separator;
    }
    result += name;
    return result;
}

}  // namespace

std::string_view diskFileName(InstallFile file) {
    const std::string_view path = openedPath(file);
    return path.substr(path.find_last_of('\\') + 1);
}

Path BackupDisk::fileOf(InstallFile file) const {
    return findCaseInsensitive(root, std::string(diskFileName(file)));
}

std::string BackupDisk::display(InstallFile file) const {
    return shownInFolder(text, diskFileName(file));
}

std::string BackupDisk::displayOnDisk(InstallFile file) const {
    return shownInFolder(text, fileOf(file).filename().string());
}

TransferResult BackupFiles(FileSystem& files, const InstallDir& dir, const BackupDisk& disk) {
    // A directory is "something else" than a file; anything else there is no folder to write to.
    if (!files.exists(disk.root) || !files.isSomethingElse(disk.root)) {
        TransferResult result = failed(kBackupSet.front(), FileOperation::Write);
        result.folderMissing = true;
        return result;
    }
    for (const InstallFile file : kBackupSet) {
        const Path dataFile = dataFileOf(dir, file);
        files.forgetFailure();
        const auto content = readWholeFile(files, dataFile);
        if (!content) return failed(files, file, FileOperation::Read);
        if (!writeCopy(files, file, dataFile, disk.fileOf(file), *content)) {
            return failed(files, file, FileOperation::Write);
        }
    }
    return {};
}

TransferResult RestoreFiles(FileSystem& files, const InstallDir& dir, const BackupDisk& disk) {
    std::vector<std::string> fromDisk;
    for (const InstallFile file : kBackupSet) {
        // Never through a link: a disk is anyone's, and a link could lead to a file that only
        // root may read, whose content would then land in the data directory.
        files.forgetFailure();
        auto content = readWholeFileNoLink(files, disk.fileOf(file));
        if (!content) return failed(files, file, FileOperation::Read);
        fromDisk.push_back(std::move(*content));
    }
    // The ten files are one change: journaled, and undone whole when one cannot be replaced.
    UserDatabase database(files, dir);
    UserChange change(database);
    for (const InstallFile file : kBackupSet) {
        // A data file that cannot be replaced or read could not be put back after a failure.
        if (!change.prepare(file, Presence::MayBeMissing, Writing::Replace).ok()) {
            return failed(file, FileOperation::Write);
        }
    }
    for (std::size_t i = 0; i < kBackupSet.size(); ++i) {
        const InstallFile file = kBackupSet[i];
        const Status status = change.step(file, [&] {
            return writeWholeFile(files, dataFileOf(dir, file), fromDisk[i])
                       ? Status::success()
                       : Status::failure(file, FileOperation::Write).because(files.failureReason());
        });
        if (!status.ok()) {
            TransferResult result{status};
            result.dataPutBack = !status.leftPartlyChanged();
            return result;
        }
    }
    const Status made = change.finish();
    if (!made.ok()) return TransferResult{made, !made.leftPartlyChanged()};
    return {};
}

std::string restoreFailureText(const TransferResult& result, const InstallDir& dir) {
    if (result.status.operation() == FileOperation::Read) return {};
    return failureText(
        result.status, dir,
        result.dataPutBack ? Consequence::NothingRestored : Consequence::RemainingNotMade);
}

std::string backupFailureText(const TransferResult& result, const InstallDir& dir,
                              const BackupDisk& disk, FileNaming naming) {
    if (result.folderMissing) {
        return failureText(PlaceFailure::FolderMissing, disk.text, Consequence::BackupStopped);
    }
    const InstallFile file = result.status.file();
    return failureText(
        result.status, dir, Consequence::BackupStopped,
        naming == FileNaming::RealPath ? disk.displayOnDisk(file) : disk.display(file), naming);
}

}  // namespace dw
