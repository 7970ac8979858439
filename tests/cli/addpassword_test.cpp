// doorwarden add on a terminal: the password is asked for twice without echo, as passwd asks,
// and only after the name has passed its rules.

#include <gtest/gtest.h>

#include "cli/clifixture.h"
#include "userdb/password.h"

namespace dw {
namespace {

using test::CliFixture;
using test::crlf;

const std::string kAnnLine =
    "ANN\xB5"
    "0";

TEST(AddPasswordTest, ATerminalIsAskedTwiceWithoutEcho) {
    struct Case {
        const char* what;
        std::string name;
        std::vector<std::string> typed;
        int status;
        std::string err;
        std::size_t promptsAsked;
    };
    const Case cases[] = {
        {"the same twice", "carol", {"abc", "abc"}, 0, "", 2},
        {"an empty password twice", "carol", {"", ""}, 0, "", 2},
        {"two different passwords",
         "carol",
         {"abc", "abd"},
         3,
         "doorwarden: The two passwords typed differ.\n",
         2},
        {"input ends at the confirmation",
         "carol",
         {"abc"},
         3,
         "doorwarden: No password was typed.\n",
         2},
        {"input ends at once", "carol", {}, 3, "doorwarden: No password was typed.\n", 1},
        {"a name the files cannot take is refused before any question",
         "Mu\xC2\xB5x",
         {"abc", "abc"},
         3,
         "",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CliFixture f;
        f.install.write(InstallFile::UserNames, crlf({"ann"}));
        f.install.write(InstallFile::Passwords, crlf({kAnnLine}));
        f.inIsTerminal = true;
        f.typedAtPrompts = c.typed;
        // What comes on standard input is not the password when a terminal asks for it.
        const auto result = f.run({"add", c.name}, "from-stdin\n");
        EXPECT_EQ(result.status, c.status);
        if (c.err.empty() && c.status != 0) {
            EXPECT_NE(result.err, "");  // the name's own refusal
        } else {
            EXPECT_EQ(result.err, c.err);
        }
        ASSERT_EQ(f.promptsAsked.size(), c.promptsAsked);
        const bool added = c.status == 0;
        EXPECT_EQ(
            f.install.read(InstallFile::Passwords),
            added ? crlf({kAnnLine, "CAROL" + EncodePassword(c.typed.front())}) : crlf({kAnnLine}));
    }
}

}  // namespace
}  // namespace dw
