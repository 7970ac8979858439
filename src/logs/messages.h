#pragma once
// Every message this program writes into the administration log. Names are put between
// single quotes exactly as the action holds them.

#include <string>
#include <string_view>

namespace dw::logmsg {

inline constexpr std::string_view kAdministrationOpened =
    "   - Administration software opened successfully.";
inline constexpr std::string_view kLogCleared = "   - Log cleared";
inline constexpr std::string_view kDoorwardenEnabled = "   - Doorwarden was enabled";
inline constexpr std::string_view kDoorwardenDisabled = "   - Doorwarden was disabled";
inline constexpr std::string_view kAdminPasswordOn = "   - Administration password turned on";
inline constexpr std::string_view kAdminPasswordOff = "   - Administration password turned off";

std::string notAnAdministrator(std::string_view name);
std::string invalidPassword(std::string_view name);
std::string userAdded(std::string_view name);
std::string userDeleted(std::string_view name);
std::string userRenamed(std::string_view oldName, std::string_view newName);
std::string passwordChanged(std::string_view name);
std::string isAdministrator(std::string_view name);
std::string canLogIn(std::string_view name);
std::string cannotLogIn(std::string_view name);
std::string canChangePassword(std::string_view name);
std::string cannotChangePassword(std::string_view name);
std::string mustChangePassword(std::string_view name);
// A line of `fileName` (e.g. "aprefs.ini") for `name`, who is not a user, removed by the check.
std::string orphanEntryRemoved(std::string_view fileName, std::string_view name);

}  // namespace dw::logmsg
