#pragma once
// The seven per-user files: one line per user in each, Windows-1252, CR LF.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/filesystem.h"
#include "platform/installdir.h"
#include "platform/installfiles.h"
#include "status/status.h"
#include "userdb/saferewrite.h"

namespace dw {

enum class UserFile {
    Names,       // \data\usernams.ini: the user exists
    Passwords,   // \data\pfile.ini: upper-cased name, separator, password code
    Admins,      // \data\aprefs.ini: administrator
    Disabled,    // \data\disable.ini: may NOT log in
    CanChange,   // \data\cpass.ini: may change the password
    MustChange,  // \data\mcpass.ini: must change the password at the next log-in
    Repair,      // \data\repair.ini: repair account
};

// The entry of the installation's file list.
InstallFile installFile(UserFile file);
// The path as the program opens it, e.g. "\data\usernams.ini".
std::string_view relativePath(UserFile file);
// The path as messages spell it, e.g. "\DATA\USERNAMS.INI".
std::string messagePath(UserFile file);

// The separator between the name and the code on a password line (0xB5, "µ").
inline constexpr char kPasswordSeparator = '\xB5';

// Whole-line rule: both upper-cased, then equal. Nothing is trimmed.
bool lineMatchesName(std::string_view line, std::string_view name);
// Prefix rule: the line begins, case aside, with the name followed by the separator.
bool passwordLineBelongsTo(std::string_view line, std::string_view name);

// Whole-file operations on the per-user files of one installation. Each opens, reads or
// rewrites and closes its file within the call; every change goes through the safe rewrite.
class UserDatabase {
  public:
    UserDatabase(FileSystem& files, const InstallDir& dir) : files_(files), dir_(dir) {}

    // The lines in file order, empty ones included; nullopt when the file cannot be opened.
    std::optional<std::vector<std::string>> readLines(UserFile file) const;
    // Non-empty lines; nullopt when the file cannot be opened.
    std::optional<long long> countEntries(UserFile file) const;
    // The file's bytes as they stand; nullopt when it cannot be opened or read.
    std::optional<std::string> readContent(UserFile file) const;
    // The file's bytes a block of whole lines at a time (see forEachBlockOfLines); false when
    // it cannot be opened or read to its end.
    bool readBlocks(UserFile file,
                    const std::function<void(std::string_view lines)>& onLines) const;
    bool exists(UserFile file) const { return files_.exists(pathOf(file)); }
    // Whether some line matches the name (whole-line rule). A missing file holds no name.
    bool containsName(UserFile file, std::string_view name) const;
    // The first line of pfile.ini that belongs to the name (prefix rule).
    std::optional<std::string> findPasswordLine(std::string_view name) const;

    // Every change below returns the failure naming the file when it cannot be completed (Read
    // when a file that must exist is missing, else Write); the file then holds its old content.
    // A file marked read-only is not changed.

    // Creates the file empty when it does not exist; one that exists is left as it is, even
    // when it cannot be read. Create failure when it cannot be made.
    Status createIfMissing(UserFile file);

    // A flag file that does not exist is created holding the name; a missing usernams.ini or
    // pfile.ini is a failure.
    Status addName(UserFile file, std::string_view name);
    // A file that does not exist holds nothing to remove: success, and it is not created (a
    // missing data directory is a failure).
    Status removeName(UserFile file, std::string_view name);
    Status removePasswordLine(std::string_view name);
    // Appends one line without a rewrite (the New User dialog's "Next"). A missing usernams.ini
    // or pfile.ini is a failure; a missing flag file is created.
    Status appendLine(UserFile file, std::string_view line);
    // The same for several lines in one opening (nothing written when `lines` is empty).
    Status appendLines(UserFile file, const std::vector<std::string>& lines);
    // Safe rewrite with `line` as the new first line and every old line after it. A missing
    // usernams.ini or pfile.ini is a failure (as for the two changes below).
    Status prependLine(UserFile file, std::string_view line);
    // Safe rewrite that replaces each line matching `oldName` (whole-line rule) by `newName`. A
    // missing flag file holds nothing to rename: success, not created.
    Status renameEntry(UserFile file, std::string_view oldName, std::string_view newName);
    // Safe rewrite of pfile.ini that replaces each line belonging to `name` by `newLine`.
    Status replacePasswordLine(std::string_view name, std::string_view newLine);

    // The general safe rewrite: `transform` gets each current line and returns the lines that
    // take its place (none to drop it; a null transform keeps every line); `prologue` lines are
    // written first, `epilogue` last. A missing flag file is created only when lines are added.
    using Transform = std::function<std::vector<std::string>(const std::string& line)>;
    Status rewrite(UserFile file, const std::vector<std::string>& prologue,
                   const Transform& transform, const std::vector<std::string>& epilogue);

    // The safe rewrite with the caller producing every line: `produce` reads the current lines
    // and writes the new ones. A missing flag file is created only when `createsMissing`, and is
    // otherwise left missing; a missing usernams.ini or pfile.ini is a failure.
    Status rewriteEach(UserFile file, bool createsMissing, const Producer& produce);

    Path pathOf(UserFile file) const;
    FileSystem& files() const { return files_; }
    const InstallDir& dir() const { return dir_; }

    // Whether `file` can be replaced, asked before a change writes anything: an existing file
    // must be readable and not marked read-only, a missing one must be allowed to be missing
    // (else a Read failure), and its directory must exist and take new files.
    Status checkReplaceable(UserFile file, bool mustExist);
    // From beginBatch() to finishBatch() the rewrites leave flushing their directory to the
    // end, so that a change of several files flushes each directory once rather than once per
    // file. finishBatch() flushes, and gives the Write failure naming the batch's first
    // rewritten file when that cannot be made durable. Batches nest: the outermost one flushes.
    void beginBatch();
    Status finishBatch();

  private:
    Status rewriteFile(UserFile file, WhenMissing whenMissing, const Producer& produce);
    Status editFile(UserFile file, WhenMissing whenMissing, const LineEdit& edit);
    Status rewriteOutcome(UserFile file, WhenMissing whenMissing, bool rewritten);
    DirectorySyncs* batch() { return batchDepth_ > 0 ? &batchSyncs_ : nullptr; }

    FileSystem& files_;
    const InstallDir& dir_;
    int batchDepth_ = 0;
    DirectorySyncs batchSyncs_;
    std::optional<InstallFile> batchFirstFile_;
};

}  // namespace dw
