#pragma once
// Backup and restore: the ten data files copied between the installation's data directory and
// the root directory of a disk, flat, under the same names, byte for byte. repair.ini, dir.ini
// and the logs are never part of it.

#include <array>
#include <string>
#include <string_view>

#include "platform/filesystem.h"
#include "platform/installdir.h"
#include "status/failuretext.h"
#include "status/status.h"

namespace dw {

// The ten files, in the order both directions copy them.
inline constexpr std::array<InstallFile, 10> kBackupSet{
    InstallFile::AskForPassword, InstallFile::MustChange, InstallFile::Admins,
    InstallFile::LockerEnabled,  InstallFile::Welcome,    InstallFile::ConfirmDelete,
    InstallFile::Passwords,      InstallFile::UserNames,  InstallFile::Disabled,
    InstallFile::CanChange,
};

// The root directory of the disk a backup goes to or comes from.
struct BackupDisk {
    Path root;         // the directory on this machine
    std::string text;  // how messages show it, Windows-1252 (e.g. "A:" or "/media/usb")

    // The disk-side file of `file`: the root followed by its bare name ("prog.ini"). A file of
    // that name in another case is the same file, as on the disks the product writes.
    Path fileOf(InstallFile file) const;
    // How messages show that file, e.g. "A:\prog.ini" or "/media/usb/prog.ini".
    std::string display(InstallFile file) const;
    // The same, with the name the file has on the disk in whatever case, e.g. "A:\PROG.INI".
    std::string displayOnDisk(InstallFile file) const;
};

// The bare name of a file of the set on the disk, e.g. "prog.ini".
std::string_view diskFileName(InstallFile file);

// The outcome of a backup or a restore. On failure `status` names the file of the set that
// stopped it: for a backup, Read when the data file could not be read (a missing welcome.ini
// before the first save of the preferences) and Write when its copy on the disk could not be
// written; for a restore, Read when the disk's copy could not be read and Write when the data
// file could not be replaced.
struct [[nodiscard]] TransferResult {
    Status status = Status::success();
    // Restore only: false when a data file already replaced could not be put back after a later
    // one failed, so that the data directory now mixes the disk's files and the old ones.
    bool dataPutBack = true;
    // Backup only: the folder of the disk does not exist (or is no folder); nothing was written.
    bool folderMissing = false;

    bool ok() const { return status.ok(); }
};

// Copies the ten data files to the disk in order. Each copy is written to a temporary file
// beside its target (created exclusively, never through a link), flushed, renamed over the
// target and the disk's directory flushed, so a copy is either whole on the disk or not there.
// A link on the disk in place of a file is replaced, never written through. Every copy is a
// new file of the user running the backup, with the permission bits of its data file and never
// more, the copy of pfile.ini without any for every other user: whatever stood on the disk
// under the name, its owner and mode are gone. The first failure stops the backup, with the
// file system's reason; the copies made before it stay on the disk.
TransferResult BackupFiles(FileSystem& files, const InstallDir& dir, const BackupDisk& disk);

// All or nothing, even when the program is stopped: reads the ten files from the disk first and
// replaces nothing unless every one can be read (and every data file it replaces can be read,
// to be put back). Then replaces the data files one by one with the whole-file writer, as one
// journaled change (userchange.h); when one fails, the ones already replaced get their previous
// contents back (a file that did not exist is removed again), without needing free space.
TransferResult RestoreFiles(FileSystem& files, const InstallDir& dir, const BackupDisk& disk);

// What a failed restore did to the data files, after the message that a copy failed: for a
// data file that could not be replaced, that nothing was restored (every file was put back) or
// that the rest was not (some could not be put back). Empty when the disk could not be read:
// nothing was replaced then. `result` must be a failure.
std::string restoreFailureText(const TransferResult& result, const InstallDir& dir);

// The message for a failed backup, naming the data file and its copy on the disk, e.g. "The
// file C:\DW\DATA\WELCOME.INI could not be opened, so it was not copied to A:\welcome.ini.  The
// backup was not completed.", with the reason in brackets where one is known. Named by their
// paths on disk, both in the case they have there, with FileNaming::RealPath. `result` must be
// a failure.
std::string backupFailureText(const TransferResult& result, const InstallDir& dir,
                              const BackupDisk& disk,
                              FileNaming naming = FileNaming::AsWindowsSpellIt);

}  // namespace dw
