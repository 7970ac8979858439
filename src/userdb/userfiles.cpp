/*
 * Maps each user file to its installation file, matches names case-insensitively through
 * upper1252, and reads and writes the user files through the database's file system. The edits
 * hand a LineEdit or a Producer to the safe-rewrite helpers, and rewriteOutcome turns their
 * boolean result into a Status. A batch opened by beginBatch defers syncing until the outermost
 * finishBatch, which names the first file rewritten during the batch if the sync fails.
 */
#include "userdb/userfiles.h"

#include <iterator>
#include <utility>

#include "platform/text1252.h"
#include "platform/textfile.h"
#include "platform/wholefile.h"
#include "userdb/saferewrite.h"

namespace dw {
namespace {

bool isFlagFile(UserFile file) {
    return file != UserFile::Names && file != UserFile::Passwords;
}

}  // namespace

InstallFile installFile(UserFile file) {
    switch (file) {
        case UserFile::Names:
            return InstallFile::UserNames;
        case UserFile::Passwords:
            return InstallFile::Passwords;
        case UserFile::Admins:
            return InstallFile::Admins;
        case UserFile::Disabled:
            return InstallFile::Disabled;
        case UserFile::CanChange:
            return InstallFile::CanChange;
        case UserFile::MustChange:
            return InstallFile::MustChange;
        case UserFile::Repair:
            return InstallFile::Repair;
    }
    // Reached only for a value outside the enum; it falls back to the names file.
    return InstallFile::UserNames;
}

std::string_view relativePath(UserFile file) {
    return openedPath(installFile(file));
}
std::string messagePath(UserFile file) {
    return messagePath(installFile(file));
}

// Equal lengths first, then byte by byte: "bob" matches "BOB", but "bob " does not.
bool lineMatchesName(std::string_view line, std::string_view name) {
    if (line.size() != name.size()) return false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (upper1252(line[i]) != upper1252(name[i])) return false;
    }
    return true;
}

bool passwordLineBelongsTo(std::string_view line, std::string_view name) {
    // The key is the name followed by the separator, so BOB never takes BOBBY's line.
    if (line.size() < name.size() + 1) return false;
    // For "BOB", a line needs at least 4 bytes; its first 3 must match case-insensitively and its
    // fourth must be the separator.
    return lineMatchesName(line.substr(0, name.size()), name) &&
           line[name.size()] == kPasswordSeparator;
}

Path UserDatabase::pathOf(UserFile file) const {
    return dir_.resolve(relativePath(file));
}

std::optional<std::vector<std::string>> UserDatabase::readLines(UserFile file) const {
    return readAllLines(files_, pathOf(file));
}

std::optional<long long> UserDatabase::countEntries(UserFile file) const {
    return countNonEmptyLines(files_, pathOf(file));
}

std::optional<std::string> UserDatabase::readContent(UserFile file) const {
    return readWholeFile(files_, pathOf(file));
}

bool UserDatabase::readBlocks(UserFile file,
                              const std::function<void(std::string_view lines)>& onLines) const {
    return forEachBlockOfLines(files_, pathOf(file), onLines);
}

bool UserDatabase::containsName(UserFile file, std::string_view name) const {
    bool found = false;
    // Every line is visited even after a hit; the first match sets the flag and later ones change
    // nothing.
    forEachLine(files_, pathOf(file), [&](const std::string& line) {
        if (!found && lineMatchesName(line, name)) found = true;
    });
    return found;
}

std::optional<std::string> UserDatabase::findPasswordLine(std::string_view name) const {
    std::optional<std::string> found;
    forEachLine(files_, pathOf(UserFile::Passwords), [&](const std::string& line) {
        // Only the first matching line is kept; any later duplicate is ignored.
        if (!found && passwordLineBelongsTo(line, name)) found = line;
    });
    return found;
}

Status UserDatabase::rewriteOutcome(UserFile file, WhenMissing whenMissing, bool rewritten) {
    if (rewritten) {
        // Records the first file rewritten while a batch has syncs pending, so finishBatch can
        // name it if syncing fails.
        if (batchDepth_ > 0 && !batchFirstFile_ && !batchSyncs_.empty()) {
            batchFirstFile_ = installFile(file);
        }
        return Status::success();
    }
    const FileFailure cause = files_.failureReason();
    // A required file that is absent counts as a read failure; any other failure counts as a write
    // failure.
    const bool wasMissing = whenMissing == WhenMissing::Fail && !files_.exists(pathOf(file));
    return Status::failure(installFile(file),
                           wasMissing ? FileOperation::Read : FileOperation::Write)
        .because(cause);
}

Status UserDatabase::checkReplaceable(UserFile file, bool mustExist) {
    // Clears any earlier failure reason, so the reasons below come only from this check.
    files_.forgetFailure();
    // A link the file system does not follow stands there as something else than a file.
    const Path target = files_.resolveLinks(pathOf(file));
    const auto failed = [&](FileOperation operation) {
        return Status::failure(installFile(file), operation).because(files_.failureReason());
    };
    // Missing and required gives Read; present but not a plain file gives Read; read-only gives
    // Write.
    if (!files_.exists(target)) {
        if (mustExist) return failed(FileOperation::Read);
    } else {
        if (files_.isSomethingElse(target)) return failed(FileOperation::Read);
        if (files_.isReadOnly(target)) return failed(FileOperation::Write);
    }
    // The directory is that of the resolved target, so for a link it is where the real file lives.
    const Path directory = target.parent_path();
    if (!files_.exists(directory) || !files_.canCreateIn(directory)) {
        return failed(FileOperation::Write);
    }
    return Status::success();
}

Status UserDatabase::rewriteFile(UserFile file, WhenMissing whenMissing, const Producer& produce) {
    return rewriteOutcome(file, whenMissing,
                          safeRewrite(files_, pathOf(file), whenMissing, produce, batch()));
}

Status UserDatabase::editFile(UserFile file, WhenMissing whenMissing, const LineEdit& edit) {
    return rewriteOutcome(file, whenMissing,
                          safeEditLines(files_, pathOf(file), whenMissing, edit, batch()));
}

void UserDatabase::beginBatch() {
    ++batchDepth_;
}

Status UserDatabase::finishBatch() {
    // Nested batches just decrement. After two beginBatch calls, the first finish returns success
    // at once, and only the second syncs.
    if (batchDepth_ == 0 || --batchDepth_ > 0) return Status::success();
    const bool durable = batchSyncs_.syncAll(files_);
    // Reset at each outermost finish, so the next batch records its own first file.
    const std::optional<InstallFile> first = std::exchange(batchFirstFile_, std::nullopt);
    // A failed sync with no file recorded still reports success.
    if (durable || !first) return Status::success();
    return Status::failure(*first, FileOperation::Write);
}

// The edits below look closely only at lines that can match: a line of another length than
// the name (or shorter than name and separator) is kept as it stands.
Status UserDatabase::addName(UserFile file, std::string_view name) {
    // Flag files may be created by the edit; names and passwords must already exist.
    const WhenMissing whenMissing =
        isFlagFile(file) ? WhenMissing::TreatAsEmpty : WhenMissing::Fail;
    bool present = false;
    LineEdit edit;
    edit.mayChange = [name](std::string_view line) { return lineMatchesName(line, name); };
    // Only lines that mayChange accepts reach here; a matching line is written back unchanged,
    // keeping its case.
    edit.edit = [&present](std::string_view line, const LineSink& write) {
        present = true;
        write(line);
    };
    edit.finish = [&present, name](const LineSink& write) {
        // Runs after all lines; the name is added only when no line matched, so adding it twice
        // leaves one line.
        if (!present) write(name);
    };
    return editFile(file, whenMissing, edit);
}

Status UserDatabase::removeName(UserFile file, std::string_view name) {
    LineEdit edit;
    edit.mayChange = [name](std::string_view line) { return lineMatchesName(line, name); };
    // Writing nothing drops every matching line, duplicates included.
    edit.edit = [](std::string_view, const LineSink&) {};
    return editFile(file, WhenMissing::SkipUnchanged, edit);
}

Status UserDatabase::removePasswordLine(std::string_view name) {
    LineEdit edit;
    edit.mayChange = [name](std::string_view line) { return passwordLineBelongsTo(line, name); };
    edit.edit = [](std::string_view, const LineSink&) {};
    return editFile(UserFile::Passwords, WhenMissing::SkipUnchanged, edit);
}

Status UserDatabase::appendLine(UserFile file, std::string_view line) {
    return appendLines(file, {std::string(line)});
}

Status UserDatabase::appendLines(UserFile file, const std::vector<std::string>& lines) {
    // Nothing to append touches no file.
    if (lines.empty()) return Status::success();
    files_.forgetFailure();
    const Path path = pathOf(file);
    const auto failed = [&](FileOperation operation) {
        return Status::failure(installFile(file), operation).because(files_.failureReason());
    };
    const bool present = files_.exists(path);
    // A missing flag file is created by the append; a missing names or passwords file fails as a
    // read.
    if (!present && !isFlagFile(file)) return failed(FileOperation::Read);
    if (present && files_.isReadOnly(path)) return failed(FileOperation::Write);

    std::string content;
    // A last line written without its end by another program must not swallow the new line;
    // a file that cannot be read cannot be told apart from such a one, so it is left alone.
    if (present) {
        auto in = files_.openRead(path);
        if (!in) return failed(FileOperation::Write);
        // Looks at the last byte so that a file ending "ALICE" with no line end gets one before
        // "BOB".
        if (in->seekg(-1, std::ios::end)) {  // fails only for an empty file
            const int last = in->get();
            // A file that cannot be read at its end is left untouched.
            if (last == std::char_traits<char>::eof()) return failed(FileOperation::Write);
            if (last != '\n' && last != '\r') content.append(kLineEnd);
        }
    }
    for (const std::string& line : lines) {
        content.append(line);
        content.append(kLineEnd);
    }

    // All or nothing: an append that is not committed is cut back to the old end of the file,
    // so a failure never leaves a half name behind (another user, to the locker program).
    auto out = files_.openWrite(path, WriteMode::Append);
    if (!out || !out->write(content) || !out->commit()) return failed(FileOperation::Write);
    return Status::success();
}

Status UserDatabase::createIfMissing(UserFile file) {
    const Path path = pathOf(file);
    if (files_.exists(path)) return Status::success();
    // An existing file is never rewritten; a missing one is written with empty content.
    if (writeWholeFile(files_, path, {})) return Status::success();
    return Status::failure(installFile(file), FileOperation::Create)
        .because(files_.failureReason());
}

Status UserDatabase::prependLine(UserFile file, std::string_view line) {
    // A non-empty prologue makes a missing flag file count as empty, so the line creates it.
    return rewrite(file, {std::string(line)}, nullptr, {});
}

Status UserDatabase::renameEntry(UserFile file, std::string_view oldName,
                                 std::string_view newName) {
    // A missing flag file is skipped; names and passwords must exist.
    const WhenMissing whenMissing =
        isFlagFile(file) ? WhenMissing::SkipUnchanged : WhenMissing::Fail;
    LineEdit edit;
    edit.mayChange = [oldName](std::string_view line) { return lineMatchesName(line, oldName); };
    // Every line matching the old name, in any case, becomes the new name exactly as given.
    edit.edit = [newName](std::string_view, const LineSink& write) { write(newName); };
    return editFile(file, whenMissing, edit);
}

Status UserDatabase::replacePasswordLine(std::string_view name, std::string_view newLine) {
    LineEdit edit;
    edit.mayChange = [name](std::string_view line) { return passwordLineBelongsTo(line, name); };
    // Every line that belongs to the name is replaced, so duplicates become copies of the new
    // line.
    edit.edit = [newLine](std::string_view, const LineSink& write) { write(newLine); };
    return editFile(UserFile::Passwords, WhenMissing::Fail, edit);
}

Status UserDatabase::rewriteEach(UserFile file, bool createsMissing, const Producer& produce) {
    WhenMissing whenMissing = WhenMissing::Fail;
    // The flag only matters for flag files; names and passwords always require the file.
    if (isFlagFile(file)) {
        whenMissing = createsMissing ? WhenMissing::TreatAsEmpty : WhenMissing::SkipUnchanged;
    }
    return rewriteFile(file, whenMissing, produce);
}

Status UserDatabase::rewrite(UserFile file, const std::vector<std::string>& prologue,
                             const Transform& transform, const std::vector<std::string>& epilogue) {
    WhenMissing whenMissing = WhenMissing::Fail;
    if (isFlagFile(file)) {
        // A rewrite that only transforms lines leaves a missing flag file missing; one that adds
        // lines creates it.
        const bool adds = !prologue.empty() || !epilogue.empty();
        whenMissing = adds ? WhenMissing::TreatAsEmpty : WhenMissing::SkipUnchanged;
    }
    return rewriteFile(file, whenMissing, [&](const LineSource& lines, const LineSink& write) {
        for (const std::string& line : prologue) write(line);
        std::string line;
        while (lines(line)) {
            // With no transform, lines are copied unchanged.
            if (!transform) {
                write(line);
                continue;
            }
            // An empty result drops the line; several results expand it in place.
            for (const std::string& replacement : transform(line)) write(replacement);
        }
        for (const std::string& added : epilogue) write(added);
    });
}

}  // namespace dw
