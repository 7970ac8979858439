/*
 * Finds the process holding a lock on a directory by matching the directory's device and inode in
 * /proc/locks. It then reads that process's name from /proc/<pid>/comm. Any failed step yields
 * nullopt.
 */
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <fstream>
#include <sstream>

#include "platform/lockholder.h"

namespace dw {
namespace {

std::string contentOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    // A file that cannot be opened gives empty text, which later steps read as no holder or no
    // name.
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::optional<std::string> lockHolderProgram(const std::filesystem::path& directory) {
    struct stat info {};
    if (::stat(directory.c_str(), &info) != 0) return std::nullopt;
    const std::optional<long> pid =
        lockHolderProcess(contentOf("/proc/locks"), major(info.st_dev), minor(info.st_dev),
                          static_cast<unsigned long>(info.st_ino));
    if (!pid) return std::nullopt;
    std::string name = contentOf("/proc/" + std::to_string(*pid) + "/comm");
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
    if (name.empty()) return std::nullopt;
    return name;
}

}  // namespace dw
