#include "platform/wholefile.h"

#include <functional>

namespace dw {
// Beside the target, so that the rename stays within one directory and is atomic.
Path wholeFileTemporary(const Path& target) {
    Path temporary = target;
    temporary += ".new";
    return temporary;
}

namespace {

// Gives the written temporary its owner and permissions before it is committed.
using Settle = std::function<bool(OutputFile& temporary)>;

// Writes a temporary, made as `creation` says, beside `target` and renames it over `target`,
// whatever stands there.
bool replaceThroughTemporary(FileSystem& files, const Path& target, std::string_view content,
                             WriteMode creation, const Settle& settle) {
    const Path temporary = wholeFileTemporary(target);
    const auto giveUp = [&] {
        files.remove(temporary);
        return false;
    };
    // A leftover temporary is removed, never written through: it may be a link planted there.
    if (!files.remove(temporary)) return false;
    auto out = files.openWrite(temporary, creation);
    if (!out) return giveUp();
    const bool written = out->write(content) && settle(*out);
    if (!out->commit() || !written) return giveUp();
    out.reset();
    if (!files.rename(temporary, target)) return giveUp();
    return files.syncDirectory(target.parent_path());
}

}  // namespace

bool writeWholeFile(FileSystem& files, const Path& requested, std::string_view content) {
    files.forgetFailure();
    // A link stays a link: the file it leads to is the one replaced.
    const Path target = files.resolveLinks(requested);
    if (files.exists(target) && (files.isSomethingElse(target) || files.isReadOnly(target))) {
        return false;
    }
    return replaceThroughTemporary(
        files, target, content, WriteMode::CreateNew,
        [&target](OutputFile& out) { return out.keepAttributesOf(target); });
}

bool replaceWholeFileAt(FileSystem& files, const Path& name, std::string_view content,
                        const CopyPermissions& like) {
    files.forgetFailure();
    return replaceThroughTemporary(
        files, name, content, WriteMode::CreateNewPrivate,
        [&like](OutputFile& out) { return out.keepPermissionsOf(like.original, like.withheld); });
}

}  // namespace dw
