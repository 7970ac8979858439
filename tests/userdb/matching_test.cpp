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
        std::string_view opened;
        std::string_view shown;
    };
    const Case cases[] = {
        {UserFile::Names, "\\data\\usernams.ini", "\\DATA\\USERNAMS.INI"},
        {UserFile::Passwords, "\\data\\pfile.ini", "\\DATA\\PFILE.INI"},
        {UserFile::Admins, "\\data\\aprefs.ini", "\\DATA\\APREFS.INI"},
        {UserFile::Disabled, "\\data\\disable.ini", "\\DATA\\DISABLE.INI"},
        {UserFile::CanChange, "\\data\\cpass.ini", "\\DATA\\CPASS.INI"},
        {UserFile::MustChange, "\\data\\mcpass.ini", "\\DATA\\MCPASS.INI"},
        {UserFile::Repair, "\\data\\repair.ini", "\\DATA\\REPAIR.INI"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(relativePath(c.file), c.opened);
        EXPECT_EQ(messagePath(c.file), c.shown);
    }
}

}  // namespace
}  // namespace dw
