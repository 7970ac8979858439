#pragma once
// The seven per-user files as read at one moment: usernams.ini kept, every other file read once,
// a block at a time, its lines matched against the users as they come and only the lines that
// name nobody kept. A pass that needs them again after a change reads a new snapshot.

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "userdb/entrymatch.h"
#include "userdb/orphanentries.h"
#include "userdb/userfiles.h"

namespace dw {

class UserFilesSnapshot {
  public:
    explicit UserFilesSnapshot(const UserDatabase& db);
    UserFilesSnapshot(const UserFilesSnapshot&) = delete;
    UserFilesSnapshot& operator=(const UserFilesSnapshot&) = delete;

    // False when the file exists but could not be read. usernams.ini and pfile.ini must exist:
    // a missing one is unreadable too. A missing flag file is read as empty.
    bool readable(UserFile file) const { return entry(file).readable; }
    // The non-empty lines of usernams.ini, in file order; none when it was not readable.
    std::size_t userCount() const { return match_.userCount(); }
    std::string_view name(std::size_t user) const { return match_.name(user); }
    // Whether the file holds a non-empty line; a file that was not readable holds none.
    bool hasEntries(UserFile file) const { return entry(file).lines > 0; }

    // Whether a password line belongs to the user at this index of the names.
    bool hasPasswordLine(std::size_t user) const { return match_.hasPasswordLine(user); }
    // Every line of `file` that names no user, in file order; nullopt when the file was not
    // readable. `examined` hears, every so many lines, the index of the line reached and the
    // number of lines, to let a window breathe on a large file; returning false stops the
    // search (nullopt too).
    std::optional<std::vector<OrphanEntry>> orphanEntries(
        UserFile file,
        const std::function<bool(std::size_t line, std::size_t lines)>& examined = nullptr) const;

    // How many lines orphanEntries lets pass between two calls of `examined`.
    static constexpr std::size_t kExaminedEvery = 2048;

  private:
    struct FileRead {
        bool readable = false;
        std::size_t lines = 0;  // non-empty lines
        std::vector<OrphanEntry> orphans;
    };
    static constexpr std::size_t kFiles = 7;

    UserFilesSnapshot(const UserDatabase& db, std::optional<std::string> names);
    const FileRead& entry(UserFile file) const { return files_[static_cast<std::size_t>(file)]; }
    void readEntries(const UserDatabase& db, UserFile file);

    std::string names_;  // usernams.ini's bytes, to which match_ refers
    EntryMatch match_;
    std::array<FileRead, kFiles> files_;
};

}  // namespace dw
