/*
 * Turns the five rights into one setting per flag file, then writes each setting to its file. The
 * rewrite also drops a renamed user's former names. flagSettings fixes the order of the files and
 * inverts the log-in right for disable.ini; applyFlag writes one setting at a time.
 */
#include "ui/editor/userrights.h"

#include <algorithm>

namespace dw::editor {

// Example: default Rights list the name in cpass.ini only. Disabled is false because mayLogIn is
// true, and the other three files are unlisted.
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
    // With no other former name to drop, a plain add or remove is enough.
    if (dropped.empty()) {
        return setting.listed ? database.addName(setting.file, name)
                              : database.removeName(setting.file, name);
    }

    const auto isDropped = [&dropped](const std::string& line) {
        return std::any_of(dropped.begin(), dropped.end(), [&line](const std::string& former) {
            return lineMatchesName(line, former);
        });
    };
    // Read before the rewrite so the name is appended only when missing; a line already listing it
    // passes the transform unchanged.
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

}  // namespace dw::editor
