/*
 * Maps the five check boxes of a user onto the five flag files, and writes, logs and reads them.
 * flagSettings fixes one file order that writing, logging and RightsIndex's slot numbers all
 * follow. ApplyRights prepares all five files in one UserChange, queues the log lines, then runs
 * applyFlag on each file as a step, and finish writes the queued lines. applyFlag takes a plain
 * add or remove when there is no former name to purge, and a full rewrite otherwise. RightsIndex
 * reads each flag file once into upper-cased sets, while LoadUser reads usernams.ini and then asks
 * each flag file on its own.
 */
#include "userdb/userrights.h"

#include <algorithm>
#include <optional>

#include "logs/messages.h"
#include "platform/text1252.h"

namespace dw {
namespace {

// The administration-log line that follows one flag file's rewrite, if any.
std::optional<std::string> rightsLogMessage(const FlagSetting& setting, std::string_view name) {
    // Repair falls to the default and never logs; Admins and MustChange log only when listed;
    // Disabled and CanChange log in both states.
    switch (setting.file) {
        case UserFile::Admins:
            if (setting.listed) return logmsg::isAdministrator(name);
            return std::nullopt;
        case UserFile::Disabled:
            // Listed here means the Log In box was left unchecked, because flagSettings inverts
            // mayLogIn for disable.ini.
            return setting.listed ? logmsg::cannotLogIn(name) : logmsg::canLogIn(name);
        case UserFile::CanChange:
            return setting.listed ? logmsg::canChangePassword(name)
                                  : logmsg::cannotChangePassword(name);
        case UserFile::MustChange:
            if (setting.listed) return logmsg::mustChangePassword(name);
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

}  // namespace

// RightsIndex::read and rightsOf use the positions 0 to 4 of this array, so reordering the entries
// also means changing rightsOf.
std::array<FlagSetting, 5> flagSettings(const Rights& rights) {
    return {{
        {UserFile::Admins, rights.administrator},
        {UserFile::Disabled, !rights.mayLogIn},
        {UserFile::CanChange, rights.mayChangePassword},
        {UserFile::MustChange, rights.mustChangePassword},
        {UserFile::Repair, rights.repairAccount},
    }};
}

Status applyFlag(UserDatabase& database, const FlagSetting& setting, std::string_view name,
                 const std::vector<std::string>& formerNames) {
    // A former name that matches the current one (case aside) is the current one.
    std::vector<std::string> dropped;
    // For example, formerNames {"bob"} with name "BOB" leaves dropped empty, because the only
    // former name is the current one.
    for (const std::string& former : formerNames) {
        if (!lineMatchesName(former, name)) dropped.push_back(former);
    }
    // With nothing to purge, the plain add or remove is enough.
    if (dropped.empty()) {
        return setting.listed ? database.addName(setting.file, name)
                              : database.removeName(setting.file, name);
    }

    // Each line is checked against every dropped former name by the whole-line rule.
    const auto isDropped = [&dropped](const std::string& line) {
        return std::any_of(dropped.begin(), dropped.end(), [&line](const std::string& former) {
            return lineMatchesName(line, former);
        });
    };
    // A file that exists but cannot be read must not pass for one without the name: the name
    // would be listed twice.
    const auto lines = database.readLines(setting.file);
    // A nullopt from a missing file reads as an empty list, so listedNow is false and a listed
    // name gets appended.
    if (!lines && database.exists(setting.file)) {
        return Status::failure(installFile(setting.file), FileOperation::Read);
    }
    // Computed over the lines as they stand, before the transform drops anything, so a line
    // already matching the name is kept in place with its own spelling rather than appended again.
    const bool listedNow =
        lines && std::any_of(lines->begin(), lines->end(),
                             [&](const std::string& line) { return lineMatchesName(line, name); });
    const bool keepName = setting.listed;
    const UserDatabase::Transform transform =
        [&](const std::string& line) -> std::vector<std::string> {
        if (isDropped(line)) return {};
        // When the name must not be listed, every matching line is dropped, duplicates included.
        if (!keepName && lineMatchesName(line, name)) return {};
        return {line};
    };
    std::vector<std::string> appended;
    // Example: file "Alice", "old" with formerNames {"old"}, name "alice" and listed: "old" is
    // dropped, "Alice" stays and nothing is appended.
    if (keepName && !listedNow) appended.emplace_back(name);
    return database.rewrite(setting.file, {}, transform, appended);
}

std::vector<std::string> rightsLogMessages(std::string_view name, const Rights& rights) {
    std::vector<std::string> messages;
    // Default Rights give two lines: "can log in" and "can change password"; Admins, MustChange
    // and Repair give none.
    for (const FlagSetting& setting : flagSettings(rights)) {
        if (auto message = rightsLogMessage(setting, name)) messages.push_back(std::move(*message));
    }
    return messages;
}

Status prepareRights(UserChange& change) {
    // Only the file of each setting is used here, so the values in Rights{} do not matter.
    for (const FlagSetting& setting : flagSettings(Rights{})) {
        if (Status status = change.prepare(setting.file, Presence::MayBeMissing); !status.ok()) {
            return status;
        }
    }
    return Status::success();
}

Status writeRights(UserChange& change, UserDatabase& database, std::string_view name,
                   const Rights& rights, const std::vector<std::string>& formerNames) {
    // Every branch runs on every call, changed or not.
    for (const FlagSetting& setting : flagSettings(rights)) {
        // Each rewrite runs as a step of change on its own file; the first failure ends the loop
        // and is returned.
        Status status = change.step(
            setting.file, [&] { return applyFlag(database, setting, name, formerNames); });
        if (!status.ok()) return status;
    }
    return Status::success();
}

Status ApplyRights(UserDatabase& database, EventLogs& logs, std::string_view name,
                   const Rights& rights, RightsLog log,
                   const std::vector<std::string>& formerNames) {
    UserChange change(database);
    // All five files are prepared before the first one is rewritten.
    if (Status status = prepareRights(change); !status.ok()) return status;
    // The lines follow the files' order; they are written once all five files are.
    change.logWhenMade(log == RightsLog::Silent ? std::vector<std::string>{}
                                                : rightsLogMessages(name, rights));
    if (Status status = writeRights(change, database, name, rights, formerNames); !status.ok()) {
        return status;
    }
    return change.finish(logs);
}

RightsIndex RightsIndex::read(const UserDatabase& database) {
    RightsIndex index;
    const auto settings = flagSettings(Rights{});
    // i indexes both settings and listed_, so listed_[i] holds the names of the i-th file in
    // flagSettings order.
    for (std::size_t i = 0; i < settings.size(); ++i) {
        for (const std::string& line :
             database.readLines(settings[i].file).value_or(std::vector<std::string>{})) {
            // The whole line is upper-cased, not trimmed, to match lineMatchesName's rule.
            index.listed_[i].insert(upper1252(line));
        }
    }
    return index;
}

Rights RightsIndex::rightsOf(std::string_view name) const {
    // The key is upper-cased the same way, so the lookup ignores case.
    const std::string key = upper1252(name);
    const auto listed = [&](std::size_t i) { return listed_[i].count(key) != 0; };
    // The order of flagSettings: aprefs, disable, cpass, mcpass, repair.
    return Rights{listed(0), !listed(1), listed(2), listed(3), listed(4)};
}

LoadedUser LoadUser(const UserDatabase& database, std::string_view name) {
    LoadedUser user;
    const std::optional<std::vector<std::string>> names = database.readLines(UserFile::Names);
    // found stays false and rights keep their defaults.
    if (!names) {
        user.status = Status::failure(InstallFile::UserNames, FileOperation::Read);
        return user;
    }
    user.found = std::any_of(names->begin(), names->end(), [name](const std::string& line) {
        return lineMatchesName(line, name);
    });
    if (!user.found) return user;
    // Each call opens its file separately, and a missing file lists nobody.
    user.rights.administrator = database.containsName(UserFile::Admins, name);
    // Inverse, as disable.ini lists those who may not log in.
    user.rights.mayLogIn = !database.containsName(UserFile::Disabled, name);
    user.rights.mayChangePassword = database.containsName(UserFile::CanChange, name);
    user.rights.mustChangePassword = database.containsName(UserFile::MustChange, name);
    user.rights.repairAccount = database.containsName(UserFile::Repair, name);
    return user;
}

}  // namespace dw
