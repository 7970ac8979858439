#pragma once
// Entries of users that do not exist: a line of a flag file or of pfile.ini whose name is not
// in usernams.ini. The locker would still read them (a "Ghost" in aprefs.ini counted as an
// administrator), so the check offers each for removal.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logs/eventlogs.h"
#include "status/status.h"
#include "userdb/keyset.h"
#include "userdb/userfiles.h"

namespace dw {

struct OrphanEntry {
    UserFile file;
    std::size_t lineIndex;  // from 0, among the file's non-empty lines as it was read
    std::string line;       // the whole line
    std::string name;       // the name it stands for: a flag file's line, a password line's part
                            // before the separator
};

// The files searched, in this order.
inline constexpr UserFile kOrphanFiles[] = {UserFile::Admins,    UserFile::Disabled,
                                            UserFile::CanChange, UserFile::MustChange,
                                            UserFile::Repair,    UserFile::Passwords};

// The names of usernams.ini as entries are matched against them (case aside).
class UserNameSet {
  public:
    explicit UserNameSet(const std::vector<std::string_view>& names);
    // Whole-line rule, as a flag file lists a user.
    bool listsName(std::string_view line) const;
    // Prefix rule, as a password line belongs to a user.
    bool ownsPasswordLine(std::string_view line) const;

  private:
    bool holds(std::string_view text) const;
    static std::vector<std::string_view> keysOf(const std::vector<std::string_view>& names,
                                                std::string& upper);

    // Every name upper-cased, end to end in one buffer, and a set of views into it: a million
    // names make no allocation each, and a lookup builds no key of its own.
    std::string upper_;
    std::size_t longest_ = 0;
    KeySet names_;
    mutable std::string lookup_;  // the text looked up, upper-cased
};

// Every orphan entry of `file`, in file order; nullopt when the file exists but cannot be read.
// A missing flag file holds none. `examined` hears the index of every line looked at and the
// number of lines, to let a window breathe on a large file; returning false stops the search
// (nullopt too).
std::optional<std::vector<OrphanEntry>> findOrphanEntries(
    const UserDatabase& db, const UserNameSet& users, UserFile file,
    const std::function<bool(std::size_t line, std::size_t lines)>& examined = nullptr);

// Removes the entries as one change, all or nothing (see userchange.h): a line is removed only
// where it still stands at its index with its text. Then one administration-log line per entry,
// in one opening; a log that cannot be written leaves them removed (success without log).
Status RemoveOrphanEntries(UserDatabase& db, EventLogs& logs,
                           const std::vector<OrphanEntry>& entries);

}  // namespace dw
