/*
 * Builds the administration log's lines that name a user, two users or a file. Each joins a fixed
 * lead-in to the name exactly as given and then a closing single quote. The lead-in always ends in
 * the opening quote, so a name with spaces or quotes of its own goes in unchanged.
 */
#include "logs/messages.h"

namespace dw::logmsg {
namespace {

// Copies `before`, then appends `name` and one closing quote; e.g. "   - User added - '" and Ann
// give "   - User added - 'Ann'". The opening quote must be the last character of `before`.
std::string quoted(std::string_view before, std::string_view name) {
    std::string message(before);
    message += name;
    message += '\'';
    return message;
}

}  // namespace

std::string notAnAdministrator(std::string_view name) {
    return quoted("   - User failed to open administration.  User:  '", name);
}
std::string invalidPassword(std::string_view name) {
    return quoted("   - Invalid password while opening Admin.  User:  '", name);
}
std::string userAdded(std::string_view name) {
    return quoted("   - User added - '", name);
}
std::string userDeleted(std::string_view name) {
    return quoted("   - User deleted - '", name);
}
std::string userRenamed(std::string_view oldName, std::string_view newName) {
    // The inner call closes the old name's quote, and " to '" opens the new one; old Ann and new
    // Bo give "   - User name changed from 'Ann' to 'Bo'".
    return quoted(quoted("   - User name changed from '", oldName) + " to '", newName);
}
std::string passwordChanged(std::string_view name) {
    return quoted("   - Password change on user '", name);
}
std::string isAdministrator(std::string_view name) {
    return quoted("   - User is administrator -> '", name);
}
std::string canLogIn(std::string_view name) {
    return quoted("   - User can log in -> '", name);
}
std::string cannotLogIn(std::string_view name) {
    return quoted("   - User can't log in -> '", name);
}
std::string canChangePassword(std::string_view name) {
    return quoted("   - User can change password -> '", name);
}
std::string cannotChangePassword(std::string_view name) {
    return quoted("   - User can't change password -> '", name);
}
std::string mustChangePassword(std::string_view name) {
    return quoted("   - User must change password -> '", name);
}
std::string orphanEntryRemoved(std::string_view fileName, std::string_view name) {
    // The file name sits unquoted inside the lead-in; only the user's name is quoted.
    return quoted(
        "   - Entry of a user that does not exist removed from " + std::string(fileName) + " -> '",
        name);
}

}  // namespace dw::logmsg
