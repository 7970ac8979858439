// A disk that fills up at any moment of any change of several files: afterwards every file is
// byte for byte as it was, X.old generations included, and no temporary, kept copy or journal is
// left; or, when only the log line found the disk full, the change stands and says so.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "core/prefsettings.h"
#include "logs/messages.h"
#include "support/forwardingfilesystem.h"
#include "userdb/addusers.h"
#include "userdb/changefixture.h"
#include "userdb/userchanges.h"

namespace dw {
namespace {

using test::crlf;
using test::everyFile;
using Fixture = test::ChangeFixture;
using test::writeStart;

// ---- the changes, on a disk that fills up ----

struct ChangeCase {
    const char* name;
    std::function<Status(Fixture&)> run;
    // The preferences' Save says nothing of a log line it could not write.
    bool saysWhenUnlogged = true;
};

// Every change of one user, then the changes of several users' files at once.
std::vector<ChangeCase> everyChange() {
    std::vector<ChangeCase> changes;
    for (const test::UserChangeCase& change : test::userChanges()) {
        changes.push_back({change.name, change.run});
    }
    changes.push_back(
        {"import", [](Fixture& f) {
             return AddUsers(f.db, f.logs,
                             {{"Carol", "a", test::kEveryFlagChanges}, {"dan", "", Rights{}}})
                 .status;
         }});
    changes.push_back(
        {"preferences Save",
         [](Fixture& f) {
             Preferences prefs(f.files, f.install.dir());
             std::string confirmOnDelete;
             return SavePreferences(prefs, f.logs, {"Hello", true, false, true}, confirmOnDelete);
         },
         false});
    changes.push_back({"restore", [](Fixture& f) {
                           return RestoreFiles(f.files, f.install.dir(),
                                               {f.install.root() / "disk", "disk"})
                               .status;
                       }});
    return changes;
}

// Every file of data\ and logs\ with its bytes, the X.old generations included; the change
// lock's file stays, as a lock file does.
TEST(ChangeJournalTest, ADiskThatFillsUpAtAnyStepLeavesEveryFileByteForByte) {
    const test::ScratchOnMemoryDisk fast;
    for (const ChangeCase& change : everyChange()) {
        SCOPED_TRACE(change.name);
        std::map<std::string, std::string> after;
        {
            Fixture f;
            writeStart(f);
            ASSERT_TRUE(change.run(f).ok());
            after = everyFile(f);
        }
        bool completed = false;
        int failures = 0;
        for (long k = 1; k < 400 && !completed; ++k) {
            SCOPED_TRACE("full from operation " + std::to_string(k));
            Fixture f;
            writeStart(f);
            const auto before = everyFile(f);
            f.files.fillDiskAt(k);
            const Status status = change.run(f);
            completed = !f.files.faultInjected();
            if (status.ok()) {
                // Only the log line found the disk full: the change stands and says so.
                auto files = everyFile(f);
                const bool logged = files.at("logs/admin.txt") == after.at("logs/admin.txt");
                EXPECT_EQ(logged, completed);
                if (change.saysWhenUnlogged) {
                    EXPECT_EQ(status.logWritten(), logged);
                }
                files["logs/admin.txt"] = after.at("logs/admin.txt");
                EXPECT_EQ(files, after);
                continue;
            }
            ++failures;
            EXPECT_FALSE(status.leftPartlyChanged());
            EXPECT_EQ(everyFile(f), before);  // no temporary, kept copy or journal either
        }
        EXPECT_TRUE(completed);
        EXPECT_GE(failures, 3);
    }
}

}  // namespace
}  // namespace dw
