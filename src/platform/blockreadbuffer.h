#pragma once
// What the systems' file streams share: a file read in large blocks, and a large read taken
// straight into the caller's memory, so that reading a whole file copies it once, not twice.

#include <algorithm>
#include <array>
#include <cstddef>
#include <istream>
#include <streambuf>

namespace dw {

class BlockReadBuffer : public std::streambuf {
  public:
    explicit BlockReadBuffer(std::istream& owner) : owner_(owner) {}

  protected:
    static constexpr std::size_t kBlockSize = 64 * 1024;

    // Up to `size` bytes of the file into `out`: how many, 0 at its end, -1 on an error.
    virtual std::streamsize readSome(char* out, std::size_t size) = 0;

    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        const std::streamsize got = readChecked(block_.data(), block_.size());
        if (got <= 0) return traits_type::eof();
        setg(block_.data(), block_.data(), block_.data() + got);
        return traits_type::to_int_type(*gptr());
    }

    std::streamsize xsgetn(char* out, std::streamsize wanted) override {
        std::streamsize done = std::min<std::streamsize>(wanted, egptr() - gptr());
        std::copy_n(gptr(), done, out);
        gbump(static_cast<int>(done));
        while (wanted - done >= static_cast<std::streamsize>(kBlockSize)) {
            const std::streamsize got =
                readChecked(out + done, static_cast<std::size_t>(wanted - done));
            if (got <= 0) return done;
            done += got;
        }
        return done + std::streambuf::xsgetn(out + done, wanted - done);
    }

    // Moves the file's position as lseek does; the new position, or -1 when it cannot move.
    virtual off_type seekFile(off_type offset, std::ios::seekdir direction) = 0;

    pos_type seekoff(off_type offset, std::ios::seekdir direction, std::ios::openmode) override {
        // The file is ahead of the reader by what the block still holds.
        if (direction == std::ios::cur) offset -= static_cast<off_type>(egptr() - gptr());
        setg(block_.data(), block_.data(), block_.data());
        return pos_type(seekFile(offset, direction));
    }

    pos_type seekpos(pos_type position, std::ios::openmode mode) override {
        return seekoff(off_type(position), std::ios::beg, mode);
    }

  private:
    // A read error marks the owning stream bad, instead of looking like the end of the file, so
    // that a rewrite never takes a half-read file for whole.
    std::streamsize readChecked(char* out, std::size_t size) {
        const std::streamsize got = readSome(out, size);
        if (got < 0) owner_.setstate(std::ios::badbit);
        return got;
    }

    std::istream& owner_;
    std::array<char, kBlockSize> block_{};
};

}  // namespace dw
