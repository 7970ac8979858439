#include "platform/installdir.h"

#include <gtest/gtest.h>

#include "support/tempinstall.h"
#include "support/testsystem.h"

namespace dw {
namespace {

using test::TempInstall;

TEST(InstallDirTest, ResolvesExistingComponentsWhateverTheirCase) {
    TempInstall install;
    install.write(InstallFile::UserNames, "");
    install.write("data/PFILE.INI", "");
    const InstallDir& dir = install.dir();
    EXPECT_EQ(dir.resolve("\\DATA\\USERNAMS.INI"), install.root() / "data" / "usernams.ini");
    EXPECT_EQ(dir.resolve("\\data\\pfile.ini"), install.root() / "data" / "PFILE.INI");
    EXPECT_EQ(dir.resolve("\\Data\\PFile.Ini"), install.root() / "data" / "PFILE.INI");
}

TEST(InstallDirTest, PrefersTheExactSpellingOverACaseVariant) {
    if (test::kOnWindows) GTEST_SKIP() << "Windows keeps no two names that differ in case alone";
    TempInstall install;
    install.write("data/Prog.ini", "");
    install.write(InstallFile::AskForPassword, "");
    EXPECT_EQ(install.dir().resolve("\\data\\prog.ini"), install.root() / "data" / "prog.ini");
}

TEST(InstallDirTest, GivesMissingComponentsInLowerCase) {
    TempInstall install;
    const InstallDir& dir = install.dir();
    EXPECT_EQ(dir.resolve("\\DATA\\PROG.INI"), install.root() / "data" / "prog.ini");
    EXPECT_EQ(dir.resolve("\\DIR.INI"), install.root() / "dir.ini");
    EXPECT_EQ(dir.resolve("\\NEW\\SUB\\FILE.TXT"), install.root() / "new" / "sub" / "file.txt");
}

TEST(InstallDirTest, ResolveMatchesNonAsciiNamesInTheCodePage) {
    TempInstall install;
    install.write("data/\xE9t\xE9.ini", "");
    EXPECT_EQ(install.dir().resolve("\\DATA\\\xC9T\xC9.INI"),
              install.root() / "data" / "\xE9t\xE9.ini");
}

TEST(InstallDirTest, DisplayKeepsCaseAndUsesTheNativeSeparator) {
    if (test::kOnWindows) {
        const InstallDir dir("C:\\DW", "C:\\DW");
        EXPECT_EQ(dir.display("\\DATA\\PROG.INI"), "C:\\DW\\DATA\\PROG.INI");
        EXPECT_EQ(dir.display("\\dir.ini"), "C:\\DW\\dir.ini");
        EXPECT_EQ(dir.text(), "C:\\DW");
    } else {
        const InstallDir dir("/opt/dw", "/opt/dw");
        EXPECT_EQ(dir.display("\\DATA\\PROG.INI"), "/opt/dw/DATA/PROG.INI");
        EXPECT_EQ(dir.display("\\dir.ini"), "/opt/dw/dir.ini");
        EXPECT_EQ(dir.text(), "/opt/dw");
    }
}

}  // namespace
}  // namespace dw
