// What scripts read: JSON, quiet checks, entries of users that do not exist, and output that
// could not be written.
#include <gtest/gtest.h>

#include "cli/clifixture.h"
#include "logs/messages.h"
#include "userdb/password.h"

namespace dw {
namespace {

using test::CliFixture;
using test::CliRun;
using test::crlf;
using test::loggedAt1405;

// Ann is an administrator; Bo\xEB "q" (\xEB is e diaeresis in Windows-1252) may not log in
// and must change the password. Ghost, Phantom and NOBODY are no users.
void writeDamaged(const CliFixture& f) {
    // The second name carries a Windows-1252 byte and double quotes, so the output must convert it
    // to UTF-8 and, in JSON, escape the quotes.
    f.install.write(InstallFile::UserNames, crlf({"ann", "Bo\xEB \"q\""}));
    // Password entries are keyed by the upper-cased name; the NOBODY line belongs to no user. Its
    // literal is split because a hex escape takes every hex digit after it, so "\xB5100" would be
    // one escape.
    f.install.write(InstallFile::Passwords,
                    crlf({"ANN" + EncodePassword("pw"), "BO\xCB \"Q\"" + EncodePassword("x"),
                          "NOBODY\xB5"
                          "100"}));
    // Ghost here and Phantom in the disabled list are users that don't exist. The lower-case entry
    // in the disabled list still matches Bo's name, so Bo may not log in.
    f.install.write(InstallFile::Admins, crlf({"ann", "Ghost"}));
    f.install.write(InstallFile::Disabled, crlf({"Phantom", "bo\xEB \"q\""}));
    // With both files empty, no user may change the password and no account is marked for repair.
    f.install.write(InstallFile::CanChange, "");
    f.install.write(InstallFile::MustChange, crlf({"Bo\xEB \"q\""}));
    f.install.write(InstallFile::Repair, "");
    // The administration log starts with one line, so the lines that a fix appends can be compared
    // after it.
    f.install.write(InstallFile::AdminLog, loggedAt1405(logmsg::kAdministrationOpened));
}

// The path as the program prints it in messages, with backslash separators.
std::string dataPath(const CliFixture& f, const char* file) {
    return f.install.dir().display(std::string("\\data\\") + file);
}

// The same inside a JSON string, where a backslash (Windows' separator) is doubled.
std::string jsonDataPath(const CliFixture& f, const char* file) {
    std::string escaped;
    for (char c : dataPath(f, file)) {
        // For example, C:\x\data\aprefs.ini becomes C:\\x\\data\\aprefs.ini.
        if (c == '\\') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

TEST(ScriptOutputTest, ListJsonGivesEveryUserWithTheFiveRights) {
    CliFixture f;
    writeDamaged(f);
    const CliRun result = f.run({"list", "--json"});
    EXPECT_EQ(result.status, 0);
    // The name comes out in UTF-8 (\xC3\xAB) with each quote escaped as \"; may_log_in is false
    // through the disabled entry and must_change_password is true through mcpass.ini.
    EXPECT_EQ(result.out,
              "[\n"
              "{\"name\":\"ann\",\"administrator\":true,\"may_log_in\":true,"
              "\"may_change_password\":false,\"must_change_password\":false,"
              "\"repair_account\":false},\n"
              "{\"name\":\"Bo\xC3\xAB \\\"q\\\"\",\"administrator\":false,\"may_log_in\":false,"
              "\"may_change_password\":false,\"must_change_password\":true,"
              "\"repair_account\":false}\n"
              "]\n");
    f.install.write(InstallFile::UserNames, "");
    // With no users, the output is still a valid empty JSON array.
    EXPECT_EQ(f.run({"list", "--json"}).out, "[]\n");
}

TEST(ScriptOutputTest, CheckStatesEveryEntryWithoutAUserAndFixRemovesThemAsOneChange) {
    CliFixture f;
    writeDamaged(f);
    const auto before = f.snapshot();
    // The findings follow the file order aprefs.ini, disable.ini, pfile.ini; a fix prints the same
    // text and logs the removals in the same order.
    const std::string findings = "Entry Without User: The file " + dataPath(f, "aprefs.ini") +
                                 " has an entry for 'Ghost', who is not a user.\n"
                                 "Entry Without User: The file " +
                                 dataPath(f, "disable.ini") +
                                 " has an entry for 'Phantom', who is not a user.\n"
                                 "Entry Without User: The file " +
                                 dataPath(f, "pfile.ini") +
                                 " has an entry for 'NOBODY', who is not a user.\n"
                                 "Finished Checking Database\n";

    const CliRun stated = f.run({"check"});
    // Status 1 means findings were stated and left unfixed; the unchanged snapshot shows that a
    // plain check writes nothing.
    EXPECT_EQ(stated.status, 1);
    EXPECT_EQ(stated.out, findings);
    EXPECT_EQ(stated.err, "");
    EXPECT_EQ(f.snapshot(), before);

    const CliRun quiet = f.run({"check", "-q"});
    EXPECT_EQ(quiet.status, 1);
    // Quiet prints nothing; only the status tells a script that there are findings.
    EXPECT_EQ(quiet.out, "");
    EXPECT_EQ(f.snapshot(), before);

    const CliRun fixed = f.run({"check", "--fix"});
    // After a fix the status is 0, although the findings are still printed.
    EXPECT_EQ(fixed.status, 0);
    EXPECT_EQ(fixed.out, findings);
    EXPECT_EQ(f.install.read(InstallFile::Admins), crlf({"ann"}));
    EXPECT_EQ(f.install.read(InstallFile::Disabled), crlf({"bo\xEB \"q\""}));
    EXPECT_EQ(f.install.read(InstallFile::Passwords),
              crlf({"ANN" + EncodePassword("pw"), "BO\xCB \"Q\"" + EncodePassword("x")}));
    EXPECT_EQ(f.install.read(InstallFile::AdminLog),
              loggedAt1405(logmsg::kAdministrationOpened) +
                  loggedAt1405(logmsg::orphanEntryRemoved("aprefs.ini", "Ghost")) +
                  loggedAt1405(logmsg::orphanEntryRemoved("disable.ini", "Phantom")) +
                  loggedAt1405(logmsg::orphanEntryRemoved("pfile.ini", "NOBODY")));

    // A second quiet check finds nothing left, so the fix removed every orphan.
    const CliRun clean = f.run({"check", "-q"});
    EXPECT_EQ(clean.status, 0);
    EXPECT_EQ(clean.out, "");
}

TEST(ScriptOutputTest, CheckJsonGivesEveryFinding) {
    CliFixture f;
    writeDamaged(f);
    // Bo now has no password entry, so a no-password-entry finding comes before the one orphan
    // Ghost.
    f.install.write(InstallFile::Admins, crlf({"Ghost"}));
    f.install.write(InstallFile::Disabled, "");
    f.install.write(InstallFile::Passwords, crlf({"ANN" + EncodePassword("pw")}));
    const std::string expected =
        "{\"findings\":["
        "{\"kind\":\"no-password-entry\",\"title\":\"No Password Entry\",\"message\":\"The user "
        "'Bo\xC3\xAB \\\"q\\\"' does not have an entry in your password "
        "file.\",\"name\":\"Bo\xC3\xAB "
        "\\\"q\\\"\",\"fixed\":FIXED},"
        "{\"kind\":\"entry-without-user\",\"title\":\"Entry Without User\",\"message\":\"The "
        "file " +
        jsonDataPath(f, "aprefs.ini") +
        " has an entry for 'Ghost', who is not a user.\",\"name\":\"Ghost\",\"file\":\"" +
        jsonDataPath(f, "aprefs.ini") +
        "\",\"fixed\":FIXED}"
        "],\"outcome\":\"finished\"}\n";
    // Two FIXED placeholders appear, so the loop replaces each one; 5 is the length of "FIXED".
    auto withFixed = [&expected](const char* fixed) {
        std::string text = expected;
        for (std::size_t at; (at = text.find("FIXED")) != std::string::npos;) {
            text.replace(at, 5, fixed);
        }
        return text;
    };
    const CliRun reported = f.run({"check", "--json"});
    EXPECT_EQ(reported.status, 1);
    EXPECT_EQ(reported.out, withFixed("false"));
    const CliRun fixed = f.run({"check", "--json", "--fix"});
    EXPECT_EQ(fixed.status, 0);
    EXPECT_EQ(fixed.out, withFixed("true"));
    // Fixing a user who has no password entry removes that user from the user names, which leaves
    // only ann.
    EXPECT_EQ(f.install.read(InstallFile::UserNames), crlf({"ann"}));
}

// Output a script never received is not a success: `list > /dev/full`.
TEST(ScriptOutputTest, OutputThatCannotBeWrittenIsAFailure) {
    const std::vector<std::string> commands[] = {
        {"list"}, {"list", "--json"}, {"check"}, {"log", "show", "admin"}, {"prefs"}};
    for (const std::vector<std::string>& args : commands) {
        CliFixture f;
        writeDamaged(f);
        // Every command is run with a failing standard output; each must exit with status 2 and
        // say so on standard error.
        f.outputFails = true;
        const CliRun result = f.run(args);
        EXPECT_EQ(result.status, 2) << args.front();
        EXPECT_EQ(result.err, "doorwarden: standard output could not be written.\n")
            << args.front();
    }
}

TEST(ScriptOutputTest, QuietAndJsonExcludeAsking) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"check", "-q", "--interactive"},
                                               {"check", "--json", "--interactive"},
                                               {"check", "--json", "-q"},
                                               {"list", "--json", "--rights"}}) {
        CliFixture f;
        writeDamaged(f);
        // These combinations of options are rejected with status 64 before anything runs; args[1]
        // names the first option in the trace.
        EXPECT_EQ(f.run(args).status, 64) << args[1];
    }
}

}  // namespace
}  // namespace dw
