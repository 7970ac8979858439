/*
 * Tests the functions and the Preferences class that read and write the installation's preference
 * files. A flag is printed as a blank or sign, the digit, a blank and CRLF. Each PrefFile has one
 * InstallFile, and both give the same relative path. The readers return nullopt for an empty or
 * missing file. The writers replace a file's whole content with one line, fail when the data
 * directory is gone, and find a file whatever case its name has on disk.
 */
#include "prefs/preffiles.h"

#include <gtest/gtest.h>

#include "support/tempinstall.h"

namespace dw {
namespace {

using test::TempInstall;

TEST(PrintedIntegerTest, BlankDigitBlankCrLf) {
    // The sign of -1 takes the place of the leading blank, so every flag line is five bytes.
    EXPECT_EQ(printedInteger(1), " 1 \r\n");
    EXPECT_EQ(printedInteger(0), " 0 \r\n");
    EXPECT_EQ(printedInteger(-1), "-1 \r\n");
}

TEST(PrefPathsTest, UnderData) {
    // Each maps onto its entry of the installation's file list, which pins the spellings.
    const std::pair<PrefFile, InstallFile> files[] = {
        {PrefFile::AskForPassword, InstallFile::AskForPassword},
        {PrefFile::LockerEnabled, InstallFile::LockerEnabled},
        {PrefFile::Welcome, InstallFile::Welcome},
        {PrefFile::ConfirmDelete, InstallFile::ConfirmDelete},
    };
    // For each pair, the path Preferences uses must be the one the installation's file list opens.
    for (const auto& [pref, listed] : files) {
        EXPECT_EQ(installFile(pref), listed);
        EXPECT_EQ(relativePath(pref), openedPath(listed));
    }
}

class PreferencesTest : public testing::Test {
  protected:
    TempInstall install;
    RealFileSystem files;
    // The members are built in declaration order, so the directory and the file system exist
    // before Preferences is built from them.
    Preferences prefs{files, install.dir()};
};

TEST_F(PreferencesTest, FirstFieldReadsBothFlagForms) {
    struct Case {
        std::string bytes;
        std::optional<std::string> field;
    };
    // As the table sets out, a leading blank line gives an empty field rather than nullopt, and a
    // file without CRLF still gives its text. "1.0" and "1,0" both give "1", while "1.5", "2" and
    // "yes" come back as written. Only an empty file gives nullopt.
    const std::vector<Case> cases = {
        {" 1 \r\n", "1"}, {"1\r\n", "1"},     {" 0 \r\n", "0"},   {"0\r\n", "0"},
        {"1.0\r\n", "1"}, {"1.5\r\n", "1.5"}, {"2\r\n", "2"},     {"yes\r\n", "yes"},
        {"1,0\r\n", "1"}, {"\r\n1\r\n", ""},  {"", std::nullopt}, {"1", "1"},
    };
    for (const Case& c : cases) {
        // Every case rewrites the same file through the same Preferences, so each read must show
        // the content just written.
        install.write(InstallFile::ConfirmDelete, c.bytes);
        EXPECT_EQ(prefs.readFirstField(PrefFile::ConfirmDelete), c.field) << c.bytes;
    }
    // A missing file must read as nullopt, the same as an empty one.
    install.remove(InstallFile::ConfirmDelete);
    EXPECT_EQ(prefs.readFirstField(PrefFile::ConfirmDelete), std::nullopt);
}

TEST_F(PreferencesTest, FirstLineIsTakenWhole) {
    // Blanks, quotes and the comma stay as they are. Only the CRLF and the lines after it are
    // dropped.
    install.write(InstallFile::Welcome, " Hello, \"world\" \r\nsecond\r\n");
    EXPECT_EQ(prefs.readFirstLine(PrefFile::Welcome), " Hello, \"world\" ");
    // An empty file has no first line, so it gives nullopt, not an empty string.
    install.write(InstallFile::Welcome, "");
    EXPECT_EQ(prefs.readFirstLine(PrefFile::Welcome), std::nullopt);
    install.remove(InstallFile::Welcome);
    EXPECT_EQ(prefs.readFirstLine(PrefFile::Welcome), std::nullopt);
}

TEST_F(PreferencesTest, WritersTruncateAndWriteOneLine) {
    // The old content is longer and has two lines, so the exact result below shows that the writer
    // truncates.
    install.write(InstallFile::LockerEnabled, "0\r\nleft over\r\n");
    ASSERT_TRUE(prefs.writeFlag(PrefFile::LockerEnabled, 1));
    EXPECT_EQ(install.read(InstallFile::LockerEnabled), " 1 \r\n");
    ASSERT_TRUE(prefs.writeFlag(PrefFile::AskForPassword, 0));  // created when missing
    EXPECT_EQ(install.read(InstallFile::AskForPassword), " 0 \r\n");
    ASSERT_TRUE(prefs.writeLine(PrefFile::LockerEnabled, "0"));
    EXPECT_EQ(install.read(InstallFile::LockerEnabled), "0\r\n");
    ASSERT_TRUE(prefs.writeLine(PrefFile::Welcome, "Hello, world"));
    EXPECT_EQ(install.read(InstallFile::Welcome), "Hello, world\r\n");
    // An empty line is still ended, so the file holds just CRLF.
    ASSERT_TRUE(prefs.writeLine(PrefFile::Welcome, ""));
    EXPECT_EQ(install.read(InstallFile::Welcome), "\r\n");
}

TEST_F(PreferencesTest, WritingIntoAMissingDirectoryFails) {
    // With the data directory gone, both writers must report failure; they create files but not
    // directories.
    std::filesystem::remove_all(install.root() / "data");
    EXPECT_FALSE(prefs.writeFlag(PrefFile::ConfirmDelete, 1));
    EXPECT_FALSE(prefs.writeLine(PrefFile::Welcome, "hi"));
}

TEST_F(PreferencesTest, FilesAreFoundWhateverTheirCase) {
    // Only the upper-case spelling exists, so the write must go to that file and not make a
    // second, lower-case one.
    install.write("data/DELETE.INI", " 0 \r\n");
    EXPECT_EQ(prefs.readFirstField(PrefFile::ConfirmDelete), "0");
    ASSERT_TRUE(prefs.writeFlag(PrefFile::ConfirmDelete, 1));
    EXPECT_EQ(install.read("data/DELETE.INI"), " 1 \r\n");
}

}  // namespace
}  // namespace dw
