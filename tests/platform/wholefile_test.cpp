/*
 * Tests writeWholeFile, which replaces a file's whole content by way of a temporary file named by
 * wholeFileTemporary. One test writes and rewrites a file. Another makes each file operation fail
 * in turn through FaultyFileSystem and checks that the target holds either its old or its new
 * content, with no temporary left. The last checks that a read-only file keeps its content.
 */
#include "platform/wholefile.h"

#include <gtest/gtest.h>

#include "support/faultyfilesystem.h"
#include "support/tempinstall.h"
#include "support/testsystem.h"

namespace dw {
namespace {

using test::FaultyFileSystem;
using test::TempInstall;

TEST(WholeFileTest, ReplacesOrCreatesTheFileAndLeavesNoTemporary) {
    TempInstall install;
    RealFileSystem files;
    const Path target = install.root() / TempInstall::relativeOf(InstallFile::AskForPassword);
    ASSERT_TRUE(writeWholeFile(files, target, " 1 \r\n"));
    EXPECT_EQ(install.read(InstallFile::AskForPassword), " 1 \r\n");
    // Empty content still leaves the file in place, holding zero bytes.
    ASSERT_TRUE(writeWholeFile(files, target, ""));
    EXPECT_TRUE(install.exists(InstallFile::AskForPassword));
    EXPECT_EQ(install.read(InstallFile::AskForPassword), "");
    EXPECT_FALSE(std::filesystem::exists(wholeFileTemporary(target)));
}

// Each operation in turn fails: the target keeps its old content whole (or, when only the
// directory flush failed, already has the new) and the temporary never stays behind.
TEST(WholeFileTest, AnyFailingStepLeavesTheOldContent) {
    bool completed = false;
    // n rises until a run finishes with no fault injected, so each operation writeWholeFile
    // performs is failed once; 20 caps the loop if no run ever finishes.
    for (long n = 1; n < 20 && !completed; ++n) {
        SCOPED_TRACE("failing operation " + std::to_string(n));
        TempInstall install;
        install.write(InstallFile::LockerEnabled, "0\r\n");
        FaultyFileSystem files;
        files.failOperation(n);
        const Path target = install.root() / TempInstall::relativeOf(InstallFile::LockerEnabled);
        const bool written = writeWholeFile(files, target, " 1 \r\n");
        // A run with no injected fault means n lay past the last operation, and that run must
        // report success.
        completed = !files.faultInjected();
        EXPECT_EQ(written, completed);
        const std::string now = install.read(InstallFile::LockerEnabled);
        EXPECT_TRUE(now == "0\r\n" || now == " 1 \r\n") << now;
        // New content after a failure is accepted only when the failed operation was the last one
        // counted.
        if (!written && now == " 1 \r\n") {
            EXPECT_EQ(files.operations(), n);  // only the last step comes after the rename
        }
        EXPECT_FALSE(std::filesystem::exists(wholeFileTemporary(target)));
    }
    EXPECT_TRUE(completed);
}

TEST(WholeFileTest, AFileMarkedReadOnlyIsNotReplaced) {
    TempInstall install;
    install.write(InstallFile::Welcome, "Hi\r\n");
    const Path target = install.root() / TempInstall::relativeOf(InstallFile::Welcome);
    // After makeReadOnly, writeWholeFile must return false and the old bytes must stay.
    ASSERT_TRUE(test::makeReadOnly(target));
    RealFileSystem files;
    EXPECT_FALSE(writeWholeFile(files, target, "Bye\r\n"));
    EXPECT_EQ(install.read(InstallFile::Welcome), "Hi\r\n");
}

}  // namespace
}  // namespace dw
