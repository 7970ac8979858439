#include "cli/cli.h"
#include "platform/installfiles.h"
#include "platform/lockholder.h"

namespace dw::cli {
namespace {

// The data directory, from where the program opens the user names and how messages spell it.
std::string_view beforeLastBackslash(std::string_view path) {
    return path.substr(0, path.rfind('\\'));
}

}  // namespace

std::unique_ptr<SingleInstance> lockOfInstallation(const InstallDir& dir) {
    auto lock = std::make_unique<DirectoryLockSingleInstance>(
        dir.resolve(beforeLastBackslash(openedPath(InstallFile::UserNames))), dir.root());
    if (lock->state() == DirectoryLockSingleInstance::State::Unavailable) return nullptr;
    return lock;
}

// The lock is on data's lock file, or on the installation directory when data is missing.
std::optional<std::string> holderOfInstallationLock(const InstallDir& dir) {
    const std::filesystem::path lockFile = dir.resolve(openedPath(InstallFile::ProgramLock));
    std::error_code error;
    return lockHolderProgram(std::filesystem::is_regular_file(lockFile, error) ? lockFile
                                                                               : dir.root());
}

std::string dataDirectoryShown(const InstallDir& dir) {
    return dir.display(beforeLastBackslash(messagePath(InstallFile::UserNames)));
}

}  // namespace dw::cli
