#include "userdb/statistics.h"

#include <array>
#include <utility>

#include "platform/textfile.h"
#include "userdb/administrators.h"

namespace dw {
namespace {

// A flag file that could not be opened: a missing one is made empty and counted again; one that
// exists but could not be read keeps its content, and counting it again fails the same way.
std::optional<long long> createAndCount(UserDatabase& database, UserFile file, Status& status) {
    status = database.createIfMissing(file);
    if (!status.ok()) return std::nullopt;
    if (std::optional<long long> count = database.countEntries(file)) return count;
    status = Status::failure(installFile(file), FileOperation::Read);
    return std::nullopt;
}

}  // namespace

StatisticsRead ReadStatistics(UserDatabase& database, const EventLogs& logs) {
    StatisticsRead read;
    read.userNames = database.readContent(UserFile::Names);
    if (!read.userNames) return read;
    Statistics& counts = read.counts;
    // A line of blanks is a user; only a bare line end is not.
    counts.users = static_cast<long long>(nonEmptyLines(*read.userNames).size());
    // A name in aprefs.ini that is not a user is no administrator.
    counts.administrators = countAdministrators(database, *read.userNames);

    const std::array<std::pair<UserFile, long long*>, 3> flagFiles{{
        {UserFile::Disabled, &counts.disabled},
        {UserFile::CanChange, &counts.canChange},
        {UserFile::MustChange, &counts.mustChange},
    }};
    for (const auto& [file, count] : flagFiles) {
        if (std::optional<long long> entries = database.countEntries(file)) {
            *count = *entries;
            continue;
        }
        read.notOpened.push_back(file);
        const std::optional<long long> made = createAndCount(database, file, read.status);
        if (!made) return read;
        *count = *made;
    }

    counts.loginEvents = logs.countEvents(LogFile::Locker);
    counts.adminEvents = logs.countEvents(LogFile::Admin);
    counts.errorEvents = logs.countEvents(LogFile::Error);
    return read;
}

}  // namespace dw
