/*
 * Decides whether a directory holds both dir.ini and the data folder, and words the refusal when
 * it does not. The data folder's name is taken from the user-names path, so the check and the
 * message both follow the opened-paths table.
 */
#include "platform/installation.h"

#include <system_error>

#include "platform/installfiles.h"

namespace dw {
namespace {

// The data directory as the program opens it: the folder of the user names.
std::string_view dataFolder() {
    const std::string_view names = openedPath(InstallFile::UserNames);
    return names.substr(0, names.rfind('\\'));
}

}  // namespace

bool isInstallation(FileSystem& files, const InstallDir& dir) {
    const Path dirIni = dir.resolve(openedPath(InstallFile::DirIni));
    if (!files.exists(dirIni) || files.isSomethingElse(dirIni)) return false;
    std::error_code error;
    return std::filesystem::is_directory(dir.resolve(dataFolder()), error);
}

std::string notAnInstallationText(const InstallDir& dir) {
    return "The directory " + dir.text() + " is not a Doorwarden installation: it has no " +
           std::string(openedPath(InstallFile::DirIni).substr(1)) + " or no " +
           std::string(dataFolder().substr(1)) + " folder.  Nothing was done.";
}

}  // namespace dw
