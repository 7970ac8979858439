// doorwarden add on a terminal: the password is asked for twice with the echo turned off, as
// passwd asks, and the echo is always turned on again.

#include <gtest/gtest.h>

#include <sstream>

#include "cli/cli.h"
#include "cli/clifixture.h"
#include "userdb/password.h"

namespace dw {
namespace {

using test::CliFixture;
using test::crlf;

struct TerminalRun {
    int status;
    std::string err;
    std::vector<bool> echoSettings;  // each change of the terminal's echo, in order
};

TerminalRun addOnATerminal(CliFixture& f, const std::string& typed) {
    std::istringstream in(typed);
    std::ostringstream out;
    std::ostringstream err;
    TerminalRun result{0, "", {}};
    cli::Environment env{
        in, out, err, f.files, f.clock, cli::lockOfInstallation, f.install.root(), true, false};
    env.setInputEcho = [&result](bool echo) { result.echoSettings.push_back(echo); };
    result.status = cli::run({"add", "carol"}, env);
    result.err = err.str();
    return result;
}

TEST(AddPasswordTest, ATerminalIsAskedTwiceWithoutEcho) {
    struct Case {
        const char* what;
        std::string typed;
        int status;
        std::string err;  // after the two prompts
        std::vector<bool> echoSettings;
        bool added;
    };
    const Case cases[] = {
        {"the same twice",
         "abc\nabc\n",
         0,
         "Password: \nConfirm: \n",
         {false, true, false, true},
         true},
        {"an empty password twice",
         "\n\n",
         0,
         "Password: \nConfirm: \n",
         {false, true, false, true},
         true},
        {"two different passwords",
         "abc\nabd\n",
         1,
         "Password: \nConfirm: \ndoorwarden: The passwords in the Password box and in the "
         "Confirm box do not match.  Please re-type them.\n",
         {false, true, false, true},
         false},
        {"input ends at the confirmation",
         "abc\n",
         1,
         "Password: \nConfirm: \ndoorwarden: No password was given.\n",
         {false, true, false, true},
         false},
        {"input ends at once",
         "",
         1,
         "Password: \ndoorwarden: No password was given.\n",
         {false, true},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CliFixture f;
        f.install.write(InstallFile::UserNames, crlf({"ann"}));
        f.install.write(InstallFile::Passwords, crlf({"ANN\xB5"
                                                      "0"}));
        const TerminalRun run = addOnATerminal(f, c.typed);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.echoSettings, c.echoSettings);
        const std::string password = c.typed.substr(0, c.typed.find('\n'));
        EXPECT_EQ(f.install.read(InstallFile::Passwords),
                  c.added ? crlf({"ANN\xB5"
                                  "0",
                                  "CAROL" + EncodePassword(password)})
                          : crlf({"ANN\xB5"
                                  "0"}));
    }
}

}  // namespace
}  // namespace dw
