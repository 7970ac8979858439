#include "platform/lockholder.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <fstream>
#include <sstream>

namespace dw {
namespace {

std::string contentOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::optional<long> lockHolderProcess(std::string_view locksTable, unsigned deviceMajor,
                                      unsigned deviceMinor, unsigned long inode) {
    // "1: FLOCK  ADVISORY  WRITE 4242 08:01:1234 0 EOF"; a waiting lock's line has "->" after
    // the number and is no holder. Device numbers are hexadecimal, the inode decimal.
    std::istringstream lines{std::string(locksTable)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string number, kind, mode, access, file;
        long pid = 0;
        if (!(fields >> number >> kind)) continue;
        if (kind == "->") continue;
        if (!(fields >> mode >> access >> pid >> file)) continue;
        unsigned major = 0, minor = 0;
        unsigned long node = 0;
        char colon1 = 0, colon2 = 0;
        std::istringstream id(file);
        if (!(id >> std::hex >> major >> colon1 >> minor >> colon2 >> std::dec >> node)) continue;
        if (major == deviceMajor && minor == deviceMinor && node == inode && pid > 0) return pid;
    }
    return std::nullopt;
}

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
