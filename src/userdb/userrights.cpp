#include "userdb/userrights.h"

#include <algorithm>
#include <optional>

#include "logs/messages.h"
#include "platform/text1252.h"

namespace dw {
namespace {

// The administration-log line that follows one flag file's rewrite, if any.
std::optional<std::string> rightsLogMessage(const FlagSetting& setting, std::string_view name) {
    switch (setting.file) {
        case UserFile::Admins:
            if (setting.listed) return logmsg::isAdministrator(name);
            return std::nullopt;
        case UserFile::Disabled:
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
    for (const std::string& former : formerNames) {
        if (!lineMatchesName(former, name)) dropped.push_back(former);
    }
    if (dropped.empty()) {
        return setting.listed ? database.addName(setting.file, name)
                              : database.removeName(setting.file, name);
    }

    const auto isDropped = [&dropped](const std::string& line) {
        return std::any_of(dropped.begin(), dropped.end(), [&line](const std::string& former) {
            return lineMatchesName(line, former);
        });
    };
    const bool listedNow = database.containsName(setting.file, name);
    const bool keepName = setting.listed;
    const UserDatabase::Transform transform =
        [&](const std::string& line) -> std::vector<std::string> {
        if (isDropped(line)) return {};
        if (!keepName && lineMatchesName(line, name)) return {};
        return {line};
    };
    std::vector<std::string> appended;
    if (keepName && !listedNow) appended.emplace_back(name);
    return database.rewrite(setting.file, {}, transform, appended);
}

Status ApplyRights(UserDatabase& database, EventLogs& logs, std::string_view name,
                   const Rights& rights, RightsLog log,
                   const std::vector<std::string>& formerNames) {
    // Every branch runs on every call, changed or not; each log line follows its file.
    for (const FlagSetting& setting : flagSettings(rights)) {
        if (Status status = applyFlag(database, setting, name, formerNames); !status.ok()) {
            return status;
        }
        if (log == RightsLog::Silent) continue;
        if (const auto message = rightsLogMessage(setting, name)) {
            (void)logs.AppendLogLine(LogFile::Admin, *message);  // log writes are not reported
        }
    }
    return Status::success();
}

}  // namespace dw

namespace dw {

RightsIndex RightsIndex::read(const UserDatabase& database) {
    RightsIndex index;
    const auto settings = flagSettings(Rights{});
    for (std::size_t i = 0; i < settings.size(); ++i) {
        for (const std::string& line :
             database.readLines(settings[i].file).value_or(std::vector<std::string>{})) {
            index.listed_[i].insert(upper1252(line));
        }
    }
    return index;
}

Rights RightsIndex::rightsOf(std::string_view name) const {
    const std::string key = upper1252(name);
    const auto listed = [&](std::size_t i) { return listed_[i].count(key) != 0; };
    // The order of flagSettings: aprefs, disable, cpass, mcpass, repair.
    return Rights{listed(0), !listed(1), listed(2), listed(3), listed(4)};
}

}  // namespace dw
