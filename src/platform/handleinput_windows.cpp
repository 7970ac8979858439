// Reading a file through its handle, in large blocks.

#include <array>
#include <cstdint>
#include <streambuf>
#include <utility>

#include "platform/filesystem.h"
#include "platform/winfile.h"

namespace dw::win {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

// Reads a handle in large blocks. A read error marks the owning stream bad (instead of looking
// like the end of the file), so that a rewrite never takes a half-read file for whole.
class HandleReadBuffer final : public std::streambuf {
  public:
    HandleReadBuffer(Handle handle, std::istream& owner)
        : handle_(std::move(handle)), owner_(owner) {}

  protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        DWORD got = 0;
        if (::ReadFile(handle_.get(), buffer_.data(), static_cast<DWORD>(buffer_.size()), &got,
                       nullptr) == 0) {
            owner_.setstate(std::ios::badbit);
            return traits_type::eof();
        }
        if (got == 0) return traits_type::eof();
        setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
        return traits_type::to_int_type(*gptr());
    }

    pos_type seekoff(off_type offset, std::ios::seekdir direction, std::ios::openmode) override {
        const DWORD method = direction == std::ios::beg   ? FILE_BEGIN
                             : direction == std::ios::end ? FILE_END
                                                          : FILE_CURRENT;
        if (direction == std::ios::cur) offset -= static_cast<off_type>(egptr() - gptr());
        LARGE_INTEGER distance{};
        distance.QuadPart = static_cast<LONGLONG>(offset);
        LARGE_INTEGER position{};
        setg(buffer_.data(), buffer_.data(), buffer_.data());
        if (::SetFilePointerEx(handle_.get(), distance, &position, method) == 0) {
            return pos_type(off_type(-1));
        }
        return pos_type(static_cast<off_type>(position.QuadPart));
    }

    pos_type seekpos(pos_type position, std::ios::openmode mode) override {
        return seekoff(off_type(position), std::ios::beg, mode);
    }

  private:
    Handle handle_;
    std::istream& owner_;
    std::array<char, kBufferSize> buffer_{};
};

class HandleInputStream final : public std::istream {
  public:
    explicit HandleInputStream(Handle handle)
        : std::istream(nullptr), buffer_(std::move(handle), *this) {
        rdbuf(&buffer_);
    }

  private:
    HandleReadBuffer buffer_;
};

}  // namespace

std::unique_ptr<std::istream> boundedInput(Handle handle) {
    std::uint64_t size = 0;
    if (!handle.valid() || !sizeOfHandle(handle.get(), size) || size > kMaxReadableSize) {
        return nullptr;
    }
    return std::make_unique<HandleInputStream>(std::move(handle));
}

}  // namespace dw::win
