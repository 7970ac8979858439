#pragma once
// doorwarden, the command-line companion of the administration program for scripts. Every
// command works through the same data-side operations as the windows, so the files it leaves
// are those the windows would leave.

#include <chrono>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/filesystem.h"
#include "platform/installdir.h"
#include "platform/singleinstance.h"

namespace dw::cli {

// Exit statuses shared by every command.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitRefused = 1;     // refused, not done, or findings left
inline constexpr int kExitUnreadable = 2;  // check: a file could not be read
inline constexpr int kExitUsage = 64;      // the command line itself is wrong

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

}  // namespace dw::cli
