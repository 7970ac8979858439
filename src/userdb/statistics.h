#pragma once
// The eight counts of the main window, read from the files in the order the window shows them,
// with the repairs the reading makes on the way: a missing flag file is created empty.

#include <optional>
#include <string>
#include <vector>

#include "logs/eventlogs.h"
#include "status/status.h"
#include "userdb/userfiles.h"

namespace dw {

struct Statistics {
    long long users = 0;  // non-empty lines of usernams.ini
    long long administrators = 0;
    long long disabled = 0;
    long long canChange = 0;
    long long mustChange = 0;
    // -1 for a log that is missing or holds no event line.
    long long loginEvents = -1;
    long long adminEvents = -1;
    long long errorEvents = -1;
};

struct [[nodiscard]] StatisticsRead {
    // The bytes of usernams.ini; nullopt when it cannot be read, and then nothing else was read.
    std::optional<std::string> userNames;
    Statistics counts;
    // The flag files found missing or unreadable, in the order they were met: disable.ini,
    // cpass.ini, mcpass.ini. Each missing one was created empty and counted as such.
    std::vector<UserFile> notOpened;
    // The flag file that could be neither created nor read: the last of `notOpened`. The counts
    // from it on are not read.
    Status status = Status::success();
};

// Reads usernams.ini, counts the administrators among its users (a missing aprefs.ini counts
// no one, and is not created), then the three flag files, then the three logs.
StatisticsRead ReadStatistics(UserDatabase& database, const EventLogs& logs);

}  // namespace dw
