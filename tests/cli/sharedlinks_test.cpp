// An installation shared as the Debian package shares it: a member of the group may write
// anything in data and logs, links included, and root runs the same doorwarden. Root's run
// must then neither write, make nor read anything where a member's link leads: it refuses the
// link, names it, and changes nothing. A link of root's own (the directory's owner), or a
// member's link when that member runs the program, is followed as always. The real program,
// run as real accounts; as root only.

#include <gtest/gtest.h>

#ifdef _WIN32
TEST(SharedInstallationLinks, ArePosix) {
    GTEST_SKIP() << "accounts, groups and links of other users are POSIX's";
}
#else
#include <filesystem>
#include <functional>
#include <map>

#include "platform/filesystem.h"
#include "support/sharedinstall.h"

namespace dw {
namespace {

namespace fs = std::filesystem;
using test::Layout;
using test::OutsideDirectory;
using test::Person;
using test::ProgramRun;
using test::SharedInstall;

// A command of root's that goes through a link planted at one of the installation's files.
struct LinkCase {
    const char* what;
    const char* link;  // where the link stands, e.g. "data/aprefs.ini"
    std::vector<std::string> command;
    std::string input;
    std::string leadsTo;  // the content of the file outside that the link leads to
    // Whether the message gives the reason beside the name: where the failure is worded from
    // the data side's status of the change (delete, list and log clear word their own).
    bool givesReason;
    // Whether a run that followed the link did its work there.
    std::function<bool(const std::string& fileAfter, const ProgramRun& run)> didItsWork;
};

const LinkCase kCases[] = {
    {"add eve --admin, through aprefs.ini",
     "data/aprefs.ini",
     {"add", "eve", "--admin"},
     "secret\n",
     "root:x:0:0:root:/root:/bin/bash\n",
     true,
     [](const std::string& after, const ProgramRun&) {
         return after.find("eve\r\n") != std::string::npos;
     }},
    {"prefs --set welcome, through welcome.ini",
     "data/welcome.ini",
     {"prefs", "--set", "welcome=Anything at all"},
     "",
     "Hi\r\n",
     true,
     [](const std::string& after, const ProgramRun&) { return after == "Anything at all\r\n"; }},
    {"log clear admin, through admin.txt",
     "logs/admin.txt",
     {"log", "clear", "admin"},
     "",
     "kept\n",
     false,
     [](const std::string& after, const ProgramRun&) {
         return after.find("Log cleared") != std::string::npos;
     }},
    {"delete bob, through usernams.ini",
     "data/usernams.ini",
     {"delete", "bob"},
     "",
     "ann\r\nbob\r\nzed\r\n",
     false,
     [](const std::string& after, const ProgramRun&) { return after == "ann\r\nzed\r\n"; }},
    {"list, through usernams.ini",
     "data/usernams.ini",
     {"list"},
     "",
     "ann\r\nbob\r\nzed\r\n",
     false,
     [](const std::string&, const ProgramRun& run) {
         return run.out.find("zed") != std::string::npos;
     }},
};

class SharedInstallationLinks : public testing::Test {
  protected:
    void SetUp() override {
        std::string whyNot;
        accounts_ = test::Accounts::get(whyNot);
        if (accounts_ == nullptr) GTEST_SKIP() << whyNot;
    }
    const test::Accounts& accounts() const { return *accounts_; }

  private:
    const test::Accounts* accounts_ = nullptr;
};

// Who owns the link and who runs the command.
struct Ownership {
    const char* what;
    Person linkOwner;
    Person runner;
    bool dangling;  // the link leads to a file outside that does not exist
    bool followed;
};

const Ownership kOwnerships[] = {
    {"a member's link, run by root", Person::Member, Person::Root, false, false},
    {"a member's dangling link, run by root", Person::Member, Person::Root, true, false},
    // Root owns the data directory as well.
    {"root's own link, run by root", Person::Root, Person::Root, false, true},
    // The member could have written the file anyway.
    {"a member's link, run by that member", Person::Member, Person::Member, false, true},
};

// A link refused: root's run names it, and nothing changed inside the installation or outside.
void expectRefused(const LinkCase& c, const SharedInstall& install, const ProgramRun& run,
                   const std::map<std::string, std::string>& before, const fs::path& target,
                   bool dangling) {
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find(install.path(c.link).string()), std::string::npos) << run.err;
    if (c.givesReason) {
        EXPECT_NE(run.err.find(kForeignLinkReason), std::string::npos) << run.err;
    }
    EXPECT_EQ(install.contents(), before);
    if (dangling) {
        EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
    } else {
        EXPECT_EQ(test::bytesOf(target), c.leadsTo);
    }
    EXPECT_EQ(run.out.find("zed"), std::string::npos);  // nothing of the file was shown
}

TEST_F(SharedInstallationLinks, ALinkIsFollowedOnlyWhenItIsTheRunnersOrTheDirectoryOwners) {
    for (const LinkCase& c : kCases) {
        for (const Ownership& o : kOwnerships) {
            SCOPED_TRACE(std::string(c.what) + ": " + o.what);
            SharedInstall install(accounts(), Layout::Package);
            // A file the runner could write, where the link is followed.
            const OutsideDirectory outside(accounts().of(o.followed ? o.runner : Person::Root));
            const fs::path target =
                o.dangling ? outside.path() / "made.txt" : outside.write("file.txt", c.leadsTo);
            fs::remove(install.path(c.link));
            test::plantLink(target, install.path(c.link), accounts().of(o.linkOwner));
            const auto before = install.contents();

            const ProgramRun run = install.run(o.runner, c.command, c.input);

            if (o.followed) {
                EXPECT_EQ(run.status, 0) << run.err;
                EXPECT_TRUE(c.didItsWork(test::bytesOf(target), run)) << test::bytesOf(target);
            } else {
                expectRefused(c, install, run, before, target, o.dangling);
            }
            EXPECT_TRUE(fs::is_symlink(install.path(c.link)));
        }
    }
}

}  // namespace
}  // namespace dw
#endif
