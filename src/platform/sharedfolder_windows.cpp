// The file layer's operations for a directory that others may write too: a question, a cut and
// an append that never follow a link, and a rename that never replaces anything.

#include <algorithm>
#include <string_view>

#include "platform/filesystem.h"
#include "platform/winfile.h"

namespace dw {
namespace {

// A regular file opened itself, never what a link there leads to; invalid for anything else.
win::Handle openNoLink(const Path& file, DWORD access) {
    win::Handle handle =
        win::openPlainFile(file, access, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!handle.valid() || ::GetFileInformationByHandle(handle.get(), &info) == 0 ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return {};
    }
    return handle;
}

bool writeAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
        DWORD written = 0;
        if (::WriteFile(file, bytes.data(), chunk, &written, nullptr) == 0 || written == 0) {
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

}  // namespace

bool RealFileSystem::isLink(const Path& file) {
    const DWORD attributes = ::GetFileAttributesW(file.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool RealFileSystem::cutToNoLink(const Path& file, std::uintmax_t length) {
    const win::Handle handle = openNoLink(file, GENERIC_WRITE);
    std::uint64_t size = 0;
    if (!handle.valid() || !win::sizeOfHandle(handle.get(), size)) return false;
    return size <= length || win::cutHandle(handle.get(), length);
}

bool RealFileSystem::appendNoLink(const Path& file, std::string_view bytes) {
    const win::Handle handle = openNoLink(file, GENERIC_WRITE);
    std::uint64_t size = 0;
    if (!handle.valid() || !win::sizeOfHandle(handle.get(), size)) return false;
    LARGE_INTEGER end{};
    end.QuadPart = static_cast<LONGLONG>(size);
    const bool ok = ::SetFilePointerEx(handle.get(), end, nullptr, FILE_BEGIN) != 0 &&
                    writeAll(handle.get(), bytes) && ::FlushFileBuffers(handle.get()) != 0;
    if (!ok) (void)win::cutHandle(handle.get(), size);
    return ok;
}

bool RealFileSystem::renameNoReplace(const Path& from, const Path& to) {
    // Without MOVEFILE_REPLACE_EXISTING the move fails when anything has the name.
    return ::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
}

}  // namespace dw
