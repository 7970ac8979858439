#pragma once
// The buffering every system's output file shares: small writes are gathered and written out
// in blocks, a write too large for the buffer goes out at once, and after one failed write the
// file takes no more.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/filesystem.h"

namespace dw {

class BufferedOutputFile : public OutputFile {
  public:
    static constexpr std::size_t kBufferSize = 64 * 1024;

    bool write(std::string_view bytes) final;

  protected:
    BufferedOutputFile() { buffer_.reserve(kBufferSize); }

    // Whether the file is still open: not after commit.
    virtual bool isOpen() const = 0;
    // Writes straight to the file; false when not all of it was written.
    virtual bool writeOut(const char* data, std::size_t size) = 0;

    // Writes out what the buffer holds. False, from then on, once a write has failed.
    bool flush();
    bool failed() const { return failed_; }

  private:
    bool keep(bool ok);

    bool failed_ = false;
    std::string buffer_;
};

}  // namespace dw
