// The file layer's defaults for the questions and the cut that undo a change, and for the
// change lock of a file system that has none.

#include <system_error>

#include "platform/filesystem.h"

namespace dw {
std::optional<std::uintmax_t> FileSystem::sizeOf(const Path& file) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) return std::nullopt;
    return size;
}

bool FileSystem::cutTo(const Path& file, std::uintmax_t length) {
    const std::optional<std::uintmax_t> size = sizeOf(file);
    if (!size) return false;
    if (*size <= length) return true;
    std::error_code error;
    std::filesystem::resize_file(file, length, error);
    return !error;
}

namespace {

class NoLock final : public ChangeLock {};

}  // namespace

std::unique_ptr<ChangeLock> FileSystem::lockChanges(const Path&, LockMode,
                                                    std::chrono::milliseconds) {
    return std::make_unique<NoLock>();
}

}  // namespace dw
