// Reading a file through its descriptor, in large blocks; see fdfile_posix.h.

#include <sys/stat.h>

#include <cerrno>
#include <streambuf>

#include "platform/blockreadbuffer.h"
#include "platform/fdfile_posix.h"
#include "platform/filesystem.h"

namespace dw::posix {
namespace {

// Reads a descriptor, which it closes when done.
class FdReadBuffer final : public BlockReadBuffer {
  public:
    // Takes over `fd`; `owner` is the stream that a read error marks bad.
    FdReadBuffer(int fd, std::istream& owner) : BlockReadBuffer(owner), fd_(fd) {}
    ~FdReadBuffer() override { closeQuietly(fd_); }
    FdReadBuffer(const FdReadBuffer&) = delete;
    FdReadBuffer& operator=(const FdReadBuffer&) = delete;

  protected:
    // Retries a read cut short by a signal; any other failure gives -1, and the end of the file
    // gives 0.
    std::streamsize readSome(char* out, std::size_t size) override {
        ssize_t got = 0;
        do {
            got = ::read(fd_, out, size);
        } while (got < 0 && errno == EINTR);
        return static_cast<std::streamsize>(got);
    }

    off_type seekFile(off_type offset, std::ios::seekdir direction) override {
        // Maps the seek direction to lseek's whence; cur, and any other value, is SEEK_CUR.
        const int whence = direction == std::ios::beg   ? SEEK_SET
                           : direction == std::ios::end ? SEEK_END
                                                        : SEEK_CUR;
        const off_t position = ::lseek(fd_, static_cast<off_t>(offset), whence);
        return position < 0 ? off_type(-1) : static_cast<off_type>(position);
    }

  private:
    int fd_;
};

class FdInputStream final : public std::istream {
  public:
    // The istream base is built with no buffer, because buffer_ is constructed only after the
    // base. rdbuf then attaches it.
    explicit FdInputStream(int fd) : std::istream(nullptr), buffer_(fd, *this) { rdbuf(&buffer_); }

  private:
    FdReadBuffer buffer_;
};

}  // namespace

std::unique_ptr<std::istream> boundedInput(int fd) {
    if (fd < 0) return nullptr;
    struct stat info {};
    // A file larger than the limit, or one fstat cannot describe, is refused before any read, and
    // its descriptor is closed.
    if (::fstat(fd, &info) != 0 || static_cast<std::uintmax_t>(info.st_size) > kMaxReadableSize) {
        closeQuietly(fd);
        return nullptr;
    }
    return std::make_unique<FdInputStream>(fd);
}

}  // namespace dw::posix
