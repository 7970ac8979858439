#include "cli/cli.h"

#include <CLI/CLI.hpp>
#include <new>
#include <optional>

#include "cli/commands.h"
#include "core/startupsequence.h"
#include "platform/installation.h"
#include "platform/text1252.h"
#include "platform/utf8path.h"
#include "userdb/recovery.h"
#include "version.h"

namespace dw::cli {
namespace {

constexpr const char* kFooter =
    "Text is read and printed as UTF-8 and stored as Windows-1252; text that Windows-1252\n"
    "cannot hold is refused. No question is asked unless --interactive is given.\n"
    "Commands that change files take the lock of the installation and are refused while the\n"
    "administration program is open.\n"
    "Exit status:\n"
    "   0  done\n"
    "   1  check: findings left, or the check was cancelled\n"
    "   2  a file could not be read or written\n"
    "   3  input refused: a name, password, line of an import or value\n"
    "   4  the installation is in use: the administration program or another command holds it,\n"
    "      or a stopped change waits for someone who may change the data\n"
    "   6  a name given is not a user\n"
    "   9  the name is already a user\n"
    "  64  a wrong command line\n";

// The installation: --dir, else the directory of the program file. Messages show the
// directory as given.
std::optional<InstallDir> installationOf(const std::string& dirOption, const Environment& env) {
    const std::filesystem::path root =
        dirOption.empty() ? env.programDirectory : pathFromUtf8(dirOption);
    std::optional<std::string> shown = utf8To1252(root.string());
    if (!shown) return std::nullopt;
    return InstallDir(root, *shown);
}

LockAttempt lockChanges(Context& context, LockMode mode) {
    return context.env.files.lockChanges(context.dir.resolve(openedPath(InstallFile::ChangeLock)),
                                         mode, context.env.changeLockWait);
}

Status refusalOf(const LockAttempt& lock) {
    return Status::lockRefused(InstallFile::ChangeLock, lock.refusal(), lock.reason());
}

// A reader waits for a change being written, so that it never reads half of one.
int runReader(const Command& command, Context& context) {
    const LockAttempt readLock = lockChanges(context, LockMode::Shared);
    if (readLock.taken()) return command.run(context);
    switch (readLock.refusal()) {
        case LockRefusal::NotPermitted:
            // Whoever may not write the data can hold up no change either, and reads without
            // the lock; recovery has found no journal of a stopped change.
            return command.run(context);
        case LockRefusal::Busy:
            context.complain(changeInProgressText(context.env.changeLockWait));
            return kExitInUse;
        case LockRefusal::Failed:
            break;
    }
    context.complain(refusalOf(readLock), Consequence::OnlyRead);
    return kExitFileFailed;
}

// Output a script never received is a failure, whatever the command did: `list > /dev/full`
// must not end with success.
int outputWritten(int status, Environment& env) {
    env.out.flush();
    if (!env.out.fail()) return status;
    env.err << "doorwarden: standard output could not be written.\n";
    // A check's findings were not seen either; a command's own failure says more.
    return status == kExitSuccess || status == kExitFindings ? kExitFileFailed : status;
}

int runChange(const Command& command, Context& context) {
    const std::unique_ptr<SingleInstance> lock = context.env.lockInstallation(context.dir);
    if (!lock) {
        // Changes are not made unguarded, as the program itself does not run unguarded.
        context.complain(failureText(PlaceFailure::CannotLock, dataDirectoryShown(context.dir),
                                     Consequence::ProgramEnds));
        return kExitInUse;
    }
    if (lock->anotherCopyRunning()) {
        const auto holder =
            context.env.lockHolder ? context.env.lockHolder(context.dir) : std::nullopt;
        context.complain(installationInUseText(context.dir, holder));
        return kExitInUse;
    }
    // Every change takes the change lock at its first write and is refused without it; the
    // command finds out before it asks or reads anything.
    LockAttempt changeLock = lockChanges(context, LockMode::Exclusive);
    if (!changeLock.taken()) {
        context.complain(refusalOf(changeLock), Consequence::NothingChanged);
        return changeLock.refusal() == LockRefusal::Busy ? kExitInUse : kExitFileFailed;
    }
    changeLock.release();
    return command.run(context);
}

int exitStatusOf(Recovery recovery) {
    return recovery == Recovery::Failed || recovery == Recovery::LockFailed ? kExitFileFailed
                                                                            : kExitInUse;
}

int runCommand(const Command& command, const InstallDir& dir, Environment& env) {
    Context context{env, dir};
    // A mistyped directory is refused before anything is locked, read or created in it.
    if (!isInstallation(env.files, dir)) {
        context.complain(notAnInstallationText(dir));
        return kExitFileFailed;
    }
    // A change stopped half-way is finished or undone first, so that even a reader sees the
    // truth.
    const RecoveryResult recovery = RecoverStoppedChange(env.files, dir, context.logs);
    if (recovery.outcome != Recovery::NothingFound) context.complain(recoveryText(recovery, dir));
    if (!readingMayGoOn(recovery)) return exitStatusOf(recovery.outcome);
    return command.changesFiles() ? runChange(command, context) : runReader(command, context);
}

}  // namespace

std::string installationInUseText(const InstallDir& dir, const std::optional<std::string>& holder) {
    const std::string inUse = "The installation " + dir.text() + " is in use";
    // A process name is cut to 15 characters: "doorwarden-admi".
    if (holder && holder->starts_with("doorwarden-adm")) {
        return inUse + ": the administration program has it open.  Close it and try again.";
    }
    if (holder && *holder == "doorwarden") {
        return inUse +
               ": another doorwarden command is changing it.  Try again when it has "
               "finished.";
    }
    return inUse + (holder ? " by " + *holder : std::string()) +
           ".  Close the administration program, or wait for the other command to finish.";
}

CLI::App* addSubcommand(CLI::App& parent, const std::string& name, const std::string& summary,
                        const std::string& details) {
    CLI::App* command = parent.add_subcommand(name, summary);
    command->footer(details + "\n");
    return command;
}

int run(const std::vector<std::string>& args, Environment& env) {
    CLI::App app("Maintains the users, preferences, logs and backups of a Doorwarden installation.",
                 "doorwarden");
    app.footer(kFooter);
    app.require_subcommand(1);
    app.set_version_flag("--version", std::string("doorwarden ") + kVersion);
    std::string dirOption;
    app.add_option("--dir", dirOption,
                   "The installation directory (default: the directory of this program)");
    Commands commands;
    addUserCommands(app, commands);
    addChangeCommands(app, commands);
    addImportCommand(app, commands);
    addLogCommands(app, commands);
    addPrefsCommand(app, commands);
    addCheckCommand(app, commands);
    addBackupCommands(app, commands);

    try {
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        app.parse(reversed);
    } catch (const CLI::Error& error) {
        const int status = app.exit(error, env.out, env.err);
        return status == 0 ? kExitSuccess : kExitUsage;
    }
    const std::optional<InstallDir> dir = installationOf(dirOption, env);
    if (!dir) {
        env.err << "doorwarden: the installation directory cannot be named in Windows-1252\n";
        return kExitUsage;
    }
    for (const Command& command : commands) {
        if (!command.parsed->parsed()) continue;
        try {
            return outputWritten(runCommand(command, *dir, env), env);
        } catch (const std::bad_alloc&) {
            // Every read is bounded, so this is the last resort; a change begun is undone as
            // the stack unwinds.
            env.err << "doorwarden: there was not enough memory to finish the command.  A "
                       "change it had begun has been undone.\n";
            return kExitFileFailed;
        }
    }
    return kExitUsage;  // the parser requires a command; this is not reached
}

}  // namespace dw::cli
