#include "platform/lockholder.h"

#include <sstream>

namespace dw {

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

}  // namespace dw
