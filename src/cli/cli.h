#pragma once
// doorwarden, the command-line companion of the administration program for scripts. Every
// command works through the same data-side operations as the windows, so the files it leaves
// are those the windows would leave.

#include <chrono>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/filesystem.h"
#include "platform/installdir.h"
#include "platform/singleinstance.h"

namespace dw::cli {

// Exit statuses shared by every command, one for each cause a script may want to tell apart.
// 6 and 9 are the statuses userdel and useradd give for the same causes.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFindings = 1;       // check: findings left, or the check was cancelled
inline constexpr int kExitFileFailed = 2;     // a file could not be read or written
inline constexpr int kExitInputRefused = 3;   // a name, password, line or value was refused
inline constexpr int kExitInUse = 4;          // the installation is held by another program
inline constexpr int kExitNoSuchUser = 6;     // a name given is not a user
inline constexpr int kExitAlreadyExists = 9;  // the name is already a user
inline constexpr int kExitUsage = 64;         // the command line itself is wrong

// Takes the installation lock for the run of one command; the lock is held as long as the
// returned object lives. nullptr when no lock can be taken at all.
using InstallationLocker = std::function<std::unique_ptr<SingleInstance>(const InstallDir& dir)>;

// Everything a command touches outside itself.
struct Environment {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    FileSystem& files;
    const Clock& clock;
    InstallationLocker lockInstallation;
    std::filesystem::path programDirectory;  // the installation when --dir is not given
    bool inIsTerminal = false;
    bool errIsTerminal = false;  // a progress bar is drawn only on a terminal
    // Reads one line from the terminal without showing it, after writing `prompt`; nullopt at
    // the end of input. Used only when inIsTerminal.
    std::function<std::optional<std::string>(std::string_view prompt)> readHidden;
    // The locale the user list is ordered for ("de_DE"); empty for the common order.
    std::string collationLocale;
    // The name of the program holding the installation lock, when it can be told.
    std::function<std::optional<std::string>(const InstallDir& dir)> lockHolder;
    // How long a reader waits for a change being written before it gives up.
    std::chrono::milliseconds changeLockWait = kChangeLockWait;
};

// Runs one command line; `args` excludes the program name. Returns the exit status.
int run(const std::vector<std::string>& args, Environment& env);

}  // namespace dw::cli

namespace dw::cli {

// The installation lock the administration program holds for its whole run: the lock on the
// lock file in the data directory.
std::unique_ptr<SingleInstance> lockOfInstallation(const InstallDir& dir);
// The data directory as messages show it.
std::string dataDirectoryShown(const InstallDir& dir);
// The program holding the lock lockOfInstallation() takes, when the system tells.
std::optional<std::string> holderOfInstallationLock(const InstallDir& dir);
// Why a command cannot change the installation while `holder` (a process name, if known)
// holds its lock.
std::string installationInUseText(const InstallDir& dir, const std::optional<std::string>& holder);

}  // namespace dw::cli
