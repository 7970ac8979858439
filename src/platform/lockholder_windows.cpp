#include "platform/lockholder.h"

namespace dw {

// Windows keeps no table of byte-range locks that a program may read (the Restart Manager names
// the programs that have a file open, not the one that locked it): the message then names no
// program.
std::optional<std::string> lockHolderProgram(const std::filesystem::path&) {
    return std::nullopt;
}

}  // namespace dw
