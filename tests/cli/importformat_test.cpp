// import reads CSV files as spreadsheets save them, from any path a user can name.

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "cli/clifixture.h"
#include "cli/importfile.h"
#include "support/testsystem.h"
#include "userdb/password.h"

namespace dw {
namespace {

using test::CliFixture;
using test::CliRun;
using test::crlf;

struct FormatCase {
    const char* what;
    std::vector<std::string> options;  // after "import -"
    std::string file;
    int status;
    std::string err;
    std::string names;  // usernams.ini afterwards
};

// Each case feeds its file on standard input to "import -" with the given options and checks the
// status, the exact standard error and usernams.ini afterwards.
TEST(ImportFormatTest, ReadsWhatSpreadsheetsWrite) {
    // The UTF-8 byte-order mark that spreadsheets put at the start of a saved file.
    const std::string bom = "\xEF\xBB\xBF";
    // A header is recognised only on the first line and in any letter case, so "name,password" on
    // a later line becomes a user named "name". A single bad line gives status 3 and "No user was
    // added.", and usernams.ini keeps only ann even when an earlier line was valid.
    const FormatCase cases[] = {
        {"a byte-order mark is skipped", {}, bom + "carol,abc\r\n", 0, "", crlf({"ann", "carol"})},
        {"a header is skipped, in any case",
         {},
         bom + "NAME,Password,rights\r\ncarol,abc,a\r\n",
         0,
         "",
         crlf({"ann", "carol"})},
        {"a header of two columns",
         {},
         "name,password\ncarol,abc\n",
         0,
         "",
         crlf({"ann", "carol"})},
        {"a header only on the first line",
         {},
         "carol,abc\nname,password\n",
         0,
         "",
         crlf({"ann", "carol", "name"})},
        {"a byte-order mark later on is part of the name, which Windows-1252 cannot hold",
         {},
         "carol,abc\n" + bom + "dan,x\n",
         3,
         "doorwarden: line 2: The name holds characters that Windows-1252 cannot store.\n"
         "doorwarden: No user was added.\n",
         crlf({"ann"})},
        {"Windows-1252 is read as it stands",
         {"--encoding", "windows-1252"},
         "\xC9mile,caf\xE9\r\n",
         0,
         "",
         crlf({"ann", "\xC9mile"})},
        {"Windows-1252 in either case",
         {"--encoding", "Windows-1252"},
         "\xC9mile,x\r\n",
         0,
         "",
         crlf({"ann", "\xC9mile"})},
        {"Windows-1252 is refused as UTF-8",
         {},
         "\xC9mile,x\r\n",
         3,
         "doorwarden: line 1: The name holds characters that Windows-1252 cannot store.\n"
         "doorwarden: No user was added.\n",
         crlf({"ann"})},
        {"semicolons, commas inside a field",
         {"--separator", ";"},
         "name;password;rights\r\n\"Smith, J\";a,b;am\r\n",
         0,
         "",
         crlf({"ann", "Smith, J"})},
        {"with semicolons a comma line has one field",
         {"--separator", ";"},
         "carol,abc\r\n",
         3,
         "doorwarden: line 1: A line holds a name, a password and optionally the rights, "
         "separated by commas.\n"
         "doorwarden: No user was added.\n",
         crlf({"ann"})},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.what);
        CliFixture f;
        // Every case starts from the same one-user installation, with ann's password encoded, so
        // the import adds to a consistent pair of files.
        f.install.write(InstallFile::UserNames, crlf({"ann"}));
        f.install.write(InstallFile::Passwords, crlf({"ANN" + EncodePassword("pw")}));
        std::vector<std::string> args = {"import", "-"};
        // The case's options follow "import -", which makes the importer read standard input.
        args.insert(args.end(), c.options.begin(), c.options.end());
        const CliRun result = f.run(args, c.file);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(f.install.read(InstallFile::UserNames), c.names);
    }
}

// A separator must be exactly one character and not the quote character, and the encoding must be
// one of the two accepted names; anything else is a usage error.
TEST(ImportFormatTest, TheSeparatorIsOneCharacterAndTheEncodingOneOfTwo) {
    for (const std::vector<std::string>& options :
         std::vector<std::vector<std::string>>{{"--separator", ";;"},
                                               {"--separator", ""},
                                               {"--separator", "\""},
                                               {"--encoding", "latin1"}}) {
        CliFixture f;
        f.install.write(InstallFile::UserNames, crlf({"ann"}));
        std::vector<std::string> args = {"import", "-"};
        args.insert(args.end(), options.begin(), options.end());
        // Status 64 is expected, and usernams.ini must be left untouched, so the options are
        // refused before any line is read.
        EXPECT_EQ(f.run(args, "carol,abc\n").status, 64) << options[1];
        EXPECT_EQ(f.install.read(InstallFile::UserNames), crlf({"ann"}));
    }
}

// A pipe the user names is read like a file (`import <(...)`, `import /dev/stdin`); only a
// directory is refused.
TEST(ImportFormatTest, APipeIsAsGoodAsAFile) {
    CliFixture f;
    f.install.write(InstallFile::UserNames, crlf({"ann"}));
    f.install.write(InstallFile::Passwords, crlf({"ANN" + EncodePassword("pw")}));
    // The skip comes after the fixture is built, so the fixture is torn down normally on Windows
    // as well.
    if (test::kOnWindows) GTEST_SKIP() << "Windows cannot put a pipe among a directory's files";
    const std::string pipe = (f.install.root() / "users.pipe").string();
    ASSERT_TRUE(test::makePipe(pipe));
    // Opening a FIFO for writing blocks until a reader opens it, so the writer runs on its own
    // thread while the import reads, and it is joined only after the run returns.
    std::thread writer([&pipe] {
        std::ofstream out(pipe, std::ios::binary);
        out << "carol,abc\n";
    });
    const CliRun result = f.run({"import", pipe});
    writer.join();
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(f.install.read(InstallFile::UserNames), crlf({"ann", "carol"}));

    // The installation root is a directory, and importing it must fail with status 2 and name the
    // path.
    const CliRun directory = f.run({"import", f.install.root().string()});
    EXPECT_EQ(directory.status, 2);
    EXPECT_EQ(directory.err,
              "doorwarden: the file " + f.install.root().string() + " could not be opened.\n");
}

}  // namespace
}  // namespace dw
