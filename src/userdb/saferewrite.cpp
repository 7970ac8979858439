#include "userdb/saferewrite.h"

#include "platform/installdir.h"
#include "platform/text1252.h"

namespace dw {
namespace {

// A companion of X.ini beside it, such as X.tmp or X.old. One that exists is taken whatever
// the case of its name, so that an installation never gathers a second X.old in another case;
// a new one gets its extension in the case of X.ini's own.
Path companion(const Path& target, std::string_view lowerExtension) {
    const std::string extension = target.extension().string();
    const bool upper = !extension.empty() && extension == upper1252(extension) &&
                       extension != lower1252(extension);
    const std::string name =
        target.stem().string() + (upper ? upper1252(lowerExtension) : std::string(lowerExtension));
    return findCaseInsensitive(target.parent_path(), name);
}

// Writes the new content into `temporary` and flushes it to the disk. `in` is null when the
// target does not exist.
bool writeTemporary(FileSystem& files, std::istream* in, const Path& temporary,
                    const std::function<void(const LineSource&, const LineSink&)>& produce) {
    // A leftover X.tmp goes first, and the new one is made afresh: whatever stood there, a link
    // included, is never written through.
    if (!files.remove(temporary)) return false;
    auto out = files.openWrite(temporary, WriteMode::CreateNew);
    if (!out) return false;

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
        written = out->write(buffer);
    };
    produce(lines, write);

    const bool readWhole = in == nullptr || !in->bad();
    return out->commit() && written && readWhole;
}

}  // namespace

bool safeRewrite(
    FileSystem& files, const Path& requested, WhenMissing whenMissing,
    const std::function<void(const LineSource& lines, const LineSink& write)>& produce) {
    // A link stays a link: the file it leads to is read and replaced, beside its own
    // companions.
    const Path target = files.resolveLinks(requested);
    const Path directory = target.parent_path();
    const Path temporary = companion(target, ".tmp");
    const Path previous = companion(target, ".old");
    const Path nextPrevious = companion(target, ".old.tmp");

    std::unique_ptr<std::istream> in;
    const bool hadTarget = files.exists(target);
    if (hadTarget) {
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
    if (!writeTemporary(files, in.get(), temporary, produce)) return giveUp();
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
    return files.syncDirectory(directory);
}

}  // namespace dw
