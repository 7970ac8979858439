// The demonstration installation in demo/: its password lines must be what the program itself
// computes for the passwords the README gives, or nobody could log in to the demo.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/tempinstall.h"
#include "userdb/password.h"

namespace dw {
namespace {

// Given by the build: __FILE__ may be relative (ccache rewrites it) and the tests do not run in
// the source tree.
const std::filesystem::path kDemo = DW_DEMO_DIR;

std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(DemoInstallation, PasswordLinesMatchTheDocumentedPasswords) {
    const std::pair<std::string_view, std::string_view> users[] = {
        {"ADMIN", "doorwarden"}, {"ALICE", "wonderland"}, {"BOB", "builder"},
        {"CAROL", "carol"},      {"REPAIRMAN", "fixit"},
    };
    std::string expected;
    for (const auto& [name, password] : users) {
        expected += std::string(name) + EncodePassword(password) + "\r\n";
    }
    EXPECT_EQ(readBytes(kDemo / test::TempInstall::relativeOf(InstallFile::Passwords)), expected);
    EXPECT_EQ(readBytes(kDemo / test::TempInstall::relativeOf(InstallFile::UserNames)),
              "Admin\r\nAlice\r\nBob\r\nCarol\r\nRepairman\r\n");
    EXPECT_EQ(readBytes(kDemo / test::TempInstall::relativeOf(InstallFile::Admins)), "Admin\r\n");
}

TEST(DemoInstallation, EveryFileEndsEachLineWithCrLf) {
    for (const char* directory : {"data", "logs"}) {
        for (const auto& entry : std::filesystem::directory_iterator(kDemo / directory)) {
            const std::string bytes = readBytes(entry.path());
            ASSERT_FALSE(bytes.empty()) << entry.path();
            EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << entry.path();
            for (std::size_t at = bytes.find('\n'); at != std::string::npos;
                 at = bytes.find('\n', at + 1)) {
                ASSERT_GT(at, 0u);
                EXPECT_EQ(bytes[at - 1], '\r') << entry.path() << " at byte " << at;
            }
        }
    }
}

}  // namespace
}  // namespace dw
