// The file layer's defaults for the questions, the cuts and the rename that undo a change or
// set its journal aside, and for the change lock of a file system that has none.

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

bool FileSystem::isLink(const Path& file) {
    std::error_code error;
    return std::filesystem::is_symlink(std::filesystem::symlink_status(file, error));
}

// Not in one step, as a file system of tests needs no more: a link found first is refused.
bool FileSystem::cutToNoLink(const Path& file, std::uintmax_t length) {
    return !isLink(file) && cutTo(file, length);
}

bool FileSystem::renameNoReplace(const Path& from, const Path& to) {
    if (exists(to) || isLink(to)) return false;
    return rename(from, to);
}

// Not in one step either; the append cuts itself back when it fails (OutputFile).
bool FileSystem::appendNoLink(const Path& file, std::string_view bytes) {
    if (isLink(file) || !exists(file)) return false;
    auto out = openWrite(file, WriteMode::Append);
    return out && out->write(bytes) && out->commit();
}

namespace {

class LocksNothing final : public ChangeLock {};

}  // namespace

LockAttempt FileSystem::lockChanges(const Path&, LockMode, std::chrono::milliseconds) {
    return LockAttempt(std::make_unique<LocksNothing>());
}

}  // namespace dw
