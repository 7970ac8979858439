/*
 * Checks UserDatabase line by line on a scratch installation over the real file system: reading
 * and counting lines, finding names and password lines, and each edit it offers. The cases show
 * that name matching compares whole lines ignoring case but not blanks, that rewrites end every
 * line with CRLF and leave an .old copy, and that edits of a missing flag file succeed without
 * creating it while the names and passwords files must exist. One test alone uses
 * FaultyFileSystem, failing each operation of an append in turn and checking that a failed append
 * leaves the file byte for byte as it was.
 */
#include "userdb/userfiles.h"

#include <gtest/gtest.h>

#include "support/faultyfilesystem.h"
#include "support/tempinstall.h"
#include "support/testsystem.h"

namespace dw {
namespace {

using test::crlf;
using test::TempInstall;

// Each test gets a fresh installation; db is declared after install and files because members are
// built in declaration order and it needs both.
class UserDatabaseTest : public testing::Test {
  protected:
    TempInstall install;
    RealFileSystem files;
    UserDatabase db{files, install.dir()};
};

constexpr InstallFile kNames = InstallFile::UserNames;
constexpr InstallFile kPasswords = InstallFile::Passwords;
constexpr InstallFile kAdmins = InstallFile::Admins;

TEST_F(UserDatabaseTest, ReadsAndCountsLinesWhole) {
    install.write(kNames, crlf({"Bob", "", " Ann, \"Jr\" ", "bobby"}) + "last");
    EXPECT_EQ(db.readLines(UserFile::Names),
              (std::vector<std::string>{"Bob", "", " Ann, \"Jr\" ", "bobby", "last"}));
    // The count is 4 while readLines gives 5 lines: the final "last" has no line end and is not
    // counted.
    EXPECT_EQ(db.countEntries(UserFile::Names), 4);
    // A missing file reads as nullopt, unlike an empty one below, which gives 0 and an empty
    // vector.
    EXPECT_EQ(db.readLines(UserFile::Admins), std::nullopt);
    EXPECT_EQ(db.countEntries(UserFile::Admins), std::nullopt);
    install.write(kAdmins, "");
    EXPECT_EQ(db.countEntries(UserFile::Admins), 0);
    EXPECT_EQ(db.readLines(UserFile::Admins), std::vector<std::string>{});
}

TEST_F(UserDatabaseTest, FindsNamesAndPasswordLines) {
    install.write(kNames, crlf({"bobby", " Ann", "BOB"}));
    install.write(kPasswords, crlf({"BOBBY\xB5"
                                    "100",
                                    "BOB\xB5"
                                    "5880",
                                    "BOB\xB5"
                                    "20"}));
    // Case is ignored but leading blanks are not: " ann" finds " Ann", while "Ann" finds nothing.
    EXPECT_TRUE(db.containsName(UserFile::Names, "Bob"));
    EXPECT_TRUE(db.containsName(UserFile::Names, " ann"));
    EXPECT_FALSE(db.containsName(UserFile::Names, "Ann"));
    EXPECT_FALSE(db.containsName(UserFile::Admins, "Bob"));  // missing file: nobody
    // The first line whose key matches wins: "bob" gets BOB with 5880, not the later BOB with 20
    // and not BOBBY; "Bo" is no whole key, so nothing is found.
    EXPECT_EQ(db.findPasswordLine("bob"),
              "BOB\xB5"
              "5880");
    EXPECT_EQ(db.findPasswordLine("Bobby"),
              "BOBBY\xB5"
              "100");
    EXPECT_EQ(db.findPasswordLine("Bo"), std::nullopt);
}

TEST_F(UserDatabaseTest, RemoveNameTakesEveryCaseVariantAndKeepsTheRest) {
    install.write(kNames, crlf({"Bob", "", "BOB", "bobby", " bob", "Ann"}));
    // "Bob" and "BOB" go; "bobby", " bob" and the blank line stay, because only whole lines equal
    // ignoring case match.
    ASSERT_TRUE(db.removeName(UserFile::Names, "bob").ok());
    EXPECT_EQ(install.read(kNames), crlf({"", "bobby", " bob", "Ann"}));
}

TEST_F(UserDatabaseTest, RemovePasswordLineUsesTheNameKey) {
    install.write(kPasswords, crlf({"BOBBY\xB5"
                                    "100",
                                    "BOB\xB5"
                                    "5880",
                                    "bob\xB5"
                                    "20",
                                    "",
                                    "ANN\xB5"
                                    "0"}));
    // Both BOB and bob lines are removed by the part before the \xB5 byte; BOBBY, the blank line
    // and ANN stay in order.
    ASSERT_TRUE(db.removePasswordLine("Bob").ok());
    EXPECT_EQ(install.read(kPasswords), crlf({"BOBBY\xB5"
                                              "100",
                                              "",
                                              "ANN\xB5"
                                              "0"}));
}

// The first three removals match no whole line and addName finds "trail " already present, so the
// file must come back unchanged; only the full "smith, bob" removes its line.
TEST_F(UserDatabaseTest, NamesWithBlanksCommasAndQuotesSurviveRewrites) {
    const std::string odd = crlf({" lead", "Smith, Bob", "\"Q\"", "trail "});
    install.write(kAdmins, odd);
    ASSERT_TRUE(db.removeName(UserFile::Admins, "lead").ok());
    ASSERT_TRUE(db.removeName(UserFile::Admins, "Smith").ok());
    ASSERT_TRUE(db.removeName(UserFile::Admins, "Q").ok());
    ASSERT_TRUE(db.addName(UserFile::Admins, "TRAIL ").ok());
    EXPECT_EQ(install.read(kAdmins), odd);
    ASSERT_TRUE(db.removeName(UserFile::Admins, "smith, bob").ok());
    EXPECT_EQ(install.read(kAdmins), crlf({" lead", "\"Q\"", "trail "}));
}

TEST_F(UserDatabaseTest, AddNameAppendsOnlyWhenAbsent) {
    install.write(kAdmins, crlf({"Ann", "", "BOB"}));
    // "bob" matches the existing BOB, so nothing is appended; "Carl" is new and goes at the end.
    ASSERT_TRUE(db.addName(UserFile::Admins, "bob").ok());
    EXPECT_EQ(install.read(kAdmins), crlf({"Ann", "", "BOB"}));
    ASSERT_TRUE(db.addName(UserFile::Admins, "Carl").ok());
    EXPECT_EQ(install.read(kAdmins), crlf({"Ann", "", "BOB", "Carl"}));
}

TEST_F(UserDatabaseTest, RewritesEndTheLastLineAndNormaliseLineEnds) {
    // LF, CR and an unended last line all come out as CRLF lines after one rewrite.
    install.write(kAdmins, "Ann\nBob\rCarl");
    ASSERT_TRUE(db.addName(UserFile::Admins, "Dora").ok());
    EXPECT_EQ(install.read(kAdmins), crlf({"Ann", "Bob", "Carl", "Dora"}));
}

TEST_F(UserDatabaseTest, AddNameCreatesAMissingFlagFileOnly) {
    ASSERT_TRUE(db.addName(UserFile::MustChange, "Bob").ok());
    EXPECT_EQ(install.read(InstallFile::MustChange), crlf({"Bob"}));
    // The names file is not created when missing: the failure names UserNames and no file appears.
    const Status status = db.addName(UserFile::Names, "Bob");
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(status.file(), InstallFile::UserNames);
    EXPECT_FALSE(install.exists(kNames));
}

TEST_F(UserDatabaseTest, RemovingFromAMissingFileCreatesNothing) {
    // Each of these edits on a missing file succeeds and leaves no file, .tmp or .old behind.
    EXPECT_TRUE(db.removeName(UserFile::Disabled, "Bob").ok());
    EXPECT_TRUE(db.removePasswordLine("Bob").ok());
    EXPECT_TRUE(db.renameEntry(UserFile::CanChange, "Bob", "Rob").ok());
    for (InstallFile file :
         {InstallFile::Disabled, InstallFile::Passwords, InstallFile::CanChange}) {
        EXPECT_FALSE(install.exists(file)) << file;
    }
    for (const char* companion : {"data/disable.tmp", "data/disable.old"}) {
        EXPECT_FALSE(install.exists(companion)) << companion;
    }
}

TEST_F(UserDatabaseTest, ChangesThatNeedTheNamesOrPasswordFileFailWhenItIsMissing) {
    const auto expectFailure = [](const Status& status, InstallFile file) {
        EXPECT_FALSE(status.ok());
        EXPECT_EQ(status.file(), file);
    };
    // Every edit of the names or passwords file fails when that file is missing, names the file in
    // its status and leaves no temporary file.
    expectFailure(db.prependLine(UserFile::Names, "Bob"), InstallFile::UserNames);
    expectFailure(db.renameEntry(UserFile::Names, "Bob", "Rob"), InstallFile::UserNames);
    expectFailure(db.appendLine(UserFile::Names, "Bob"), InstallFile::UserNames);
    expectFailure(db.prependLine(UserFile::Passwords,
                                 "BOB\xB5"
                                 "0"),
                  InstallFile::Passwords);
    expectFailure(db.replacePasswordLine("Bob",
                                         "BOB\xB5"
                                         "0"),
                  InstallFile::Passwords);
    expectFailure(db.appendLine(UserFile::Passwords,
                                "BOB\xB5"
                                "0"),
                  InstallFile::Passwords);
    EXPECT_FALSE(install.exists(kNames));
    EXPECT_FALSE(install.exists(kPasswords));
    EXPECT_FALSE(install.exists("data/usernams.tmp"));
}

TEST_F(UserDatabaseTest, PrependPutsTheLineFirst) {
    install.write(kNames, crlf({"Ann", "", "Bob"}));
    // The new line goes first and the blank line is kept in place.
    ASSERT_TRUE(db.prependLine(UserFile::Names, "Carl").ok());
    EXPECT_EQ(install.read(kNames), crlf({"Carl", "Ann", "", "Bob"}));
}

TEST_F(UserDatabaseTest, AppendLineAddsAtTheEndWithoutARewrite) {
    install.write(kNames, crlf({"Ann"}));
    ASSERT_TRUE(db.appendLine(UserFile::Names, "Bob").ok());
    EXPECT_EQ(install.read(kNames), crlf({"Ann", "Bob"}));
    // No .old appears, so the append writes to the file in place instead of rewriting it.
    EXPECT_FALSE(install.exists("data/usernams.old"));
    // A last line left without its end by another writer keeps its own line.
    install.write(kPasswords,
                  "ANN\xB5"
                  "0");
    // The last line lacks its CRLF, so the append first ends it; otherwise the new entry would
    // join ANN's line.
    ASSERT_TRUE(db.appendLine(UserFile::Passwords,
                              "BOB\xB5"
                              "0")
                    .ok());
    EXPECT_EQ(install.read(kPasswords), crlf({"ANN\xB5"
                                              "0",
                                              "BOB\xB5"
                                              "0"}));
    // An empty file gains just the line.
    install.write(kNames, "");
    // An empty file gets no leading line end, just the line.
    ASSERT_TRUE(db.appendLine(UserFile::Names, "Carl").ok());
    EXPECT_EQ(install.read(kNames), crlf({"Carl"}));
}

// Fails each file operation of an append in turn, a failing write leaving half its bytes behind
// as a full disk does. A failed append leaves the file exactly as it was: half a name at the end
// of usernams.ini would be another user to the locker program.
TEST(AppendLineFaultTest, AFailedAppendLeavesTheFileAsItWas) {
    // One file, its starting contents and the line to append, with the UserFile and InstallFile
    // that name the same file.
    struct Case {
        UserFile file;
        InstallFile path;
        std::string before;
        std::string line;
    };
    const Case cases[] = {
        {UserFile::Names, kNames, crlf({"Ann"}), "Bartholomew"},
        {UserFile::Passwords, kPasswords,
         "ANN\xB5"
         "0",
         "BOB\xB5"
         "5880"},
        {UserFile::Admins, kAdmins, "", "Carl"},
    };
    for (const Case& c : cases) {
        bool succeeded = false;
        // n counts up until an append runs with no fault; 20 bounds the loop, and succeeded must
        // end true.
        for (long n = 1; n < 20 && !succeeded; ++n) {
            SCOPED_TRACE(std::string(TempInstall::relativeOf(c.path)) + ", failing operation " +
                         std::to_string(n));
            TempInstall install;
            install.write(c.path, c.before);
            test::FaultyFileSystem files;
            files.makeFailingWritesShort();
            files.failOperation(n);
            // Each run has a fresh installation and file system, so a half write from an earlier n
            // never carries over.
            const Status status = UserDatabase(files, install.dir()).appendLine(c.file, c.line);
            if (status.ok()) {
                EXPECT_FALSE(files.faultInjected()) << "a fault was swallowed";
                // For "ANN\xB5" then "0" the separator is CRLF; for crlf({"Ann"}) or an empty file
                // it is empty, matching the append tests above.
                const std::string separator =
                    c.before.empty() || c.before.ends_with("\r\n") ? "" : "\r\n";
                EXPECT_EQ(install.read(c.path), c.before + separator + crlf({c.line}));
                succeeded = true;
                continue;
            }
            EXPECT_TRUE(files.faultInjected());
            // Whichever operation failed, even a half-written one, the file must read exactly as
            // before.
            EXPECT_EQ(install.read(c.path), c.before);
        }
        EXPECT_TRUE(succeeded);
    }
}

TEST_F(UserDatabaseTest, RenameEntryReplacesMatchingLinesOnly) {
    install.write(kNames, crlf({"bob", "Bobby", "Ann", "BOB"}));
    // Only whole-line matches ignoring case change: bob and BOB both become Robert, Bobby stays.
    ASSERT_TRUE(db.renameEntry(UserFile::Names, "Bob", "Robert").ok());
    EXPECT_EQ(install.read(kNames), crlf({"Robert", "Bobby", "Ann", "Robert"}));
}

TEST_F(UserDatabaseTest, ReplacePasswordLineKeepsOtherUsersLines) {
    install.write(kPasswords, crlf({"BOBBY\xB5"
                                    "100",
                                    "BOB\xB5"
                                    "5880",
                                    "ANN\xB5"
                                    "0"}));
    // The matched line is replaced where it stood, between BOBBY and ANN, with the others
    // untouched.
    ASSERT_TRUE(db.replacePasswordLine("bob",
                                       "ROB\xB5"
                                       "5880")
                    .ok());
    EXPECT_EQ(install.read(kPasswords), crlf({"BOBBY\xB5"
                                              "100",
                                              "ROB\xB5"
                                              "5880",
                                              "ANN\xB5"
                                              "0"}));
}

TEST_F(UserDatabaseTest, GeneralRewriteWithPrologueTransformAndEpilogue) {
    install.write(kAdmins, crlf({"a", "drop", "b"}));
    // The prologue comes first, then each old line mapped to zero or more lines, then the
    // epilogue: "drop" maps to none, "a" to "a" and "a2".
    const Status status = db.rewrite(UserFile::Admins, {"first"},
                                     [](const std::string& line) {
                                         if (line == "drop") return std::vector<std::string>{};
                                         return std::vector<std::string>{line, line + "2"};
                                     },
                                     {"last"});
    ASSERT_TRUE(status.ok());
    EXPECT_EQ(install.read(kAdmins), crlf({"first", "a", "a2", "b", "b2", "last"}));
}

TEST_F(UserDatabaseTest, FileNamesAreMatchedWhateverTheirCase) {
    // An existing upper-case file is found and rewritten under its own spelling, its .OLD copy
    // keeps the old contents, and no lower-case file is created.
    install.write("data/USERNAMS.INI", crlf({"Bob", "Ann"}));
    ASSERT_TRUE(db.removeName(UserFile::Names, "ann").ok());
    EXPECT_EQ(install.read("data/USERNAMS.INI"), crlf({"Bob"}));
    EXPECT_EQ(install.read("data/USERNAMS.OLD"), crlf({"Bob", "Ann"}));
    EXPECT_FALSE(test::existsAsSpelled(install.root() / "data" / "usernams.ini"));
}

}  // namespace
}  // namespace dw
