#pragma once
// The one writer of whole small files: the preference files, a cleared log, dir.ini and the
// empty files the program re-creates. The new content is written to a temporary file beside
// the target and flushed, then renamed over the target in one atomic step and the directory
// flushed, so a reader never sees the file half written and a failure leaves the old content.

#include <string_view>

#include "platform/filesystem.h"

namespace dw {

// False when the content could not be written and made durable; the target then holds its old
// content (or is still missing) and no temporary file is left behind. A target marked
// read-only is never replaced. The file system's failureReason() then says why.
bool writeWholeFile(FileSystem& files, const Path& target, std::string_view content);

// What a copy written by replaceWholeFileAt lets others do: what `original` lets them, less the
// permission bits `withheld` (such as 0007, every other user's), never more.
struct CopyPermissions {
    Path original;
    unsigned withheld = 0;
};

// The same, but `name` itself is replaced and never followed: a symbolic link there is replaced
// by the file, and nothing it leads to is touched. For a directory that is anyone's, such as a
// backup disk. The copy is a new file, made where only this process's user may open it, then
// given the permissions `like` says, and renamed over whatever stands at `name`: that file's
// owner and mode never pass to the copy.
bool replaceWholeFileAt(FileSystem& files, const Path& name, std::string_view content,
                        const CopyPermissions& like);

// The temporary file the writer uses beside `target`.
Path wholeFileTemporary(const Path& target);

}  // namespace dw
