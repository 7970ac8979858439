#include "platform/wholefile.h"

namespace dw {
// Beside the target, so that the rename stays within one directory and is atomic.
Path wholeFileTemporary(const Path& target) {
    Path temporary = target;
    temporary += ".new";
    return temporary;
}

bool writeWholeFile(FileSystem& files, const Path& target, std::string_view content) {
    if (files.exists(target) && files.isReadOnly(target)) return false;
    const Path temporary = wholeFileTemporary(target);
    const auto giveUp = [&] {
        files.remove(temporary);
        return false;
    };
    auto out = files.openWrite(temporary, WriteMode::Truncate);
    if (!out) return giveUp();
    const bool written = out->write(content);
    if (!out->commit() || !written) return giveUp();
    out.reset();
    if (!files.rename(temporary, target)) return giveUp();
    return files.syncDirectory(target.parent_path());
}

}  // namespace dw
