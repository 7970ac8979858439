// Showing the preferences is a read: no lock, no repair. Setting them repairs as the dialog does.
#include <gtest/gtest.h>

#include "cli/clifixture.h"

namespace dw {
namespace {

using test::CliFixture;
using test::CliRun;
using test::crlf;

TEST(PrefsShowTest, ShowingRepairsNothingAndWorksWhileTheProgramIsOpen) {
    // The empty string writes an empty boot.ini and nullptr removes the file; both are read as the
    // locker being off.
    for (const char* boot : std::initializer_list<const char*>{"", nullptr}) {  // empty, missing
        SCOPED_TRACE(boot ? "empty boot.ini" : "missing boot.ini");
        CliFixture f;
        f.install.write(InstallFile::Welcome, crlf({"Hi"}));
        if (boot) {
            f.install.write(InstallFile::LockerEnabled, boot);
        } else {
            f.install.remove(InstallFile::LockerEnabled);
        }
        // While another copy holds the lock, a show that needed the lock would fail, so status 0
        // with no lock taken shows it only reads.
        f.anotherCopyHoldsTheLock = true;
        const auto before = f.snapshot();
        const CliRun shown = f.run({"prefs"});
        EXPECT_EQ(shown.status, 0);
        EXPECT_EQ(shown.out, "welcome=Hi\nlocker=off\nask-password=off\nconfirm-delete=off\n");
        EXPECT_EQ(shown.err, "");
        EXPECT_EQ(f.snapshot(), before);
        // A missing boot.ini stays missing and an empty one stays in place: showing neither
        // repairs nor creates it.
        EXPECT_EQ(f.install.exists(InstallFile::LockerEnabled), boot != nullptr);
        EXPECT_EQ(f.locksTaken, 0);

        f.anotherCopyHoldsTheLock = false;
        ASSERT_EQ(f.run({"prefs", "--set", "confirm-delete=on"}).status, 0);
        // A set asked only for confirm-delete, yet it takes the one lock and rewrites boot.ini in
        // its repaired form.
        EXPECT_EQ(f.install.read(InstallFile::LockerEnabled), " 0 \r\n");
        EXPECT_EQ(f.locksTaken, 1);
    }
}

}  // namespace
}  // namespace dw
