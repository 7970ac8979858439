/*
 * Tests the rewrite that UserDatabase's editing calls run through, where the new content goes to
 * X.tmp, the previous content is kept in X.old, and X.ini is replaced as a whole. A parameterised
 * suite uses FaultyFileSystem to fail each file operation of the rewrite in turn, and checks after
 * every failure that X.ini, X.old and the temporaries are in a consistent state. Tests on the real
 * file system cover companion files spelled in another case, symbolic links, stale temporaries,
 * read-only files, unopenable files and a missing data directory. A file system whose reads break
 * part way checks that a partly read file is reported as a failure and never rewritten.
 */
#include "userdb/saferewrite.h"

#include <gtest/gtest.h>

#include <functional>
#include <streambuf>

#include "support/faultyfilesystem.h"
#include "support/tempinstall.h"
#include "support/testsystem.h"
#include "userdb/userfiles.h"

namespace dw {
namespace {

using test::crlf;
using test::FaultyFileSystem;
using test::TempInstall;

// One editing call, the content its file starts with, the content the call should produce, and the
// file that any failure of the call must name.
struct FaultCase {
    const char* what;
    std::string_view file;  // under data/
    std::string before;     // empty optional: the file does not exist
    // When false, nothing is written at X.ini, so the call starts from a missing file and before
    // is not compared as the starting content.
    bool exists;
    std::function<Status(UserDatabase&)> change;
    std::string after;
    InstallFile failedFile;
};

// Lets gtest print a parameter by its name alone, which keeps failure messages readable despite
// the std::function member.
void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.what;
}

std::vector<FaultCase> faultCases() {
    // "Bob", "BOB" and "bobby" make removeName("bob") drop both case variants but keep "bobby".
    // The empty line must survive the rewrite as well.
    const std::string names = crlf({"Ann", "Bob", "", "BOB", "bobby"});
    // removePasswordLine("bob") must drop only the line for BOB and keep the one for BOBBY.
    // replacePasswordLine("Ann", ...) must change the last line in place, leaving the others where
    // they are.
    const std::string passwords =
        crlf({"BOBBY\xB5"
              "100",
              "BOB\xB5"
              "5880",
              "ANN\xB5"
              "0"});
    return {
        {"removeName", "usernams", names, true,
         [](UserDatabase& db) { return db.removeName(UserFile::Names, "bob"); },
         crlf({"Ann", "", "bobby"}), InstallFile::UserNames},
        {"addName", "aprefs", names, true,
         [](UserDatabase& db) { return db.addName(UserFile::Admins, "Carl"); },
         names + crlf({"Carl"}), InstallFile::Admins},
        {"addNameToMissingFile", "cpass", "", false,
         [](UserDatabase& db) { return db.addName(UserFile::CanChange, "Carl"); }, crlf({"Carl"}),
         InstallFile::CanChange},
        {"removePasswordLine", "pfile", passwords, true,
         [](UserDatabase& db) { return db.removePasswordLine("bob"); },
         crlf({"BOBBY\xB5"
               "100",
               "ANN\xB5"
               "0"}),
         InstallFile::Passwords},
        {"prependLine", "usernams", names, true,
         [](UserDatabase& db) { return db.prependLine(UserFile::Names, "Dora"); },
         crlf({"Dora"}) + names, InstallFile::UserNames},
        {"replacePasswordLine", "pfile", passwords, true,
         [](UserDatabase& db) {
             return db.replacePasswordLine("Ann",
                                           "ANNA\xB5"
                                           "20");
         },
         crlf({"BOBBY\xB5"
               "100",
               "BOB\xB5"
               "5880",
               "ANNA\xB5"
               "20"}),
         InstallFile::Passwords},
    };
}

class SafeRewriteFaultTest : public testing::TestWithParam<FaultCase> {};

// Fails each file operation of the rewrite in turn. Whatever fails, X.ini holds the whole old
// or the whole new content, no X.tmp is left behind, and the failure names the file.
TEST_P(SafeRewriteFaultTest, EveryFailureLeavesTheFileWhole) {
    // n is the file operation made to fail. Each pass builds a fresh install and file system, so
    // an earlier pass leaves nothing behind. The loop ends at the first n at which the call
    // succeeds, which is the first n past the rewrite's last operation.
    const FaultCase& c = GetParam();
    const std::string ini = "data/" + std::string(c.file) + ".ini";
    const std::string tmp = "data/" + std::string(c.file) + ".tmp";
    const std::string old = "data/" + std::string(c.file) + ".old";
    const std::string olderGeneration = crlf({"older"});

    bool succeeded = false;
    int failures = 0;
    for (long n = 1; n < 100 && !succeeded; ++n) {
        TempInstall install;
        if (c.exists) install.write(ini, c.before);
        // X.old is given a distinct older generation beforehand. This lets the checks below tell
        // whether a rewrite moved the previous content into it.
        install.write(old, olderGeneration);
        FaultyFileSystem files;
        UserDatabase db(files, install.dir());

        files.failOperation(n);
        const Status status = c.change(db);
        SCOPED_TRACE("failing operation " + std::to_string(n));
        EXPECT_FALSE(install.exists(tmp));
        EXPECT_FALSE(install.exists(old + ".tmp"));
        // Once there, X.old is never missing: it is only ever replaced by a rename.
        EXPECT_TRUE(install.exists(old));
        // With no fault injected, the new content must be in place. X.old must hold the previous
        // content, or, when there was no file before, stay the older generation untouched.
        if (status.ok()) {
            EXPECT_FALSE(files.faultInjected()) << "a fault was swallowed";
            EXPECT_EQ(install.read(ini), c.after);
            EXPECT_EQ(install.read(old), c.exists ? c.before : olderGeneration);
            succeeded = true;
            continue;
        }
        ++failures;
        EXPECT_TRUE(files.faultInjected()) << "failed without an injected fault";
        EXPECT_EQ(status.file(), c.failedFile);
        const std::string now = install.read(ini);
        // For a file that did not exist, still missing is the old state, so it needs no content
        // check.
        if (!c.exists && !install.exists(ini)) continue;  // still missing is the old state
        EXPECT_TRUE(now == c.before || now == c.after) << "damaged: '" << now << "'";
        // Once the new content is in X.ini, X.old must already hold the previous generation, even
        // though the call itself failed.
        if (now == c.after) {
            EXPECT_EQ(install.read(old), c.exists ? c.before : olderGeneration);
        }
    }
    EXPECT_TRUE(succeeded);
    // The extra operations when the file exists give at least 6 failing passes, against 4 when it
    // is missing.
    EXPECT_GE(failures, c.exists ? 6 : 4);  // open, write, commit, (remove, link,) rename, sync
}

// Names each instantiation after its case, so a failure reads as
// .../EveryFailureLeavesTheFileWhole/removeName.
INSTANTIATE_TEST_SUITE_P(Operations, SafeRewriteFaultTest, testing::ValuesIn(faultCases()),
                         [](const testing::TestParamInfo<FaultCase>& param) {
                             return std::string(param.param.what);
                         });

class SafeRewriteTest : public testing::Test {
  protected:
    TempInstall install;
    RealFileSystem files;
    // Declared after install and files because it is built from both, and members are initialised
    // in the order they are declared.
    UserDatabase db{files, install.dir()};
};

// Two rewrites in a row: after the first X.old holds Ann, and after the second it holds Ann and
// Bob. X.old keeps only the single previous generation.
TEST_F(SafeRewriteTest, OldHoldsOneGenerationAndTmpIsGone) {
    install.write(InstallFile::Admins, crlf({"Ann"}));
    ASSERT_TRUE(db.addName(UserFile::Admins, "Bob").ok());
    EXPECT_EQ(install.read("data/aprefs.old"), crlf({"Ann"}));
    EXPECT_FALSE(install.exists("data/aprefs.tmp"));
    ASSERT_TRUE(db.addName(UserFile::Admins, "Carl").ok());
    EXPECT_EQ(install.read(InstallFile::Admins), crlf({"Ann", "Bob", "Carl"}));
    EXPECT_EQ(install.read("data/aprefs.old"), crlf({"Ann", "Bob"}));
    EXPECT_FALSE(install.exists("data/aprefs.tmp"));
}

TEST_F(SafeRewriteTest, CompanionsAreFoundWhateverTheCaseOfTheirNames) {
    // An upper-case installation whose X.old and X.tmp were left in another case.
    install.write("data/USERNAMS.INI", crlf({"Ann", "Bob"}));
    install.write("data/usernams.Old", crlf({"older"}));
    install.write("data/UserNams.tmp", crlf({"stale"}));
    // The existing usernams.Old is reused under its own spelling, and no second X.old in upper
    // case is made. The stale UserNams.tmp is gone afterwards.
    ASSERT_TRUE(db.removeName(UserFile::Names, "bob").ok());
    EXPECT_EQ(install.read("data/USERNAMS.INI"), crlf({"Ann"}));
    EXPECT_EQ(install.read("data/usernams.Old"), crlf({"Ann", "Bob"}));
    EXPECT_FALSE(test::existsAsSpelled(install.root() / "data" / "USERNAMS.OLD"));
    EXPECT_FALSE(install.exists("data/UserNams.tmp"));
    EXPECT_FALSE(install.exists("data/USERNAMS.TMP"));
    // A new companion takes the case of the file's own extension.
    install.write("data/PFILE.INI", crlf({"ANN\xB5"
                                          "0"}));
    // No line names Bob, yet the rewrite still runs: a new X.old appears, spelled in upper case to
    // match ".INI".
    ASSERT_TRUE(db.removePasswordLine("Bob").ok());
    EXPECT_TRUE(install.exists("data/PFILE.OLD"));
}

TEST_F(SafeRewriteTest, ALinkStaysALinkAndItsFileIsRewritten) {
    if (test::kOnWindows) GTEST_SKIP() << test::kNoLinksOnWindows;
    install.write("shared/aprefs.ini", crlf({"Ann"}));
    const auto link = install.root() / "data" / "aprefs.ini";
    std::filesystem::create_symlink("../shared/aprefs.ini", link);
    // Both rewrites go through the link to its target. X.old is made next to the target in
    // shared/, and data/ keeps only the link.
    ASSERT_TRUE(db.addName(UserFile::Admins, "Bob").ok());
    ASSERT_TRUE(db.addName(UserFile::Admins, "Carl").ok());
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(install.read("shared/aprefs.ini"), crlf({"Ann", "Bob", "Carl"}));
    EXPECT_EQ(install.read("shared/aprefs.old"), crlf({"Ann", "Bob"}));
    EXPECT_FALSE(install.exists("data/aprefs.old"));
    EXPECT_EQ(db.readLines(UserFile::Admins), (std::vector<std::string>{"Ann", "Bob", "Carl"}));
}

TEST_F(SafeRewriteTest, AStaleTmpIsReplaced) {
    install.write(InstallFile::Admins, crlf({"Ann"}));
    install.write("data/aprefs.tmp", crlf({"stale", "stale", "stale"}));
    // Removing a name that is not listed still rewrites the file, and the stale X.tmp is replaced
    // and then removed, leaving the content unchanged.
    ASSERT_TRUE(db.removeName(UserFile::Admins, "nobody").ok());
    EXPECT_EQ(install.read(InstallFile::Admins), crlf({"Ann"}));
    EXPECT_FALSE(install.exists("data/aprefs.tmp"));
}

TEST_F(SafeRewriteTest, AReadOnlyFileIsNotReplaced) {
    install.write(InstallFile::Disabled, crlf({"Bob"}));
    const auto path = install.root() / TempInstall::relativeOf(InstallFile::Disabled);
    ASSERT_TRUE(test::makeReadOnly(path));
    // The call fails and names Disabled, with the content unchanged and neither X.tmp nor X.old
    // made.
    const Status status = db.removeName(UserFile::Disabled, "Bob");
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(status.file(), InstallFile::Disabled);
    EXPECT_EQ(install.read(InstallFile::Disabled), crlf({"Bob"}));
    EXPECT_FALSE(install.exists("data/disable.tmp"));
    EXPECT_FALSE(install.exists("data/disable.old"));
}

TEST_F(SafeRewriteTest, AnUnopenableFileEndsTheRewriteWithoutATmp) {
    // A directory where the file should be cannot be read as a file.
    std::filesystem::create_directories(install.root() /
                                        TempInstall::relativeOf(InstallFile::CanChange));
    EXPECT_FALSE(db.removeName(UserFile::CanChange, "Bob").ok());
    EXPECT_FALSE(install.exists("data/cpass.tmp"));
    EXPECT_TRUE(std::filesystem::is_directory(install.root() /
                                              TempInstall::relativeOf(InstallFile::CanChange)));
}

TEST_F(SafeRewriteTest, AMissingDataDirectoryIsAFailure) {
    std::filesystem::remove_all(install.root() / "data");
    // Both removing and adding fail, and neither call creates the data directory again.
    EXPECT_FALSE(db.removeName(UserFile::Admins, "Bob").ok());
    EXPECT_FALSE(db.addName(UserFile::Admins, "Bob").ok());
    EXPECT_FALSE(install.exists("data"));
}

// Hands out the first `limit` bytes of each file, then a read error.
class ReadErrorFileSystem final : public FileSystem {
  public:
    explicit ReadErrorFileSystem(std::size_t limit) : limit_(limit) {}
    std::unique_ptr<std::istream> openRead(const Path& file) override {
        auto real = real_.openRead(file);
        if (!real) return nullptr;
        std::string bytes(std::istreambuf_iterator<char>(*real), {});
        // A file shorter than the limit is handed out whole, but it still ends with the error and
        // not with a clean end.
        bytes.resize(std::min(bytes.size(), limit_));
        return std::make_unique<BrokenStream>(std::move(bytes));
    }
    std::unique_ptr<OutputFile> openWrite(const Path& f, WriteMode m) override {
        return real_.openWrite(f, m);
    }
    bool exists(const Path& f) override { return real_.exists(f); }
    bool remove(const Path& f) override { return real_.remove(f); }
    bool rename(const Path& a, const Path& b) override { return real_.rename(a, b); }
    bool linkOrCopy(const Path& a, const Path& b) override { return real_.linkOrCopy(a, b); }
    bool syncDirectory(const Path& d) override { return real_.syncDirectory(d); }
    bool createDirectories(const Path& d) override { return real_.createDirectories(d); }

  private:
    class BrokenBuffer final : public std::streambuf {
      public:
        BrokenBuffer(std::string bytes, std::istream& owner)
            : bytes_(std::move(bytes)), owner_(owner) {
            // Puts all kept bytes in the get area, so underflow is reached only once every byte
            // has been consumed.
            setg(bytes_.data(), bytes_.data(), bytes_.data() + bytes_.size());
        }

      protected:
        // Sets badbit on the owning stream before signalling the end, so a reader sees bad() and
        // can tell a failed read from a file that simply ended.
        int_type underflow() override {
            owner_.setstate(std::ios::badbit);
            return traits_type::eof();
        }

      private:
        std::string bytes_;
        std::istream& owner_;
    };
    class BrokenStream final : public std::istream {
      public:
        explicit BrokenStream(std::string bytes)
            : std::istream(nullptr), buffer_(std::move(bytes), *this) {
            rdbuf(&buffer_);
        }

      private:
        BrokenBuffer buffer_;
    };

    RealFileSystem real_;
    std::size_t limit_;
};

TEST(SafeRewriteReadErrorTest, AHalfReadFileIsNeverTakenForWhole) {
    TempInstall install;
    const std::string content = crlf({"Ann", "Bob", "Carl"});
    install.write(InstallFile::UserNames, content);
    // With a limit of 6, only "Ann\r\nB" comes through before the error.
    ReadErrorFileSystem files(6);
    UserDatabase db(files, install.dir());
    EXPECT_FALSE(db.removeName(UserFile::Names, "Carl").ok());
    EXPECT_EQ(install.read(InstallFile::UserNames), content);
    EXPECT_FALSE(install.exists("data/usernams.tmp"));
    // The entry count is absent, not a count of the partial lines read before the error.
    EXPECT_EQ(db.countEntries(UserFile::Names), std::nullopt);
}

}  // namespace
}  // namespace dw
