// The file layer on Windows: handles opened with every sharing flag, so that the locker can read
// a file while this program writes it; a replace through a temporary that is made exclusively,
// given the replaced file's attributes and access list, flushed (FlushFileBuffers) and put in
// place with one MoveFileExW(MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH).

#include <aclapi.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "platform/bufferedoutput.h"
#include "platform/filesystem.h"
#include "platform/winfile.h"

namespace dw {
namespace {

bool writeAll(HANDLE file, const char* data, std::size_t size) {
    while (size > 0) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
        DWORD written = 0;
        if (::WriteFile(file, data, chunk, &written, nullptr) == 0 || written == 0) return false;
        data += written;
        size -= written;
    }
    return true;
}

// The replaced file's access list goes to the new file. The owner stays whoever made the file,
// as on Linux without root.
bool keepSecurityOf(HANDLE file, const Path& original) {
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetNamedSecurityInfoW(original.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                nullptr, nullptr, &dacl, nullptr, &descriptor) != ERROR_SUCCESS) {
        return true;  // nothing could be read, so nothing is widened either
    }
    const bool ok = ::SetSecurityInfo(file, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                      nullptr, dacl, nullptr) == ERROR_SUCCESS;
    ::LocalFree(descriptor);
    return ok;
}

// Gives the open file the attributes of `original` (hidden, system, archive and the like), but
// never read-only: a read-only file is not replaced at all.
bool keepAttributes(HANDLE file, DWORD attributes) {
    FILE_BASIC_INFO info{};
    if (::GetFileInformationByHandleEx(file, FileBasicInfo, &info, sizeof info) == 0) return false;
    info.FileAttributes =
        (attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY)) | FILE_ATTRIBUTE_NORMAL;
    if (info.FileAttributes != FILE_ATTRIBUTE_NORMAL) {
        info.FileAttributes &= ~static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL);
    }
    return ::SetFileInformationByHandle(file, FileBasicInfo, &info, sizeof info) != 0;
}

// Writes through a buffer. Opened for appending, it remembers where its own bytes begin, so
// that a failed or abandoned append can cut the file back: the file then ends where it ended
// before, and never in half a line.
class HandleOutputFile final : public BufferedOutputFile {
  public:
    HandleOutputFile(win::Handle handle, bool appending)
        : handle_(std::move(handle)), appending_(appending) {}
    ~HandleOutputFile() override {
        if (handle_.valid()) rollBack();
    }
    HandleOutputFile(const HandleOutputFile&) = delete;
    HandleOutputFile& operator=(const HandleOutputFile&) = delete;

    bool keepAttributesOf(const Path& original) override {
        if (!handle_.valid() || failed()) return false;
        const DWORD attributes = ::GetFileAttributesW(original.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES ||
            (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
            return true;  // no regular file to keep anything of
        }
        return keepSecurityOf(handle_.get(), original) && keepAttributes(handle_.get(), attributes);
    }

    bool commit() override {
        if (!handle_.valid()) return false;
        bool ok = flush() && ::FlushFileBuffers(handle_.get()) != 0;
        if (!ok) rollBack();
        return handle_.close() && ok;
    }

  private:
    bool isOpen() const override { return handle_.valid(); }

    bool writeOut(const char* data, std::size_t size) override {
        if (appending_ && size > 0) {
            // Every append goes to the end as it is now, even if another program appended since
            // the open; the first end is where this file's own bytes begin.
            LARGE_INTEGER end{};
            if (::SetFilePointerEx(handle_.get(), LARGE_INTEGER{}, &end, FILE_END) == 0) {
                return false;
            }
            if (!start_) start_ = static_cast<std::uint64_t>(end.QuadPart);
        }
        return writeAll(handle_.get(), data, size);
    }

    void rollBack() {
        if (!appending_ || !start_) return;
        (void)win::cutHandle(handle_.get(), *start_);
        start_.reset();
    }

    win::Handle handle_;
    bool appending_;
    std::optional<std::uint64_t> start_;
};

DWORD dispositionOf(WriteMode mode) {
    switch (mode) {
        case WriteMode::Truncate:
            return CREATE_ALWAYS;
        case WriteMode::Append:
            return OPEN_ALWAYS;
        case WriteMode::CreateNew:
        case WriteMode::CreateNewPrivate:
            return CREATE_NEW;  // never into something already there, not even a link
    }
    return OPEN_EXISTING;
}

DWORD attributesOf(const Path& file) {
    return ::GetFileAttributesW(file.c_str());
}

bool isDirectory(const Path& path) {
    const DWORD attributes = attributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The locker, or a virus scanner, may have the file open for a moment without letting others
// rename over it; such a replace is tried again for a while before it counts as failed.
bool retryWhileShared(const std::function<bool()>& attempt) {
    for (int tries = 0;; ++tries) {
        if (attempt()) return true;
        const DWORD error = ::GetLastError();
        if ((error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED &&
             error != ERROR_LOCK_VIOLATION) ||
            tries >= 40) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
}

// Replaces `to` by `from` in one rename, through to the disk before it returns. Not with
// ReplaceFileW, though it would keep the attributes itself: it takes several steps, and a
// program stopped between them leaves no file under the name (the crash test shows it);
// keepAttributesOf has already given the temporary what the replaced file had.
bool replaceFile(const Path& from, const Path& to) {
    return ::MoveFileExW(from.c_str(), to.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool copyFile(const Path& from, const Path& to) {
    if (::CopyFileW(from.c_str(), to.c_str(), TRUE) == 0) return false;
    win::Handle copy = win::openPlainFile(to, GENERIC_WRITE, OPEN_EXISTING);
    if (copy.valid() && ::FlushFileBuffers(copy.get()) != 0 && copy.close()) return true;
    ::DeleteFileW(to.c_str());
    return false;
}

}  // namespace

std::unique_ptr<std::istream> RealFileSystem::openRead(const Path& file) {
    return win::boundedInput(win::openPlainFile(file, GENERIC_READ, OPEN_EXISTING));
}

std::unique_ptr<std::istream> RealFileSystem::openReadNoLink(const Path& file) {
    // The link itself is opened, not what it leads to, and then refused.
    win::Handle handle =
        win::openPlainFile(file, GENERIC_READ, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!handle.valid() || ::GetFileInformationByHandle(handle.get(), &info) == 0 ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return nullptr;
    }
    return win::boundedInput(std::move(handle));
}

std::unique_ptr<OutputFile> RealFileSystem::openWrite(const Path& file, WriteMode mode) {
    // A temporary of this program's own may take the access list of the file it is to replace
    // (keepAttributesOf); a file of someone else's is only written.
    // A private temporary, as every new file, gets the access list its folder hands down.
    const DWORD access =
        GENERIC_WRITE | (mode == WriteMode::CreateNew ? WRITE_DAC | READ_CONTROL : 0);
    win::Handle handle = win::openPlainFile(file, access, dispositionOf(mode));
    if (!handle.valid()) return nullptr;
    return std::make_unique<HandleOutputFile>(std::move(handle), mode == WriteMode::Append);
}

bool RealFileSystem::exists(const Path& file) {
    return attributesOf(file) != INVALID_FILE_ATTRIBUTES;
}

bool RealFileSystem::isSomethingElse(const Path& file) {
    const DWORD attributes = attributesOf(file);
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || win::isDeviceName(file);
}

bool RealFileSystem::remove(const Path& file) {
    if (::DeleteFileW(file.c_str()) != 0) return true;
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool RealFileSystem::rename(const Path& from, const Path& to) {
    return retryWhileShared([&] { return replaceFile(from, to); });
}

bool RealFileSystem::linkOrCopy(const Path& from, const Path& to) {
    if (isSomethingElse(from) || exists(to)) return false;
    if (::CreateHardLinkW(to.c_str(), from.c_str(), nullptr) != 0) return true;
    const DWORD error = ::GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_NOT_FOUND ||
        error == ERROR_PATH_NOT_FOUND) {
        return false;
    }
    return copyFile(from, to);
}

bool RealFileSystem::syncDirectory(const Path& directory) {
    // Windows has no flush for a directory: the renames themselves are written through
    // (MOVEFILE_WRITE_THROUGH), and a journaling file system keeps them in order.
    return isDirectory(directory);
}

bool RealFileSystem::createDirectories(const Path& directory) {
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    return isDirectory(directory);
}

bool RealFileSystem::isReadOnly(const Path& file) {
    const DWORD attributes = attributesOf(file);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

bool RealFileSystem::canCreateIn(const Path& directory) {
    if (!isDirectory(directory)) return false;
    // Windows answers this only by trying: a file that is gone again when it is closed.
    const Path probe = directory / (L"~dw-probe-" + std::to_wstring(::GetCurrentProcessId()) +
                                    L"-" + std::to_wstring(::GetTickCount64()) + L".tmp");
    win::Handle handle(::CreateFileW(probe.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE,
                                     nullptr));
    return handle.valid();
}

bool RealFileSystem::cutTo(const Path& file, std::uintmax_t length) {
    win::Handle handle = win::openPlainFile(file, GENERIC_WRITE, OPEN_EXISTING);
    std::uint64_t size = 0;
    if (!handle.valid() || !win::sizeOfHandle(handle.get(), size)) return false;
    if (size <= length) return true;
    return win::cutHandle(handle.get(), length);
}

Path RealFileSystem::resolveLinks(const Path& file) {
    // Links on Windows need rights an administrator's account seldom has; a rewrite replaces
    // the name it is given.
    return file;
}

}  // namespace dw
