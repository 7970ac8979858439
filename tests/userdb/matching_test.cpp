/*
 * These tests pin how user-file lines are matched to names and where those files live.
 * lineMatchesName compares the whole line with the name, ignoring case but trimming nothing, and
 * the case folding also covers bytes above 0x7F. passwordLineBelongsTo needs the name, matched the
 * same way, followed directly by the \xB5 separator. Each UserFile maps to an installation file
 * whose opened path and message path it shares.
 */
#include <gtest/gtest.h>

#include "userdb/userfiles.h"

namespace dw {
namespace {

TEST(LineMatchesNameTest, ComparesWholeLinesCaseAside) {
    struct Case {
        std::string_view line;
        std::string_view name;
        bool matches;
    };
    // Quotes, commas and spaces are compared like any other character, so a name matches only a
    // line that is entirely that name.
    const Case cases[] = {
        {"Bob", "bob", true},
        {"BOB", "bob", true},
        {"bob", "BOB", true},
        {"bobby", "bob", false},
        {"bob", "bobby", false},
        {" bob", "bob", false},  // nothing is trimmed
        {"bob ", "bob", false},
        {" bob", " BOB", true},
        {"Smith, Bob", "SMITH, BOB", true},
        {"Smith, Bob", "Smith", false},
        {"\"Bob\"", "Bob", false},
        {"\"Bob\"", "\"BOB\"", true},
        {"", "", true},
        {"", "bob", false},
        {"J\xE9r\xF4me", "J\xC9R\xD4ME", true},
        {"bob\xB5", "BOB\xB5", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lineMatchesName(c.line, c.name), c.matches)
            << "line '" << c.line << "' name '" << c.name << "'";
    }
}

TEST(PasswordLineBelongsToTest, NeedsTheNameFollowedByTheSeparator) {
    struct Case {
        std::string_view line;
        std::string_view name;
        bool belongs;
    };
    // The literals are split after \xB5 because a hex escape would otherwise swallow the digits
    // that follow it. A line belongs to a name when it starts with that name and then the
    // separator, even with nothing after the separator.
    const Case cases[] = {
        {"BOB\xB5"
         "5880",
         "bob", true},
        {"bob\xB5"
         "5880",
         "Bob", true},
        {"BOB\xB5", "bob", true},
        {"BOBBY\xB5"
         "5880",
         "bob", false},
        {"BOB\xB5"
         "5880",
         "bobby", false},
        {"BOB", "bob", false},
        {"BOB5880", "bob", false},
        {" BOB\xB5"
         "0",
         "bob", false},
        {" BOB\xB5"
         "0",
         " bob", true},
        {"SMITH, BOB\xB5"
         "0",
         "Smith, Bob", true},
        {"\xB5"
         "0",
         "", true},
        {"", "bob", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(passwordLineBelongsTo(c.line, c.name), c.belongs)
            << "line '" << c.line << "' name '" << c.name << "'";
    }
}

TEST(UserFilePathsTest, OpenedLowerCaseAndShownUpperCase) {
    struct Case {
        UserFile file;
        InstallFile listed;
    };
    // Each maps onto its entry of the installation's file list, which pins the spellings.
    const Case cases[] = {
        {UserFile::Names, InstallFile::UserNames},
        {UserFile::Passwords, InstallFile::Passwords},
        {UserFile::Admins, InstallFile::Admins},
        {UserFile::Disabled, InstallFile::Disabled},
        {UserFile::CanChange, InstallFile::CanChange},
        {UserFile::MustChange, InstallFile::MustChange},
        {UserFile::Repair, InstallFile::Repair},
    };
    // installFile gives the file-list entry, and relativePath and messagePath must agree with that
    // entry's openedPath and messagePath.
    for (const Case& c : cases) {
        EXPECT_EQ(installFile(c.file), c.listed);
        EXPECT_EQ(relativePath(c.file), openedPath(c.listed));
        EXPECT_EQ(messagePath(c.file), messagePath(c.listed));
    }
}

}  // namespace
}  // namespace dw
