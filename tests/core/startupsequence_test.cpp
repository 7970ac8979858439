// The start-up's decisions and repairs, without windows.

#include "core/startupsequence.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/tempinstall.h"
#include "support/testsystem.h"

namespace dw {
namespace {

using test::crlf;
using test::TempInstall;

struct SwitchCase {
    std::string_view argumentText;
    StartSwitch expected;
};

// Only the exact text "/S" or "/N", in either case, is a switch. Any added space, any extra
// character or two switches together give None.
TEST(StartSwitch, OnlyTheWholeTextSlashSOrSlashNInAnyCaseIsASwitch) {
    const SwitchCase cases[] = {
        {"/S", StartSwitch::StartSecurity},
        {"/s", StartSwitch::StartSecurity},
        {"/N", StartSwitch::StartSecurityAndEnd},
        {"/n", StartSwitch::StartSecurityAndEnd},
        {"", StartSwitch::None},
        {"/S ", StartSwitch::None},
        {" /S", StartSwitch::None},
        {"/S /N", StartSwitch::None},
        {"/N /S", StartSwitch::None},
        {"-S", StartSwitch::None},
        {"S", StartSwitch::None},
        {"/SN", StartSwitch::None},
        {"/", StartSwitch::None},
    };
    for (const SwitchCase& c : cases) {
        EXPECT_EQ(parseStartSwitch(c.argumentText), c.expected) << '"' << c.argumentText << '"';
    }
}

struct AskCase {
    std::string_view progIni;
    AskForPassword expected;
};

// Lines are read in order. A line worth 2, 7, -3 or 1.5 is skipped, and an empty or non-numeric
// line counts as 0 and decides No. When no line decides, as in "2\r\n1.5\r\n", the result is
// Undecided.
TEST(AskForPassword, FirstLineWhoseValueIsExactlyOneOrZeroDecides) {
    const AskCase cases[] = {
        {" 1 \r\n", AskForPassword::Yes},     // printed-integer form
        {"1\r\n", AskForPassword::Yes},       // bare form
        {"1", AskForPassword::Yes},           // last line without its end
        {"1.0\r\n", AskForPassword::Yes},     // the leading number is 1
        {"2\r\n1\r\n", AskForPassword::Yes},  // other values are passed over
        {"7\r\n-3\r\n 0 \r\n1\r\n", AskForPassword::No},
        {" 0 \r\n", AskForPassword::No},
        {"0\r\n1\r\n", AskForPassword::No},
        {"\r\n1\r\n", AskForPassword::No},     // an empty line is worth 0
        {"yes\r\n1\r\n", AskForPassword::No},  // so is a line without a number
        {"", AskForPassword::Undecided},       // zero bytes: nothing decides
        {"2\r\n1.5\r\n", AskForPassword::Undecided},
    };
    for (const AskCase& c : cases) {
        std::istringstream in{std::string(c.progIni)};
        EXPECT_EQ(readAskForPassword(in), c.expected) << '"' << c.progIni << '"';
    }
}

// startup is built last, from files and the installation directory declared above it.
class StartupFilesTest : public ::testing::Test {
  protected:
    TempInstall install;
    RealFileSystem files;
    StartupFiles startup{files, install.dir()};
};

// An empty dir.ini is enough to pass. The recreated file holds the install directory's text as one
// CRLF line.
TEST_F(StartupFilesTest, DirIniIsOnlyRequiredToOpenAndIsRecreatedHoldingTheDirectory) {
    EXPECT_FALSE(startup.dirIniOpens());
    install.write(InstallFile::DirIni, "");
    EXPECT_TRUE(startup.dirIniOpens());

    install.remove(InstallFile::DirIni);
    ASSERT_TRUE(startup.recreateDirIni().ok());
    EXPECT_EQ(install.read(InstallFile::DirIni), crlf({install.dir().text()}));
}

// A missing prog.ini reads as nullopt. It is recreated as " 1 \r\n", which then reads as Yes.
TEST_F(StartupFilesTest, MissingProgIniIsReportedAndRecreatedAsPrintedOne) {
    EXPECT_EQ(startup.readAskForPassword(), std::nullopt);
    ASSERT_TRUE(startup.recreateProgIni().ok());
    EXPECT_EQ(install.read(InstallFile::AskForPassword), " 1 \r\n");
    EXPECT_EQ(startup.readAskForPassword(), AskForPassword::Yes);
}

TEST_F(StartupFilesTest, ExistingFilesInAnotherCaseAreUsedNotDuplicated) {
    std::filesystem::remove_all(install.root() / "data");
    install.write("DATA/PROG.INI", "0\r\n");
    EXPECT_EQ(startup.readAskForPassword(), AskForPassword::No);
    ASSERT_TRUE(startup.recreateDeleteIni().ok());
    EXPECT_EQ(install.read("DATA/delete.ini"), " 1 \r\n");
    EXPECT_FALSE(test::existsAsSpelled(install.root() / "data"));
}

struct ConfirmCase {
    std::string_view deleteIni;
    std::string_view expected;
};

// The first field comes back as text, not as a validated flag: "2,0" gives "2", "no" gives "no"
// and an empty file gives "". A missing file gives nullopt.
TEST_F(StartupFilesTest, ConfirmOnDeleteIsTheFirstFieldOfDeleteIni) {
    EXPECT_EQ(startup.readConfirmOnDelete(), std::nullopt);
    const ConfirmCase cases[] = {
        {" 1 \r\n", "1"}, {" 0 \r\n", "0"}, {"0\r\n", "0"}, {"1.0\r\n", "1"},
        {"2,0\r\n", "2"}, {"no\r\n", "no"}, {"", ""},
    };
    for (const ConfirmCase& c : cases) {
        install.write(InstallFile::ConfirmDelete, c.deleteIni);
        EXPECT_EQ(startup.readConfirmOnDelete(), std::string(c.expected))
            << '"' << c.deleteIni << '"';
    }
    ASSERT_TRUE(startup.recreateDeleteIni().ok());
    EXPECT_EQ(install.read(InstallFile::ConfirmDelete), " 1 \r\n");
}

// With the data directory gone, each recreation fails, and the status names the file it was
// writing and the Create step.
TEST_F(StartupFilesTest, RecreatingAFileWhoseDirectoryIsGoneFails) {
    std::filesystem::remove_all(install.root() / "data");
    const Status prog = startup.recreateProgIni();
    EXPECT_FALSE(prog.ok());
    EXPECT_EQ(prog.file(), InstallFile::AskForPassword);
    EXPECT_EQ(prog.operation(), FileOperation::Create);
    const Status confirm = startup.recreateDeleteIni();
    EXPECT_FALSE(confirm.ok());
    EXPECT_EQ(confirm.file(), InstallFile::ConfirmDelete);
}

TEST(StartupMessages, NameTheFilesUnderTheInstallationDirectory) {
    const InstallDir dir("/opt/dw", "/opt/dw");
    EXPECT_EQ(missingDirIniText(dir), "You are missing /opt/dw" + test::native("/DIR.INI") +
                                          ".  This file will be replaced, and then the "
                                          "program will exit.");
    EXPECT_EQ(missingProgIniText(dir), "A required file, /opt/dw" + test::native("/DATA/PROG.INI") +
                                           ", is missing.  Click OK to create a new "
                                           "file and exit the program.");
    EXPECT_EQ(missingDeleteIniText(dir), "A required file, /opt/dw" +
                                             test::native("/DATA/DELETE.INI") +
                                             ", is missing.  Click OK to create a new "
                                             "file and try to continue.");
    // This command is built with a backslash, unlike the messages above, which use test::native.
    EXPECT_EQ(securityProgramCommand(dir), "/opt/dw\\secure.exe");
}

}  // namespace
}  // namespace dw
