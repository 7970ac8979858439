#pragma once
// Windows only: the handles, names and text conversions that the Windows implementations of the
// platform layer share. Included by *_windows.cpp files alone.

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <istream>
#include <memory>
#include <string>
#include <string_view>

namespace dw::win {

// UTF-8 and the system's UTF-16, both ways; invalid input becomes U+FFFD.
std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view wide);

// Owns a handle; closing it also drops the locks taken through it.
class Handle {
  public:
    Handle() = default;
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() { close(); }
    Handle(Handle&& other) noexcept : handle_(other.release()) {}
    Handle& operator=(Handle&& other) noexcept {
        if (this != &other) {
            close();
            handle_ = other.release();
        }
        return *this;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    HANDLE release() {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return handle;
    }
    // False when the system reports that the file could not be closed cleanly.
    bool close() {
        const bool ok = !valid() || ::CloseHandle(handle_) != 0;
        handle_ = INVALID_HANDLE_VALUE;
        return ok;
    }

  private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// The system's own words for an error code, in the ANSI code page, without the full stop and
// line end it ends with; empty when the system has none.
std::string systemMessage(DWORD error);

// Whether the last component of `path` is one of the names Windows keeps for its devices in
// every directory (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9), with or without an extension.
bool isDeviceName(const std::filesystem::path& path);

// Opens a regular file, never waiting for a device or a pipe; an invalid handle for anything
// else (a directory, a device, a pipe) and for a file that cannot be opened. Every open lets
// others read, write, rename and delete the file meanwhile, so that the locker is never kept out
// of a file this program has open. `flags` adds FILE_FLAG_* values.
Handle openPlainFile(const std::filesystem::path& file, DWORD access, DWORD disposition,
                     DWORD flags = 0);

// The sharing every open of this program allows.
inline constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The length of an open file; false when it cannot be told.
bool sizeOfHandle(HANDLE file, std::uint64_t& size);

// Cuts an open file to `length` bytes and flushes it.
bool cutHandle(HANDLE file, std::uint64_t length);

// A stream over the open file `handle`, which it takes over: nullptr when the handle is not
// valid or the file is larger than kMaxReadableSize, so that nothing of it is read.
std::unique_ptr<std::istream> boundedInput(Handle handle);

}  // namespace dw::win
