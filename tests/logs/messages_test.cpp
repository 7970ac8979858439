/*
 * Checks that each log message builder returns its exact text, with the user's name inserted as
 * given.
 */
#include "logs/messages.h"

#include <gtest/gtest.h>

namespace dw {
namespace {

TEST(LogMessagesTest, TextsAreExact) {
    // The name carries an apostrophe, double quotes, a comma and a trailing space, so any escaping
    // or trimming would show in the expected texts.
    const std::string name = "O'Neil, \"Al\" ";
    const std::pair<std::string, std::string> cases[] = {
        {logmsg::notAnAdministrator(name),
         "   - User failed to open administration.  User:  'O'Neil, \"Al\" '"},
        {logmsg::invalidPassword(name),
         "   - Invalid password while opening Admin.  User:  'O'Neil, \"Al\" '"},
        {logmsg::userAdded(name), "   - User added - 'O'Neil, \"Al\" '"},
        {logmsg::userDeleted(name), "   - User deleted - 'O'Neil, \"Al\" '"},
        {logmsg::userRenamed("Bob", "Rob"), "   - User name changed from 'Bob' to 'Rob'"},
        {logmsg::passwordChanged("Bob"), "   - Password change on user 'Bob'"},
        {logmsg::isAdministrator("Bob"), "   - User is administrator -> 'Bob'"},
        {logmsg::canLogIn("Bob"), "   - User can log in -> 'Bob'"},
        {logmsg::cannotLogIn("Bob"), "   - User can't log in -> 'Bob'"},
        {logmsg::canChangePassword("Bob"), "   - User can change password -> 'Bob'"},
        {logmsg::cannotChangePassword("Bob"), "   - User can't change password -> 'Bob'"},
        {logmsg::mustChangePassword("Bob"), "   - User must change password -> 'Bob'"},
    };
    // Each builder's result is compared with its full expected string, leading spaces and dash
    // included.
    for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

}  // namespace
}  // namespace dw
