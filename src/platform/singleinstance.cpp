/*
 * Words for a lock that cannot be taken, naming the directory as the caller shows it.
 */
#include "platform/singleinstance.h"

namespace dw {

std::string cannotLockText(std::string_view directoryShown) {
    return "The directory " + std::string(directoryShown) +
           " cannot be locked, so the program cannot make sure that only one copy is open.  "
           "The program will exit.";
}

}  // namespace dw
