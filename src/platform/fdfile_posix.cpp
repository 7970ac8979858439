// Reading a file through its descriptor, in large blocks; see fdfile_posix.h.

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <streambuf>

#include "platform/fdfile_posix.h"
#include "platform/filesystem.h"

namespace dw::posix {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

// Reads a descriptor in large blocks. A read error marks the owning stream bad (instead of
// looking like the end of the file), so that a rewrite never takes a half-read file for whole.
class FdReadBuffer final : public std::streambuf {
  public:
    FdReadBuffer(int fd, std::istream& owner) : fd_(fd), owner_(owner) {}
    ~FdReadBuffer() override { closeQuietly(fd_); }
    FdReadBuffer(const FdReadBuffer&) = delete;
    FdReadBuffer& operator=(const FdReadBuffer&) = delete;

  protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        ssize_t got = 0;
        do {
            got = ::read(fd_, buffer_.data(), buffer_.size());
        } while (got < 0 && errno == EINTR);
        if (got < 0) owner_.setstate(std::ios::badbit);
        if (got <= 0) return traits_type::eof();
        setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
        return traits_type::to_int_type(*gptr());
    }

    pos_type seekoff(off_type offset, std::ios::seekdir direction, std::ios::openmode) override {
        const int whence = direction == std::ios::beg   ? SEEK_SET
                           : direction == std::ios::end ? SEEK_END
                                                        : SEEK_CUR;
        if (direction == std::ios::cur) offset -= static_cast<off_type>(egptr() - gptr());
        const off_t position = ::lseek(fd_, static_cast<off_t>(offset), whence);
        setg(buffer_.data(), buffer_.data(), buffer_.data());
        if (position < 0) return pos_type(off_type(-1));
        return pos_type(static_cast<off_type>(position));
    }

    pos_type seekpos(pos_type position, std::ios::openmode mode) override {
        return seekoff(off_type(position), std::ios::beg, mode);
    }

  private:
    int fd_;
    std::istream& owner_;
    std::array<char, kBufferSize> buffer_{};
};

class FdInputStream final : public std::istream {
  public:
    explicit FdInputStream(int fd) : std::istream(nullptr), buffer_(fd, *this) { rdbuf(&buffer_); }

  private:
    FdReadBuffer buffer_;
};

}  // namespace

std::unique_ptr<std::istream> boundedInput(int fd) {
    if (fd < 0) return nullptr;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || static_cast<std::uintmax_t>(info.st_size) > kMaxReadableSize) {
        closeQuietly(fd);
        return nullptr;
    }
    return std::make_unique<FdInputStream>(fd);
}

}  // namespace dw::posix
