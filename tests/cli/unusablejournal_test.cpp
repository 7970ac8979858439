// A journal that cannot be used stops no command: doorwarden sets it aside, says where, and
// goes on as if there were none.

#include <gtest/gtest.h>

#include <filesystem>

#include "cli/clifixture.h"
#include "support/testsystem.h"
#include "userdb/hostilejournals.h"

namespace dw {
namespace {

using test::CliFixture;
using test::CliRun;
using test::crlf;

std::string asideIn(const CliFixture& f) {
    for (const auto& entry : std::filesystem::directory_iterator(f.install.root() / "data")) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("change.jnl.")) return name;
    }
    return {};
}

TEST(UnusableJournalCliTest, ListSetsItAsideAndListsTheUsers) {
    for (const test::HostileJournal& journal : test::hostileJournals()) {
        SCOPED_TRACE(journal.name);
        if (journal.needsLinks && test::kOnWindows) continue;
        CliFixture f;
        const test::HostileScene scene(f.install);
        f.install.write(InstallFile::ChangeJournal, journal.bytes(scene));
        if (journal.prepare) journal.prepare(scene);

        const CliRun result = f.run({"list"});

        EXPECT_EQ(result.status, 0);
        // The users, or where a member made usernams.ini a link, what it leads to.
        std::string users = f.install.read(InstallFile::UserNames);
        for (std::size_t at; (at = users.find("\r\n")) != std::string::npos;) users.erase(at, 1);
        EXPECT_EQ(result.out, users);
        if (!journal.needsLinks) {
            EXPECT_EQ(users, "ann\nbob\n");
        }
        const std::string aside = asideIn(f);
        ASSERT_FALSE(aside.empty());
        const std::string data = f.install.dir().text() + test::native("/data/");
        EXPECT_TRUE(result.err.starts_with("doorwarden: The journal of a stopped change, " + data +
                                           "change.jnl, "))
            << result.err;
        EXPECT_TRUE(result.err.ends_with(", so nothing was done by it.  It has been set aside as " +
                                         data + aside + ".\n"))
            << result.err;
        EXPECT_EQ(scene.outside.read("sentinel.txt"), test::HostileScene::kSentinel);
        // Set aside once: the next command has nothing to say.
        EXPECT_EQ(f.run({"list"}).err, "");
    }
}

TEST(UnusableJournalCliTest, AChangeGoesOnOnceTheJournalIsSetAside) {
    CliFixture f;
    const test::HostileScene scene(f.install);
    f.install.write(InstallFile::ChangeJournal, std::string(64, '\0'));
    const CliRun result = f.run({"delete", "bob"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(f.install.read(InstallFile::UserNames), crlf({"ann"}));
    EXPECT_FALSE(f.install.exists(InstallFile::ChangeJournal));
}

}  // namespace
}  // namespace dw
