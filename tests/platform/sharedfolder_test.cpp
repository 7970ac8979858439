// The file layer's operations for a directory that others may write too: a link found where a
// file must be is refused, never followed, and a rename never replaces what is at its target.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/filesystem.h"
#include "support/tempinstall.h"
#include "support/testsystem.h"

namespace dw {
namespace {

namespace fs = std::filesystem;
using test::TempInstall;

// Each test gets data/file and a target outside data that the links point at, so any write through
// a link would show as a change to elsewhere/target.
class SharedFolderTest : public ::testing::Test {
  protected:
    SharedFolderTest() {
        install.write("data/file", "file\r\n");
        install.write("elsewhere/target", "target\r\n");
    }
    fs::path at(const char* relative) const { return install.root() / relative; }
    // Makes a symlink at relative that points to the absolute path of elsewhere/target.
    void linkToTarget(const char* relative) const {
        fs::create_symlink(at("elsewhere/target"), at(relative));
    }

    TempInstall install;
    RealFileSystem files;
};

TEST_F(SharedFolderTest, ALinkIsRefusedWhereAFileMustBeAndTheFileItselfIsWorkedOn) {
    if (test::kOnWindows) GTEST_SKIP() << test::kNoLinksOnWindows;
    linkToTarget("data/link");
    EXPECT_TRUE(files.isLink(at("data/link")));
    EXPECT_FALSE(files.isLink(at("data/file")));
    EXPECT_FALSE(files.isLink(at("data/missing")));

    // Neither truncating nor appending goes through the link: both fail, and the target's bytes
    // are checked unchanged below.
    EXPECT_FALSE(files.cutToNoLink(at("data/link"), 0));
    EXPECT_FALSE(files.appendNoLink(at("data/link"), "more\r\n"));
    EXPECT_EQ(install.read("elsewhere/target"), "target\r\n");

    EXPECT_TRUE(files.appendNoLink(at("data/file"), "more\r\n"));
    EXPECT_EQ(install.read("data/file"), "file\r\nmore\r\n");
    // Six bytes are exactly file\r\n, so the cut removes the line appended above.
    EXPECT_TRUE(files.cutToNoLink(at("data/file"), 6));
    EXPECT_EQ(install.read("data/file"), "file\r\n");
    // Nothing is made where nothing was.
    EXPECT_FALSE(files.appendNoLink(at("data/missing"), "new\r\n"));
    EXPECT_FALSE(install.exists("data/missing"));
}

TEST_F(SharedFolderTest, ARenameNeverReplacesAndMovesALinkItself) {
    install.write("data/taken", "taken\r\n");
    // The rename fails because the destination exists, and both files keep their content.
    EXPECT_FALSE(files.renameNoReplace(at("data/file"), at("data/taken")));
    EXPECT_EQ(install.read("data/file"), "file\r\n");
    EXPECT_EQ(install.read("data/taken"), "taken\r\n");
    EXPECT_TRUE(files.renameNoReplace(at("data/file"), at("data/moved")));
    EXPECT_EQ(install.read("data/moved"), "file\r\n");
    EXPECT_FALSE(install.exists("data/file"));

    // The skip comes after the plain rename checks, so those checks still run on Windows.
    if (test::kOnWindows) GTEST_SKIP() << test::kNoLinksOnWindows;
    linkToTarget("data/link");
    fs::create_symlink(at("elsewhere/nowhere"), at("data/dangling"));
    // A dangling link still counts as something at the destination, so the rename fails and the
    // link stays.
    EXPECT_FALSE(files.renameNoReplace(at("data/moved"), at("data/dangling")));
    EXPECT_TRUE(fs::is_symlink(at("data/dangling")));
    // Renaming a link moves the link itself; the target's content is unchanged.
    EXPECT_TRUE(files.renameNoReplace(at("data/link"), at("data/link2")));
    EXPECT_TRUE(fs::is_symlink(at("data/link2")));
    EXPECT_EQ(install.read("elsewhere/target"), "target\r\n");
}

}  // namespace
}  // namespace dw
