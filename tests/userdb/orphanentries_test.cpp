// Entries of names that are not users: found in every flag file and pfile.ini, offered one by
// one, and removed together, all or nothing, when answered Yes.
#include "userdb/orphanentries.h"

#include <gtest/gtest.h>

#include <map>

#include "logs/messages.h"
#include "platform/textfile.h"
#include "support/faultyfilesystem.h"
#include "userdb/checkdatabase.h"
#include "userdb/snapshot.h"
#include "userdb/userdbfixture.h"

namespace dw {
namespace {

using test::crlf;
using test::FaultyFileSystem;
using test::loggedAt1405;
using test::UserDbFixture;

const std::string kBobLine =
    "BOB\xB5"
    "100";
const std::string kSepNameLine =
    "A\xB5"
    "B\xB5"
    "7";  // the user "a\xB5b"

// Bob and "a\xB5b" are users. Each of the six files holds one entry of a user (in another
// case) and one of a name that is not a user; disable.ini holds an empty line too.
template <typename Files>
void writeDamaged(const UserDbFixture<Files>& f) {
    f.install.write(InstallFile::UserNames, crlf({"Bob",
                                                  "a\xB5"
                                                  "b"}));
    f.install.write(InstallFile::Passwords, crlf({kBobLine,
                                                  "NOBODY\xB5"
                                                  "100",
                                                  kSepNameLine}));
    f.install.write(InstallFile::Admins, crlf({"Ghost", "bob"}));
    f.install.write(InstallFile::Disabled, crlf({"", "Phantom",
                                                 "A\xB5"
                                                 "B"}));
    f.install.write(InstallFile::CanChange, crlf({"BOB", "bobby"}));
    f.install.write(InstallFile::MustChange, crlf({"bo"}));
    f.install.write(InstallFile::Repair, crlf({"Bob "}));
}

// The question asked for each entry, as "file:name".
const std::vector<std::string> kAsked = {"aprefs:Ghost", "disable:Phantom", "cpass:bobby",
                                         "mcpass:bo",    "repair:Bob ",     "pfile:NOBODY"};

std::string shortName(UserFile file) {
    std::string path(relativePath(file));
    path = path.substr(path.rfind('\\') + 1);
    return path.substr(0, path.find('.'));
}

struct OrphanCase {
    const char* what;
    std::vector<Answer> answers;  // one per question, in kAsked order; fewer when cancelled
    CheckOutcome outcome;
    std::map<InstallFile, std::string> changed;  // every other file stays as it was
    std::vector<std::string> logged;
};

TEST(OrphanEntriesTest, EachEntryIsAskedAndOnlyTheYesesAreRemovedTogether) {
    const OrphanCase cases[] = {
        {"No to everything changes nothing",
         {Answer::No, Answer::No, Answer::No, Answer::No, Answer::No, Answer::No},
         CheckOutcome::Finished,
         {},
         {}},
        {"Yes to everything",
         {Answer::Yes, Answer::Yes, Answer::Yes, Answer::Yes, Answer::Yes, Answer::Yes},
         CheckOutcome::Finished,
         {{InstallFile::Admins, crlf({"bob"})},
          {InstallFile::Disabled, crlf({"",
                                        "A\xB5"
                                        "B"})},
          {InstallFile::CanChange, crlf({"BOB"})},
          {InstallFile::MustChange, ""},
          {InstallFile::Repair, ""},
          {InstallFile::Passwords, crlf({kBobLine, kSepNameLine})}},
         {logmsg::orphanEntryRemoved("aprefs.ini", "Ghost"),
          logmsg::orphanEntryRemoved("disable.ini", "Phantom"),
          logmsg::orphanEntryRemoved("cpass.ini", "bobby"),
          logmsg::orphanEntryRemoved("mcpass.ini", "bo"),
          logmsg::orphanEntryRemoved("repair.ini", "Bob "),
          logmsg::orphanEntryRemoved("pfile.ini", "NOBODY")}},
        {"Yes to some",
         {Answer::Yes, Answer::No, Answer::No, Answer::No, Answer::No, Answer::Yes},
         CheckOutcome::Finished,
         {{InstallFile::Admins, crlf({"bob"})},
          {InstallFile::Passwords, crlf({kBobLine, kSepNameLine})}},
         {logmsg::orphanEntryRemoved("aprefs.ini", "Ghost"),
          logmsg::orphanEntryRemoved("pfile.ini", "NOBODY")}},
        {"Cancel ends the questions; the Yes before it stands",
         {Answer::No, Answer::Yes, Answer::Cancel},
         CheckOutcome::Cancelled,
         {{InstallFile::Disabled, crlf({"",
                                        "A\xB5"
                                        "B"})}},
         {logmsg::orphanEntryRemoved("disable.ini", "Phantom")}},
    };
    for (const OrphanCase& c : cases) {
        SCOPED_TRACE(c.what);
        UserDbFixture<RealFileSystem> f;
        writeDamaged(f);
        std::map<InstallFile, std::string> expected;
        for (InstallFile file : test::kUserFilesInOrder) expected[file] = f.install.read(file);
        for (const auto& [file, content] : c.changed) expected[file] = content;

        std::vector<std::string> asked;
        std::size_t next = 0;
        const CheckResult result =
            CheckDatabase(f.db, f.logs,
                          {[&](const Finding& finding) {
                               if (finding.kind != FindingKind::OrphanEntry) {
                                   ADD_FAILURE() << findingText(finding);
                                   return Answer::No;
                               }
                               asked.push_back(shortName(finding.file) + ":" + finding.name);
                               return next < c.answers.size() ? c.answers[next++] : Answer::Cancel;
                           },
                           {}});
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(asked, std::vector<std::string>(
                             kAsked.begin(),
                             kAsked.begin() + static_cast<std::ptrdiff_t>(c.answers.size())));
        for (InstallFile file : test::kUserFilesInOrder) {
            EXPECT_EQ(f.install.read(file), expected[file]) << file;
        }
        std::string log;
        for (const std::string& line : c.logged) log += loggedAt1405(line);
        EXPECT_EQ(f.install.read(InstallFile::AdminLog), log);
        EXPECT_EQ(result.removedEntries, c.logged.size());
    }
}

// Any file operation of the removal that fails leaves every file as it was and logs nothing;
// only a failing log line leaves the removal made.
TEST(OrphanEntriesTest, ARemovalThatFailsPutsEveryFileBack) {
    for (long n = 1;; ++n) {
        SCOPED_TRACE(n);
        UserDbFixture<FaultyFileSystem> f;
        writeDamaged(f);
        std::map<InstallFile, std::string> before;
        for (InstallFile file : test::kUserFilesInOrder) before[file] = f.install.read(file);

        const UserFilesSnapshot snapshot(f.db);
        std::vector<OrphanEntry> all;
        for (UserFile file : kOrphanFiles) {
            std::optional<std::vector<OrphanEntry>> found = snapshot.orphanEntries(file);
            ASSERT_TRUE(found);
            for (OrphanEntry& entry : *found) all.push_back(std::move(entry));
        }
        ASSERT_EQ(all.size(), kAsked.size());
        f.files.failOperation(n);
        const Status status = RemoveOrphanEntries(f.db, f.logs, all);
        if (!f.files.faultInjected()) {
            EXPECT_TRUE(status.ok());
            EXPECT_TRUE(status.logWritten());
            break;
        }
        if (status.ok()) {
            // A fault once every file is written leaves the change standing, with or without
            // its log lines as the result says.
            EXPECT_EQ(f.install.read(InstallFile::Admins), crlf({"bob"}));
            EXPECT_EQ(f.install.read(InstallFile::AdminLog).empty(), !status.logWritten());
        } else {
            EXPECT_FALSE(status.leftPartlyChanged());
            for (InstallFile file : test::kUserFilesInOrder) {
                EXPECT_EQ(f.install.read(file), before[file]) << file;
            }
            EXPECT_FALSE(f.install.exists(InstallFile::AdminLog));
        }
        ASSERT_LT(n, 300) << "the removal never stopped failing";
    }
}

// A line is removed only where it was found: a file changed since keeps its lines.
TEST(OrphanEntriesTest, ALineMovedSinceItWasFoundStays) {
    UserDbFixture<RealFileSystem> f;
    writeDamaged(f);
    const auto found = UserFilesSnapshot(f.db).orphanEntries(UserFile::Admins);
    ASSERT_TRUE(found);
    ASSERT_EQ(found->size(), 1u);
    f.install.write(InstallFile::Admins, crlf({"bob", "Ghost"}));
    ASSERT_TRUE(RemoveOrphanEntries(f.db, f.logs, *found).ok());
    EXPECT_EQ(f.install.read(InstallFile::Admins), crlf({"bob", "Ghost"}));
}

// A file is read a block at a time: an entry far past the first block keeps its place among
// the file's lines, and its removal takes that line and no other.
TEST(OrphanEntriesTest, AnEntryPastTheFirstBlockKeepsItsPlace) {
    UserDbFixture<RealFileSystem> f;
    writeDamaged(f);
    std::string admins;
    for (int i = 0; i < 40000; ++i) admins += i == 30000 ? "Ghost\r\n" : "bob\r\n\r\n";
    f.install.write(InstallFile::Admins, admins);
    const auto found = UserFilesSnapshot(f.db).orphanEntries(UserFile::Admins);
    ASSERT_TRUE(found);
    ASSERT_EQ(found->size(), 1u);
    EXPECT_EQ(found->front().lineIndex, 30000u);
    EXPECT_EQ(found->front().line, "Ghost");
    ASSERT_TRUE(RemoveOrphanEntries(f.db, f.logs, *found).ok());
    EXPECT_EQ(f.install.read(InstallFile::Admins).find("Ghost"), std::string::npos);
    EXPECT_EQ(UserFilesSnapshot(f.db).orphanEntries(UserFile::Admins)->size(), 0u);
    EXPECT_EQ(f.db.countEntries(UserFile::Admins), 39999);
}

TEST(OrphanEntriesTest, AMissingFlagFileHoldsNoneAndAnUnreadableOneIsAFailure) {
    UserDbFixture<RealFileSystem> f;
    writeDamaged(f);
    f.install.remove(InstallFile::Repair);
    const auto missing = UserFilesSnapshot(f.db).orphanEntries(UserFile::Repair);
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->empty());
    f.install.remove(InstallFile::Passwords);
    EXPECT_FALSE(UserFilesSnapshot(f.db).orphanEntries(UserFile::Passwords));
}

TEST(OrphanEntriesTest, TheQuestionNamesTheFileAndTheName) {
    const Finding finding{FindingKind::OrphanEntry, "Ghost", UserFile::Admins};
    EXPECT_EQ(findingTitle(finding.kind), "Entry Without User");
    EXPECT_EQ(findingText(finding),
              "The file \\DATA\\APREFS.INI has an entry for 'Ghost', who is not a user.  Would you "
              "like to remove this entry?");
    EXPECT_EQ(findingStatement(finding, "/srv/dw/data/aprefs.ini"),
              "The file /srv/dw/data/aprefs.ini has an entry for 'Ghost', who is not a user.");
}

}  // namespace
}  // namespace dw
