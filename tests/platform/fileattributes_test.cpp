// On Windows a replaced file keeps what Windows keeps of a file beside its bytes: its attributes
// (a hidden data file stays hidden) and its access list, as on Linux it keeps owner and mode.

#include <gtest/gtest.h>

#include <functional>

#include "platform/filesystem.h"
#include "platform/wholefile.h"
#include "support/tempinstall.h"
#include "support/testsystem.h"
#include "userdb/saferewrite.h"

namespace dw {
namespace {

using test::crlf;
using test::TempInstall;

struct Replacing {
    const char* what;
    std::function<bool(FileSystem&, const Path&)> replace;
};

const Replacing kReplacings[] = {
    {"the whole-file write of a preference",
     [](FileSystem& files, const Path& file) { return writeWholeFile(files, file, "Bye\r\n"); }},
    {"the rewrite of a user file, with its X.old",
     [](FileSystem& files, const Path& file) {
         return safeRewrite(files, file, WhenMissing::Fail,
                            [](const LineSource&, const LineSink& write) { write("Bye"); });
     }},
};

TEST(FileAttributesTest, AReplacedFileStaysHidden) {
    if (!test::kOnWindows) {
        GTEST_SKIP() << "Linux files have no attributes; ownership_test checks owner and mode";
    }
    for (const Replacing& c : kReplacings) {
        SCOPED_TRACE(c.what);
        TempInstall install;
        install.write("data/welcome.ini", crlf({"Hi"}));
        const Path file = install.root() / "data" / "welcome.ini";
        if (!test::markHidden(file)) GTEST_SKIP() << "this file system keeps no attributes";
        RealFileSystem files;
        ASSERT_TRUE(c.replace(files, file));
        EXPECT_EQ(install.read("data/welcome.ini"), "Bye\r\n");
        EXPECT_TRUE(test::isMarkedHidden(file));
    }
}

}  // namespace
}  // namespace dw
