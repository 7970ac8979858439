#pragma once
// The safe rewrite of a per-user file X.ini. The end state is: X.old holds the previous
// content, X.ini the new, X.tmp is gone. X.ini never disappears and is never seen partly
// written: the new content is written to a freshly made X.tmp and flushed, a link to (or copy
// of) X.ini is renamed over X.old, and X.tmp is renamed over X.ini in one atomic step. Once
// X.old exists it is never missing, even for a moment. When X.ini is a symbolic link, the file
// it leads to is rewritten, with its companions beside it. Companions are found whatever the
// case of their names.

#include <functional>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/filesystem.h"
#include "platform/textfile.h"

namespace dw {

enum class WhenMissing {
    Fail,           // a missing X.ini is an error
    SkipUnchanged,  // a missing X.ini is success and stays missing (if its directory exists)
    TreatAsEmpty,   // a missing X.ini is rewritten from no lines (it is created)
};

// Directories whose renames are made durable together: a change of several files in one
// directory flushes that directory once, at its end, instead of once per file.
class DirectorySyncs {
  public:
    void add(const Path& directory);
    // Flushes each directory once and forgets them all; false when one could not be flushed.
    bool syncAll(FileSystem& files);
    bool empty() const { return pending_.empty(); }

  private:
    std::vector<Path> pending_;
};

// The companion of `target` (a resolved X.ini) with the given lower-case extension, such as
// ".old" or ".tmp": one that exists is taken whatever the case of its name.
Path rewriteCompanion(const Path& target, std::string_view lowerExtension);

// `produce` is given each current line (none when missing) through `lines` and writes the new
// content through `write`, one line at a time (the line end is added). Returns false, leaving
// X.ini as it was and no X.tmp behind, when the rewrite cannot complete: X.ini unreadable or
// marked read-only, a write or the flush failing, a step of the replacement failing. Failing to
// make the final rename durable (syncing the directory) is reported too, though X.ini then
// already holds the new content. With `deferredSync`, that last flush is left to the caller's
// batch instead.
using LineSource = std::function<bool(std::string& line)>;
using LineSink = std::function<void(std::string_view line)>;
using Producer = std::function<void(const LineSource& lines, const LineSink& write)>;
bool safeRewrite(FileSystem& files, const Path& target, WhenMissing whenMissing,
                 const Producer& produce, DirectorySyncs* deferredSync = nullptr);

// A rewrite that changes only a few lines. `mayChange` picks out the lines that can change;
// each of them goes through `edit`, which writes whatever takes its place (nothing drops it).
// Every other line is kept, and runs of kept lines that already end in CR LF are copied in
// whole blocks. `finish`, when set, may write lines after the last one. The result is byte for
// byte what a line-by-line rewrite writes: every line, the last included, ends in CR LF.
struct LineEdit {
    std::function<bool(std::string_view line)> mayChange;
    std::function<void(std::string_view line, const LineSink& write)> edit;
    std::function<void(const LineSink& write)> finish;
};
bool safeEditLines(FileSystem& files, const Path& target, WhenMissing whenMissing,
                   const LineEdit& edit, DirectorySyncs* deferredSync = nullptr);

// The streaming heart of safeEditLines: reads `in` in blocks of `blockSize` bytes and hands
// the new content to `out` (false from `out` stops the copy). False when `out` failed or `in`
// could not be read to its end.
using ByteSink = std::function<bool(std::string_view bytes)>;
inline constexpr std::size_t kEditBlockSize = 64 * 1024;
bool copyEditingLines(std::istream& in, const LineEdit& edit, const ByteSink& out,
                      std::size_t blockSize = kEditBlockSize);

}  // namespace dw
