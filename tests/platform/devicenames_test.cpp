// Windows keeps device names (NUL, CON, COM1, ...) in every directory: a file of the
// installation spelled so would open the device. Such a name is refused at once, as a pipe or a
// device is on Linux; a name that merely starts like one is an ordinary file.

#include <gtest/gtest.h>

#include "platform/filesystem.h"
#include "support/tempinstall.h"
#include "support/testsystem.h"

namespace dw {
namespace {

using test::TempInstall;

TEST(DeviceNamesTest, ADeviceNameIsNeverOpenedAsAFile) {
    if (!test::kOnWindows) GTEST_SKIP() << "Linux has no device names among a directory's files";
    TempInstall install;
    RealFileSystem files;
    struct Case {
        const char* name;
        bool device;
    };
    const Case cases[] = {
        {"NUL", true},        {"nul.ini", true},  {"CON", true},       {"aux.txt", true},
        {"COM1", true},       {"lpt9.ini", true}, {"prn", true},       {"NUL .ini", true},
        {"nulls.ini", false}, {"COM10", false},   {"com0.ini", false}, {"console.ini", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Path file = install.root() / "data" / c.name;
        auto out = files.openWrite(file, WriteMode::Truncate);
        EXPECT_EQ(out == nullptr, c.device);
        if (out) {
            EXPECT_TRUE(out->write("x\r\n") && out->commit());
            EXPECT_EQ(install.read(std::string("data/") + c.name), "x\r\n");
        }
        EXPECT_EQ(files.openRead(file) == nullptr, c.device);
        EXPECT_EQ(files.isSomethingElse(file), c.device && files.exists(file));
    }
}

}  // namespace
}  // namespace dw
