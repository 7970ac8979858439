#pragma once
// The seven per-user files as read at one moment: each read once, its non-empty lines kept as
// views of its bytes, and the users and entries matched up on first use. A pass that needs
// them again after a change reads a new snapshot.

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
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
    const std::vector<std::string_view>& names() const { return names_; }
    // Whether the file holds a non-empty line; a file that was not readable holds none.
    bool hasEntries(UserFile file) const;

    // Whether a password line belongs to the user at this index of lines(UserFile::Names).
    bool hasPasswordLine(std::size_t user) const;
    // Every line of `file` that names no user, in file order; nullopt when the file was not
    // readable. `examined` hears the index of every line looked at and the number of lines, to
    // let a window breathe on a large file; returning false stops the search (nullopt too).
    std::optional<std::vector<OrphanEntry>> orphanEntries(
        UserFile file,
        const std::function<bool(std::size_t line, std::size_t lines)>& examined = nullptr) const;

  private:
    struct FileRead {
        bool readable = false;
        std::unique_ptr<const std::string> content;  // does not move, so the views hold
    };
    static constexpr std::size_t kFiles = 7;

    const FileRead& entry(UserFile file) const { return files_[static_cast<std::size_t>(file)]; }
    const EntryMatch& match() const;

    std::string_view content(UserFile file) const;

    std::array<FileRead, kFiles> files_;
    std::vector<std::string_view> names_;
    mutable std::optional<EntryMatch> match_;
};

}  // namespace dw
