#pragma once
// POSIX only: what the POSIX implementations of the platform layer share about descriptors.
// Included by *_posix.cpp files alone.

#include <unistd.h>

#include <istream>
#include <memory>

namespace dw::posix {

// Closes a descriptor once, retrying nothing: POSIX leaves it closed even on EINTR.
inline void closeQuietly(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// A stream over the open file `fd`, which it takes over: nullptr, and `fd` closed, when it is
// not open or the file is larger than kMaxReadableSize, so that nothing of it is read.
std::unique_ptr<std::istream> boundedInput(int fd);

}  // namespace dw::posix
