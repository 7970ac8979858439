#pragma once
// Why an operation on a file failed, as the system put it, for the message that tells of it.

#include <string>

namespace dw {

struct FileFailure {
    // The bare name of the file the failed operation was about (Windows-1252), e.g. "cpass.tmp":
    // a message about another file, such as the one this was the temporary of, names it.
    std::string file;
    // The system's words, e.g. "permission denied"; empty when no reason is known.
    std::string reason;
};

}  // namespace dw
