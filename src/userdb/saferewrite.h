#pragma once
// The safe rewrite of a per-user file X.ini. The end state is: X.old holds the previous
// content, X.ini the new, X.tmp is gone. X.ini never disappears and is never seen partly
// written: the new content is written to a freshly made X.tmp and flushed, a link to (or copy
// of) X.ini is renamed over X.old, and X.tmp is renamed over X.ini in one atomic step. Once
// X.old exists it is never missing, even for a moment. When X.ini is a symbolic link, the file
// it leads to is rewritten, with its companions beside it. Companions are found whatever the
// case of their names.

#include <functional>
#include <string>

#include "platform/filesystem.h"
#include "platform/textfile.h"

namespace dw {

enum class WhenMissing {
    Fail,           // a missing X.ini is an error
    SkipUnchanged,  // a missing X.ini is success and stays missing (if its directory exists)
    TreatAsEmpty,   // a missing X.ini is rewritten from no lines (it is created)
};

// `produce` is given each current line (none when missing) through `lines` and writes the new
// content through `write`, one line at a time (the line end is added). Returns false, leaving
// X.ini as it was and no X.tmp behind, when the rewrite cannot complete: X.ini unreadable or
// marked read-only, a write or the flush failing, a step of the replacement failing. Failing to
// make the final rename durable (syncing the directory) is reported too, though X.ini then
// already holds the new content.
using LineSource = std::function<bool(std::string& line)>;
using LineSink = std::function<void(std::string_view line)>;
bool safeRewrite(
    FileSystem& files, const Path& target, WhenMissing whenMissing,
    const std::function<void(const LineSource& lines, const LineSink& write)>& produce);

}  // namespace dw
