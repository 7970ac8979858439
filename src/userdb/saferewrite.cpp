#include "userdb/saferewrite.h"

#include "platform/text1252.h"

namespace dw {
namespace {

// X.tmp or X.old beside X.ini, the extension in the same case as the file's own.
Path companion(const Path& target, std::string_view lowerExtension) {
    Path result = target;
    const std::string extension = target.extension().string();
    const bool upper = !extension.empty() && extension == upper1252(extension) &&
                       extension != lower1252(extension);
    result.replace_extension(upper ? upper1252(lowerExtension) : std::string(lowerExtension));
    return result;
}

// Writes the new content into `temporary` and flushes it to the disk. `in` is null when the
// target does not exist.
bool writeTemporary(FileSystem& files, std::istream* in, const Path& temporary,
                    const std::function<void(const LineSource&, const LineSink&)>& produce) {
    auto out = files.openWrite(temporary, WriteMode::Truncate);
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
    FileSystem& files, const Path& target, WhenMissing whenMissing,
    const std::function<void(const LineSource& lines, const LineSink& write)>& produce) {
    const Path directory = target.parent_path();
    const Path temporary = companion(target, ".tmp");
    const Path previous = companion(target, ".old");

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
        return false;
    };
    if (!writeTemporary(files, in.get(), temporary, produce)) return giveUp();
    in.reset();

    // A file that did not exist leaves no previous generation: X.old stays as it was.
    if (hadTarget) {
        if (!files.remove(previous)) return giveUp();
        if (!files.linkOrCopy(target, previous)) {
            files.remove(previous);  // never leave a half-copied backup behind
            return giveUp();
        }
    }
    if (!files.rename(temporary, target)) return giveUp();
    return files.syncDirectory(directory);
}

}  // namespace dw
