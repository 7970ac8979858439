#include "userdb/saferewrite.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <sstream>

#include "platform/installdir.h"
#include "platform/text1252.h"

namespace dw {
namespace {

Path companion(const Path& target, std::string_view lowerExtension) {
    return rewriteCompanion(target, lowerExtension);
}

// Writes the new content of the file (`in` is null when it does not exist) to `out`; false
// when a write failed or `in` could not be read whole.
using ContentWriter = std::function<bool(std::istream* in, OutputFile& out)>;

// Writes the new content into `temporary`, gives it the owner and mode of `target`, and
// flushes it to the disk.
bool writeTemporary(FileSystem& files, std::istream* in, const Path& temporary, const Path& target,
                    const ContentWriter& writeContent) {
    // A leftover X.tmp goes first, and the new one is made afresh: whatever stood there, a link
    // included, is never written through.
    if (!files.remove(temporary)) return false;
    auto out = files.openWrite(temporary, WriteMode::CreateNew);
    if (!out) return false;
    const bool written = writeContent(in, *out) && out->keepAttributesOf(target);
    return out->commit() && written;
}

bool replaceSafely(FileSystem& files, const Path& requested, WhenMissing whenMissing,
                   const ContentWriter& writeContent, DirectorySyncs* deferredSync) {
    files.forgetFailure();
    // A link stays a link: the file it leads to is read and replaced, beside its own
    // companions. A link the file system does not follow (of another user, in a directory
    // others may write) is no file to read or replace: it stays as it is.
    const Path target = files.resolveLinks(requested);
    const Path directory = target.parent_path();
    const Path temporary = companion(target, ".tmp");
    const Path previous = companion(target, ".old");
    const Path nextPrevious = companion(target, ".old.tmp");

    std::unique_ptr<std::istream> in;
    const bool hadTarget = files.exists(target);
    if (hadTarget) {
        if (files.isSomethingElse(target)) return false;
        // A file marked read-only is never replaced, as on the product's own file system.
        if (files.isReadOnly(target)) return false;
        in = files.openRead(target);
        if (!in) return false;
    } else {
        if (whenMissing == WhenMissing::Fail) return false;
        // A missing file in a missing directory means the installation itself is broken.
        if (!files.exists(directory)) return false;
        if (whenMissing == WhenMissing::SkipUnchanged) return true;
    }

    const auto giveUp = [&] {
        files.remove(temporary);
        files.remove(nextPrevious);
        return false;
    };
    if (!writeTemporary(files, in.get(), temporary, target, writeContent)) return giveUp();
    in.reset();

    // A file that did not exist leaves no previous generation: X.old stays as it was. The new
    // X.old is made under another name and renamed over the old one, so that once X.old exists
    // it exists at every moment, whenever the program is stopped.
    if (hadTarget) {
        if (!files.remove(nextPrevious)) return giveUp();
        if (!files.linkOrCopy(target, nextPrevious)) return giveUp();
        if (!files.rename(nextPrevious, previous)) return giveUp();
    }
    if (!files.rename(temporary, target)) return giveUp();
    if (deferredSync != nullptr) {
        deferredSync->add(directory);
        return true;
    }
    return files.syncDirectory(directory);
}

// Hands the edited content on block by block. A line that does not end within its block is
// carried over into the next one; a CR at the very end of a block may be followed by the LF
// that belongs to it at the start of the next.
class LineEditor {
  public:
    LineEditor(const LineEdit& edit, const ByteSink& out)
        : edit_(edit), out_(out), sink_([this](std::string_view line) { writeLine(line); }) {}

    void feed(std::string_view block) {
        std::size_t pos = 0;
        if (skipLineFeed_ && !block.empty()) {
            skipLineFeed_ = false;
            if (block.front() == '\n') pos = 1;
        }
        if (carrying_) {
            const std::size_t end = lineEnd(block, pos);
            carry_.append(block.substr(pos, end - pos));
            if (end == block.size()) return;
            handle(carry_);
            carry_.clear();
            carrying_ = false;
            pos = afterLineEnd(block, end);
        }
        std::size_t runStart = pos;  // kept lines ending in CR LF, not yet handed on
        while (pos < block.size()) {
            const std::size_t end = lineEnd(block, pos);
            if (end == block.size()) {
                emit(block.substr(runStart, pos - runStart));
                carry_.assign(block.substr(pos));
                carrying_ = true;
                return;
            }
            const std::string_view line = block.substr(pos, end - pos);
            const bool endsInCrLf =
                block[end] == '\r' && end + 1 < block.size() && block[end + 1] == '\n';
            if (endsInCrLf && !mayChange(line)) {
                pos = end + 2;
                continue;
            }
            emit(block.substr(runStart, pos - runStart));
            handle(line);
            pos = afterLineEnd(block, end);
            runStart = pos;
        }
        emit(block.substr(runStart, pos - runStart));
    }

    // The end of the file: a last line without an end still counts.
    void finish() {
        if (carrying_) handle(carry_);
        carrying_ = false;
        if (edit_.finish) edit_.finish(sink_);
    }

    bool ok() const { return ok_; }

  private:
    static std::size_t lineEnd(std::string_view block, std::size_t from) {
        const auto end = std::find_if(block.begin() + static_cast<std::ptrdiff_t>(from),
                                      block.end(), [](char c) { return c == '\r' || c == '\n'; });
        return static_cast<std::size_t>(end - block.begin());
    }

    std::size_t afterLineEnd(std::string_view block, std::size_t end) {
        if (block[end] == '\n') return end + 1;
        if (end + 1 == block.size()) {
            skipLineFeed_ = true;  // its LF, if any, starts the next block
            return end + 1;
        }
        return block[end + 1] == '\n' ? end + 2 : end + 1;
    }

    bool mayChange(std::string_view line) const { return edit_.mayChange && edit_.mayChange(line); }

    void handle(std::string_view line) {
        if (mayChange(line)) {
            edit_.edit(line, sink_);
        } else {
            writeLine(line);
        }
    }

    void writeLine(std::string_view line) {
        line_.assign(line);
        line_.append(kLineEnd);
        emit(line_);
    }

    void emit(std::string_view bytes) {
        // The first failure decides; nothing after it is attempted.
        if (ok_ && !bytes.empty()) ok_ = out_(bytes);
    }

    const LineEdit& edit_;
    const ByteSink& out_;
    const LineSink sink_;
    std::string carry_;
    bool carrying_ = false;
    bool skipLineFeed_ = false;
    std::string line_;
    bool ok_ = true;
};

}  // namespace

// A companion of X.ini beside it, such as X.tmp or X.old. One that exists is taken whatever
// the case of its name, so that an installation never gathers a second X.old in another case;
// a new one gets its extension in the case of X.ini's own.
Path rewriteCompanion(const Path& target, std::string_view lowerExtension) {
    const std::string extension = target.extension().string();
    const bool upper = !extension.empty() && extension == upper1252(extension) &&
                       extension != lower1252(extension);
    const std::string name =
        target.stem().string() + (upper ? upper1252(lowerExtension) : std::string(lowerExtension));
    return findCaseInsensitive(target.parent_path(), name);
}

void DirectorySyncs::add(const Path& directory) {
    if (std::find(pending_.begin(), pending_.end(), directory) == pending_.end()) {
        pending_.push_back(directory);
    }
}

bool DirectorySyncs::syncAll(FileSystem& files) {
    bool synced = true;
    for (const Path& directory : pending_) synced = files.syncDirectory(directory) && synced;
    pending_.clear();
    return synced;
}

bool copyEditingLines(std::istream& in, const LineEdit& edit, const ByteSink& out,
                      std::size_t blockSize) {
    LineEditor editor(edit, out);
    const auto buffer = std::make_unique<char[]>(blockSize);
    std::streambuf* source = in.rdbuf();
    while (editor.ok() && source != nullptr) {
        const std::streamsize got =
            source->sgetn(buffer.get(), static_cast<std::streamsize>(blockSize));
        if (got <= 0) break;
        editor.feed(std::string_view(buffer.get(), static_cast<std::size_t>(got)));
    }
    if (!editor.ok()) return false;
    editor.finish();
    return editor.ok() && !in.bad();
}

bool safeRewrite(FileSystem& files, const Path& requested, WhenMissing whenMissing,
                 const Producer& produce, DirectorySyncs* deferredSync) {
    const ContentWriter writeContent = [&produce](std::istream* in, OutputFile& out) {
        std::optional<LineReader> reader;
        if (in) reader.emplace(*in);
        const LineSource lines = [&reader](std::string& line) {
            return reader.has_value() && reader->next(line);
        };
        bool written = true;
        std::string buffer;
        const LineSink write = [&](std::string_view line) {
            if (!written) return;  // the first failure decides; nothing after it is attempted
            buffer.assign(line);
            buffer.append(kLineEnd);
            written = out.write(buffer);
        };
        produce(lines, write);
        return written && (in == nullptr || !in->bad());
    };
    return replaceSafely(files, requested, whenMissing, writeContent, deferredSync);
}

bool safeEditLines(FileSystem& files, const Path& requested, WhenMissing whenMissing,
                   const LineEdit& edit, DirectorySyncs* deferredSync) {
    const ContentWriter writeContent = [&edit](std::istream* in, OutputFile& out) {
        const ByteSink sink = [&out](std::string_view bytes) { return out.write(bytes); };
        if (in != nullptr) return copyEditingLines(*in, edit, sink);
        std::istringstream nothing;
        return copyEditingLines(nothing, edit, sink);
    };
    return replaceSafely(files, requested, whenMissing, writeContent, deferredSync);
}

}  // namespace dw
