#pragma once
// Entries of users that do not exist: a line of a flag file or of pfile.ini whose name is not
// in usernams.ini. The locker would still read them (a "Ghost" in aprefs.ini counted as an
// administrator), so the check offers each for removal.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "logs/eventlogs.h"
#include "status/status.h"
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

// Removes the entries as one change, all or nothing (see userchange.h): a line is removed only
// where it still stands at its index with its text. Then one administration-log line per entry,
// in one opening; a log that cannot be written leaves them removed (success without log).
Status RemoveOrphanEntries(UserDatabase& db, EventLogs& logs,
                           const std::vector<OrphanEntry>& entries);

}  // namespace dw
