// backup and restore: the ten data files to and from a directory, through the data-side
// operations the Backup and Restore dialogs use.

#include <CLI/CLI.hpp>
#include <memory>

#include "cli/commands.h"
#include "platform/text1252.h"
#include "platform/utf8path.h"
#include "userdb/backup.h"
#include "userdb/fieldrules.h"

namespace dw::cli {
namespace {

constexpr std::string_view kRestoreFailedText =
    "An error occurred while trying to copy a file.  Make sure you have inserted a Doorwarden "
    "Restore Disk.";

// The folder as the dialogs take it: any name but an empty one, which would stand for the
// working directory. Messages show it in Windows-1252, "?" for what that cannot hold.
std::optional<BackupDisk> diskOf(const Context& context, const std::string& directory) {
    // A refused folder ends the command before any file is touched; the caller then returns
    // kExitInputRefused.
    if (backupFolderRefusal(directory)) {
        context.complain("No folder was given.");
        return std::nullopt;
    }
    // The path comes from the UTF-8 name as given. The Windows-1252 copy is used only for
    // messages, so lossy characters do not change which directory is used.
    return BackupDisk{pathFromUtf8(directory), utf8To1252Lossy(directory)};
}

int backup(Context& context, const std::string& directory) {
    const std::optional<BackupDisk> disk = diskOf(context, directory);
    if (!disk) return kExitInputRefused;
    const TransferResult result = BackupFiles(context.env.files, context.dir, *disk);
    if (!result.ok()) {
        // The failure text names both the installation directory and the backup folder.
        context.complain(backupFailureText(result, context.dir, *disk, FileNaming::RealPath));
        return kExitFileFailed;
    }
    return kExitSuccess;
}

int restore(Context& context, const std::string& directory) {
    const std::optional<BackupDisk> disk = diskOf(context, directory);
    if (!disk) return kExitInputRefused;
    const TransferResult result = RestoreFiles(context.env.files, context.dir, *disk);
    if (!result.ok()) {
        // The fixed dialog message always comes first. The detail follows only when
        // restoreFailureText returns a non-empty text.
        context.complain(kRestoreFailedText);
        if (const std::string what = restoreFailureText(result, context.dir); !what.empty()) {
            context.complain(what);
        }
        // A failed copy exits with a different code from a refused folder name.
        return kExitFileFailed;
    }
    return kExitSuccess;
}

}  // namespace

void addBackupCommands(CLI::App& app, Commands& commands) {
    // The option writes into this shared string at parse time. The command's callback, which runs
    // later and holds its own share, reads the same value after this function has returned.
    auto target = std::make_shared<std::string>();
    CLI::App* backupCommand = addSubcommand(
        app, "backup", "Copies the ten data files into a directory",
        "Copies the ten data files (not repair.ini, dir.ini or the logs) into DIR, flat, each "
        "copy whole or not there, as the Backup dialog does to a disk.");
    // CLI11 rejects a call without DIR while parsing, so the callback always gets a value. That
    // value may still be empty, and diskOf refuses it.
    backupCommand->add_option("DIR", *target, "The directory to back up into")->required();
    commands.push_back(
        {backupCommand, always(false), [target](Context& c) { return backup(c, *target); }});

    auto source = std::make_shared<std::string>();
    CLI::App* restoreCommand = addSubcommand(
        app, "restore", "Copies the ten data files back from a directory",
        "Copies the ten data files back from DIR, all or nothing: nothing is replaced unless "
        "every file can be read, and a failure puts back the files already replaced.");
    // As with backup, DIR is required, and an empty DIR reaches diskOf and is refused there.
    restoreCommand->add_option("DIR", *source, "The directory of a backup")->required();
    commands.push_back(
        {restoreCommand, always(true), [source](Context& c) { return restore(c, *source); }});
}

}  // namespace dw::cli
