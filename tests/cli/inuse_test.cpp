// A change refused while the installation is in use says what holds it.
#include <gtest/gtest.h>

#include "cli/clifixture.h"
#include "platform/lockholder.h"

namespace dw {
namespace {

using test::CliFixture;
using test::CliRun;

// In every case the fake lock reports another copy running, and lockHolderName supplies the holder
// the message is built from. The run must refuse with status 4, and the sentence after "is in use"
// depends on whether the holder is the administration program, another doorwarden command, some
// other program, or unknown.
TEST(InUseTest, TheRefusalNamesWhatHoldsTheInstallation) {
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {"doorwarden-admi", ": the administration program has it open.  Close it and try again."},
        {"doorwarden",
         ": another doorwarden command is changing it.  Try again when it has finished."},
        {"vim",
         " by vim.  Close the administration program, or wait for the other command to "
         "finish."},
        {std::nullopt,
         ".  Close the administration program, or wait for the other command to finish."},
    };
    for (const auto& [holder, said] : cases) {
        CliFixture f;
        f.anotherCopyHoldsTheLock = true;
        f.lockHolderName = holder;
        const CliRun result = f.run({"delete", "ann"});
        EXPECT_EQ(result.status, 4);
        EXPECT_EQ(result.err, "doorwarden: The installation " + f.install.dir().text() +
                                  " is in use" + said + "\n");
    }
}

TEST(InUseTest, TheHolderIsFoundInTheTableOfLocks) {
    // Lines in the Linux /proc/locks format, in which the device is given as hexadecimal
    // major:minor followed by the inode, and a "->" line is a request that is waiting for a lock.
    const std::string table =
        "1: POSIX  ADVISORY  WRITE 77 08:01:1234 0 EOF\n"
        "2: FLOCK  ADVISORY  WRITE 4242 fd:1a:99 0 EOF\n"
        "2: -> FLOCK  ADVISORY  WRITE 5151 fd:1a:99 0 EOF\n"
        "3: FLOCK  ADVISORY  WRITE 31 fd:1a:990 0 EOF\n";
    // The waiting request on the same file (5151) is skipped in favour of the holder, and inode 99
    // must not match 990, so the inode is compared as a whole field.
    EXPECT_EQ(lockHolderProcess(table, 0xfd, 0x1a, 99), 4242);
    EXPECT_EQ(lockHolderProcess(table, 0xfd, 0x1a, 990), 31);
    EXPECT_EQ(lockHolderProcess(table, 8, 1, 1234), 77);
    // The same major and inode on a different minor device matches nothing, and an empty table
    // gives no holder.
    EXPECT_EQ(lockHolderProcess(table, 8, 2, 1234), std::nullopt);
    EXPECT_EQ(lockHolderProcess("", 8, 1, 1234), std::nullopt);
}

}  // namespace
}  // namespace dw
