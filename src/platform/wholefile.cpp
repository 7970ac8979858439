#include "platform/wholefile.h"

namespace dw {
// Beside the target, so that the rename stays within one directory and is atomic.
Path wholeFileTemporary(const Path& target) {
    Path temporary = target;
    temporary += ".new";
    return temporary;
}

namespace {

// Writes a temporary beside `target` and renames it over `target`, whatever stands there.
// `checkTarget` false skips asking about what stands at `target`: a link there is replaced
// itself, whatever it leads to.
bool replaceWith(FileSystem& files, const Path& target, std::string_view content,
                 bool checkTarget = true) {
    if (checkTarget && files.exists(target) &&
        (files.isSomethingElse(target) || files.isReadOnly(target))) {
        return false;
    }
    const Path temporary = wholeFileTemporary(target);
    const auto giveUp = [&] {
        files.remove(temporary);
        return false;
    };
    // A leftover temporary is removed, never written through: it may be a link planted there.
    if (!files.remove(temporary)) return false;
    auto out = files.openWrite(temporary, WriteMode::CreateNew);
    if (!out) return giveUp();
    const bool written = out->write(content) && out->keepAttributesOf(target);
    if (!out->commit() || !written) return giveUp();
    out.reset();
    if (!files.rename(temporary, target)) return giveUp();
    return files.syncDirectory(target.parent_path());
}

}  // namespace

bool writeWholeFile(FileSystem& files, const Path& requested, std::string_view content) {
    // A link stays a link: the file it leads to is the one replaced.
    return replaceWith(files, files.resolveLinks(requested), content);
}

bool replaceWholeFileAt(FileSystem& files, const Path& name, std::string_view content) {
    const bool isLink = files.resolveLinks(name) != name;
    return replaceWith(files, name, content, !isLink);
}

}  // namespace dw
