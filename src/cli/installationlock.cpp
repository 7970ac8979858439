#include "cli/cli.h"
#include "platform/installfiles.h"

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

std::string dataDirectoryShown(const InstallDir& dir) {
    return dir.display(beforeLastBackslash(messagePath(InstallFile::UserNames)));
}

}  // namespace dw::cli
