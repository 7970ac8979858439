// The folder of backup and restore, as the command line takes it: the same rule as the dialogs
// (any name but an empty one), and a message that names a folder that is not there.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/cli.h"
#include "cli/clifixture.h"
#include "platform/utf8path.h"

namespace dw {
namespace {

using test::CliFixture;
using test::crlf;

void writeTenFiles(const CliFixture& f) {
    f.install.write(InstallFile::UserNames, crlf({"ann"}));
    f.install.write(InstallFile::Passwords, crlf({"ANN\xB5"
                                                  "0"}));
    for (InstallFile file : {InstallFile::Admins, InstallFile::Disabled, InstallFile::CanChange,
                             InstallFile::MustChange, InstallFile::Repair}) {
        f.install.write(file, "");
    }
    f.install.write(InstallFile::AskForPassword, " 1 \r\n");
    f.install.write(InstallFile::LockerEnabled, "0\r\n");
    f.install.write(InstallFile::Welcome, "Hi\r\n");
    f.install.write(InstallFile::ConfirmDelete, " 1 \r\n");
}

// Runs in a working directory of its own, so that a copy written there would show.
class BackupFolderTest : public ::testing::Test {
  protected:
    BackupFolderTest() : previous_(std::filesystem::current_path()) {
        writeTenFiles(f);
        std::filesystem::create_directory(workingDirectory());
        std::filesystem::current_path(workingDirectory());
    }
    ~BackupFolderTest() override { std::filesystem::current_path(previous_); }
    std::filesystem::path workingDirectory() const { return f.install.root() / "cwd"; }

    CliFixture f;

  private:
    std::filesystem::path previous_;
};

TEST_F(BackupFolderTest, TheFolderIsCheckedAsTheDialogsCheckIt) {
    const std::string missing = (f.install.root() / "nowhere").string();
    // Named in UTF-8 on the command line, as on every system.
    const std::filesystem::path foreignFolder =
        f.install.root() / pathFromUtf8("disk-\xE5\x90\x8D");
    const std::u8string foreignUtf8 = foreignFolder.u8string();
    const std::string foreign(foreignUtf8.begin(), foreignUtf8.end());
    std::filesystem::create_directory(foreignFolder);
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    const Case cases[] = {
        {"backup without a folder", {"backup", ""}, 3, "doorwarden: No folder was given.\n"},
        {"restore without a folder", {"restore", ""}, 3, "doorwarden: No folder was given.\n"},
        {"backup to a folder that is not there",
         {"backup", missing},
         2,
         "doorwarden: The folder " + missing + " does not exist.  The backup was not completed.\n"},
        {"backup to a folder the dialogs could pick, named beyond Windows-1252",
         {"backup", foreign},
         0,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const test::CliRun run = f.run(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.err);
        EXPECT_TRUE(std::filesystem::is_empty(workingDirectory()));
    }
    EXPECT_FALSE(std::filesystem::exists(missing));
    std::ifstream copy(foreignFolder / "pfile.ini", std::ios::binary);
    std::ostringstream copied;
    copied << copy.rdbuf();
    EXPECT_EQ(copied.str(), f.install.read(InstallFile::Passwords));
}

}  // namespace
}  // namespace dw
