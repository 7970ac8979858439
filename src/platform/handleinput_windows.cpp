// Reading a file through its handle, in large blocks.

#include <algorithm>
#include <cstdint>
#include <streambuf>
#include <utility>

#include "platform/blockreadbuffer.h"
#include "platform/filesystem.h"
#include "platform/winfile.h"

namespace dw::win {
namespace {

// Wraps a file handle as a BlockReadBuffer. It owns the handle, reads with ReadFile and moves with
// SetFilePointerEx.
class HandleReadBuffer final : public BlockReadBuffer {
  public:
    HandleReadBuffer(Handle handle, std::istream& owner)
        : BlockReadBuffer(owner), handle_(std::move(handle)) {}

  protected:
    // Returns the count ReadFile delivered, which may be less than asked, or -1 when ReadFile
    // fails. A request of 3 GiB is cut to 1 << 30 bytes (1 GiB) for this call.
    std::streamsize readSome(char* out, std::size_t size) override {
        // ReadFile counts in 32 bits; a larger request is simply met in parts.
        const auto asked = static_cast<DWORD>(std::min<std::size_t>(size, std::size_t{1} << 30));
        DWORD got = 0;
        if (::ReadFile(handle_.get(), out, asked, &got, nullptr) == 0) return -1;
        return static_cast<std::streamsize>(got);
    }

    // Any direction other than beg or end counts as current. Returns the new absolute position, or
    // -1 when the move fails.
    off_type seekFile(off_type offset, std::ios::seekdir direction) override {
        const DWORD method = direction == std::ios::beg   ? FILE_BEGIN
                             : direction == std::ios::end ? FILE_END
                                                          : FILE_CURRENT;
        LARGE_INTEGER distance{};
        distance.QuadPart = static_cast<LONGLONG>(offset);
        LARGE_INTEGER position{};
        if (::SetFilePointerEx(handle_.get(), distance, &position, method) == 0) {
            return off_type(-1);
        }
        return static_cast<off_type>(position.QuadPart);
    }

  private:
    Handle handle_;
};

class HandleInputStream final : public std::istream {
  public:
    explicit HandleInputStream(Handle handle)
        : std::istream(nullptr), buffer_(std::move(handle), *this) {
        // The istream base is built before buffer_ exists, so it starts with no buffer and is
        // pointed at buffer_ only here.
        rdbuf(&buffer_);
    }

  private:
    HandleReadBuffer buffer_;
};

}  // namespace

// Returns nullptr for an invalid handle, for one whose size cannot be read, or for one larger than
// kMaxReadableSize. Otherwise the stream takes ownership of the handle.
std::unique_ptr<std::istream> boundedInput(Handle handle) {
    std::uint64_t size = 0;
    if (!handle.valid() || !sizeOfHandle(handle.get(), size) || size > kMaxReadableSize) {
        return nullptr;
    }
    return std::make_unique<HandleInputStream>(std::move(handle));
}

}  // namespace dw::win
