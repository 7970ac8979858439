/*
 * Gathers small writes in a buffer until the next would overflow it, and turns any failed write
 * into a lasting failure.
 */
#include "platform/bufferedoutput.h"

namespace dw {

bool BufferedOutputFile::write(std::string_view bytes) {
    if (!isOpen() || failed_) return false;
    if (buffer_.size() + bytes.size() > kBufferSize && !flush()) return false;
    // The buffer is empty here, flushed above or already so, so a write of a whole buffer or more
    // skips it.
    if (bytes.size() >= kBufferSize) return keep(writeOut(bytes.data(), bytes.size()));
    buffer_.append(bytes);
    return true;
}

bool BufferedOutputFile::flush() {
    if (failed_) return false;
    const bool ok = writeOut(buffer_.data(), buffer_.size());
    buffer_.clear();
    return keep(ok);
}

bool BufferedOutputFile::keep(bool ok) {
    if (!ok) failed_ = true;
    return ok;
}

}  // namespace dw
