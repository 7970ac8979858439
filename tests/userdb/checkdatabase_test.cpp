/*
 * Runs CheckDatabase over scratch installations and checks what it reports, what it asks, and what
 * it changes or leaves alone. ScriptedAnswers is the callback that sits between the run and the
 * test: it records each finding as "title:name" and answers each question with the next answer
 * from a script. Table-driven runs write usernams.ini and the password file, then compare the
 * findings, the outcome, the names left and the deletion count. Further tests cover missing files,
 * faults injected at the n-th file operation after a Yes, a file layer that loses renames,
 * password lookup against the line-by-line prefix rule, progress reporting and the exact message
 * texts.
 */
#include "userdb/checkdatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <set>
#include <vector>

#include "support/faultyfilesystem.h"
#include "support/forwardingfilesystem.h"
#include "userdb/userdbfixture.h"

namespace dw {
namespace {

using test::crlf;
using test::FaultyFileSystem;
using test::UserDbFixture;

// The two sides of the name-length limit: the 18-character name passes, and the 19-character one
// is reported as "Long Name".
const std::string kName18 = "abcdefghijklmnopqr";
const std::string kName19 = "abcdefghijklmnopqrs";

// Builds a line the way the password file holds one: the upper-case name, kPasswordSeparator, then
// a code. For example, passwordLine("CY") gives "CY", the separator and "0".
std::string passwordLine(std::string_view upperName, std::string_view code = "0") {
    return std::string(upperName) + kPasswordSeparator + std::string(code);
}

// What a run reported, in order, as "kind:name".
std::string describe(const Finding& finding) {
    // For example, a missing entry for ann gives "No Password Entry:ann". Findings without a name
    // end in a bare colon, as "No Administrators:" does.
    return std::string(findingTitle(finding.kind)) + ":" + finding.name;
}

// Answers the questions from a script and records every finding. A question beyond the script
// fails the test and ends the run.
struct ScriptedAnswers {
    // Answers are taken from the front, so the script lists them in the order the run asks its
    // questions.
    std::deque<Answer> script;
    std::vector<std::string> reported;
    // Called just before a scripted answer is returned, so a test can arm a fault at the exact
    // moment the user says Yes.
    std::function<void()> beforeAnswer;

    CheckCallbacks callbacks() {
        return {[this](const Finding& finding) {
                    reported.push_back(describe(finding));
                    // A finding that is not a question, such as "No Administrators", is still
                    // recorded. It takes nothing from the script, and its No is ignored.
                    if (!isQuestion(finding.kind)) return Answer::No;
                    if (script.empty()) {
                        ADD_FAILURE() << "unexpected question " << describe(finding);
                        // Cancel ends the run, so a question the script did not expect cannot keep
                        // the run going.
                        return Answer::Cancel;
                    }
                    if (beforeAnswer) beforeAnswer();
                    const Answer answer = script.front();
                    script.pop_front();
                    return answer;
                },
                {}};
    }
};

// names become usernams.ini and passwordLines the password file. namesAfter is the exact content
// usernams.ini must hold afterwards, with empty lines kept.
struct RunCase {
    const char* what;
    std::vector<std::string_view> names;
    std::vector<std::string> passwordLines;
    std::vector<Answer> answers;
    std::vector<std::string> expectedReports;
    CheckOutcome expectedOutcome;
    std::vector<std::string_view> namesAfter;
};

const std::string kAnnAsked = "No Password Entry:ann";
const std::string kBobAsked = "No Password Entry:bob";

// Trace of the second case: ann is answered No and bob Yes, so bob is deleted. The pass then
// starts again from the top, ann is asked a second time and answered No, and ann and cy remain. In
// the separator case the only line is "A", separator, "B", separator, "7". "a" plus separator and
// "a" plus separator plus "b" are both prefixes of it, but "a" plus two separators is not, so only
// that name is reported.
const RunCase kRunCases[] = {
    {"two missing entries: Yes deletes the first, the second is asked once",
     {"ann", "bob", "cy"},
     {passwordLine("CY")},
     {Answer::Yes, Answer::No},
     {kAnnAsked, kBobAsked},
     CheckOutcome::Finished,
     {"bob", "cy"}},
    {"No then Yes: the pass restarts and the earlier user is asked again",
     {"ann", "bob", "cy"},
     {passwordLine("CY")},
     {Answer::No, Answer::Yes, Answer::No},
     {kAnnAsked, kBobAsked, kAnnAsked},
     CheckOutcome::Finished,
     {"ann", "cy"}},
    {"18 characters are fine, 19 are too long",
     {kName18, kName19},
     {passwordLine("ABCDEFGHIJKLMNOPQR"), passwordLine("ABCDEFGHIJKLMNOPQRS")},
     {Answer::Yes},
     {"Long Name:" + kName19},
     CheckOutcome::Finished,
     {kName18}},
    {"Cancel in the password pass skips the name lengths",
     {"ann", kName19},
     {passwordLine("ABCDEFGHIJKLMNOPQRS")},
     {Answer::Cancel},
     {kAnnAsked},
     CheckOutcome::Cancelled,
     {"ann", kName19}},
    {"Cancel in the name-length pass",
     {kName19, "ann"},
     {passwordLine("ABCDEFGHIJKLMNOPQRS"), passwordLine("ANN")},
     {Answer::Cancel},
     {"Long Name:" + kName19},
     CheckOutcome::Cancelled,
     {kName19, "ann"}},
    {"bob matches BOB\xB5, bo does not",
     {"bob", "bo"},
     {passwordLine("BOB", "5880")},
     {Answer::No},
     {"No Password Entry:bo"},
     CheckOutcome::Finished,
     {"bob", "bo"}},
    {"a name holding the separator follows the prefix rule",
     {"a\xB5"
      "b",
      "a", "a\xB5"},
     {passwordLine("A\xB5"
                   "B",
                   "7")},
     {Answer::No},
     {"No Password Entry:a\xB5"},
     CheckOutcome::Finished,
     {"a\xB5"
      "b",
      "a", "a\xB5"}},
    {"a Yes deletes the name as read, case and blanks kept; empty lines are skipped",
     {"", " Bob", "", "bob"},
     {passwordLine("BOB")},
     {Answer::Yes},
     {"No Password Entry: Bob"},
     CheckOutcome::Finished,
     {"", "", "bob"}},
};

class CheckDatabaseRunTest : public testing::TestWithParam<RunCase> {};

TEST_P(CheckDatabaseRunTest, ReportsAndRepairsInOrder) {
    const RunCase& c = GetParam();
    UserDbFixture<RealFileSystem> f;
    std::string names;
    for (std::string_view name : c.names) names += std::string(name) + "\r\n";
    std::string passwords;
    for (const std::string& line : c.passwordLines) passwords += line + "\r\n";
    f.install.write(InstallFile::UserNames, names);
    f.install.write(InstallFile::Passwords, passwords);
    // The administrator is a user the run keeps, so that aprefs.ini holds no entry of a name
    // that is not a user and the last pass asks nothing.
    const auto kept = std::find_if(c.namesAfter.begin(), c.namesAfter.end(),
                                   [](std::string_view name) { return !name.empty(); });
    // Every case must keep at least one non-empty name, or it has no administrator to choose.
    ASSERT_NE(kept, c.namesAfter.end());
    f.install.write(InstallFile::Admins, std::string(*kept) + "\r\n");

    ScriptedAnswers answers{{c.answers.begin(), c.answers.end()}, {}, {}};
    const CheckResult result = CheckDatabase(f.db, f.logs, answers.callbacks());

    EXPECT_EQ(answers.reported, c.expectedReports);
    // A leftover answer means the run asked fewer questions than the case expects.
    EXPECT_TRUE(answers.script.empty()) << "answers left over";
    EXPECT_EQ(result.outcome, c.expectedOutcome);
    std::string namesAfter;
    for (std::string_view name : c.namesAfter) namesAfter += std::string(name) + "\r\n";
    EXPECT_EQ(f.install.read(InstallFile::UserNames), namesAfter);
    // In these cases each Yes deletes exactly one user. The admin log is created only by a
    // deletion, so its presence follows from whether there was at least one Yes.
    const auto yeses =
        static_cast<std::size_t>(std::count(c.answers.begin(), c.answers.end(), Answer::Yes));
    EXPECT_EQ(result.deletedUsers, yeses);
    EXPECT_EQ(f.install.exists(InstallFile::AdminLog), yeses > 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckDatabaseRunTest, testing::ValuesIn(kRunCases));

// Four No answers cover ann, the long name twice (once for its missing entry, once for its length)
// and the "garbage" line, which belongs to no user.
TEST(CheckDatabaseTest, NoToEverythingFinishesAndChangesNoFile) {
    UserDbFixture<RealFileSystem> f;
    const std::string names = crlf({"ann", kName19, "cy"});
    const std::string passwords = crlf({passwordLine("CY"), "garbage"});
    f.install.write(InstallFile::UserNames, names);
    f.install.write(InstallFile::Passwords, passwords);
    f.install.write(InstallFile::Admins, crlf({"ann"}));

    ScriptedAnswers answers{{Answer::No, Answer::No, Answer::No, Answer::No}, {}, {}};
    const CheckResult result = CheckDatabase(f.db, f.logs, answers.callbacks());

    EXPECT_EQ(result.outcome, CheckOutcome::Finished);
    EXPECT_EQ(answers.reported,
              (std::vector<std::string>{kAnnAsked, "No Password Entry:" + kName19,
                                        "Long Name:" + kName19, "Entry Without User:garbage"}));
    EXPECT_EQ(f.install.read(InstallFile::UserNames), names);
    EXPECT_EQ(f.install.read(InstallFile::Passwords), passwords);
    // The absence of these generations and temporaries shows that no rewrite was even started.
    for (const char* leftover : {"data/usernams.old", "data/usernams.tmp", "data/pfile.old"}) {
        EXPECT_FALSE(f.install.exists(leftover)) << leftover;
    }
    EXPECT_FALSE(f.install.exists(InstallFile::AdminLog));
}

// Ann matches the admin entry "ANN" regardless of case, so the deletion removes it. repair.ini is
// left alone, its "ann" entry is then asked about, and the second answer, No, keeps it.
TEST(CheckDatabaseTest, YesDeletesThroughDeleteUserAndLogsIt) {
    UserDbFixture<RealFileSystem> f;
    f.install.write(InstallFile::UserNames, crlf({"Ann", "cy"}));
    f.install.write(InstallFile::Passwords, crlf({passwordLine("CY")}));
    f.install.write(InstallFile::Admins, crlf({"ANN", "cy"}));
    f.install.write(InstallFile::Repair, crlf({"ann"}));

    // A deletion leaves repair.ini alone; the entry it leaves is then asked about, and kept.
    ScriptedAnswers answers{{Answer::Yes, Answer::No}, {}, {}};
    ASSERT_EQ(CheckDatabase(f.db, f.logs, answers.callbacks()).outcome, CheckOutcome::Finished);

    EXPECT_EQ(f.install.read(InstallFile::Admins), crlf({"cy"}));
    EXPECT_EQ(f.install.read(InstallFile::Repair), crlf({"ann"}));
    // The log names the user as read from usernams.ini, "Ann", not as typed in the other files.
    EXPECT_EQ(f.install.read(InstallFile::AdminLog),
              test::loggedAt1405("   - User deleted - 'Ann'"));
}

// An empty aprefs.ini, one holding only blank lines, and a missing one all give the same
// informational finding. The run does not stop, and the empty script proves no question was asked.
TEST(CheckDatabaseTest, NoAdministratorIsInformationAndTheRunGoesOn) {
    for (const char* admins : std::initializer_list<const char*>{"", "\r\n\r\n", nullptr}) {
        SCOPED_TRACE(admins ? admins : "missing aprefs.ini");
        UserDbFixture<RealFileSystem> f;
        f.install.write(InstallFile::UserNames, crlf({"ann"}));
        f.install.write(InstallFile::Passwords, crlf({passwordLine("ANN")}));
        if (admins) f.install.write(InstallFile::Admins, admins);

        ScriptedAnswers answers;
        const CheckResult result = CheckDatabase(f.db, f.logs, answers.callbacks());
        EXPECT_EQ(result.outcome, CheckOutcome::Finished);
        EXPECT_EQ(answers.reported, std::vector<std::string>{"No Administrators:"});
    }
}

// Blank lines do not count as users. The admin file holds a blank line, so the administrator
// finding comes first and the run then stops with NoUsers.
TEST(CheckDatabaseTest, NoUsersEndsTheRunAfterTheAdministratorCheck) {
    for (const char* names : {"", "\r\n\r\n"}) {
        UserDbFixture<RealFileSystem> f;
        f.install.write(InstallFile::UserNames, names);
        f.install.write(InstallFile::Admins, "\r\n");

        ScriptedAnswers answers;
        const CheckResult result = CheckDatabase(f.db, f.logs, answers.callbacks());
        EXPECT_EQ(result.outcome, CheckOutcome::NoUsers);
        EXPECT_EQ(answers.reported, (std::vector<std::string>{"No Administrators:", "No Users:"}));
    }
}

// The status names the missing file and a Read. No finding is reported, so the run stops before
// its first pass.
TEST(CheckDatabaseTest, MissingUserNamesOrPasswordFileEndsTheRunNamingIt) {
    for (InstallFile missing : {InstallFile::UserNames, InstallFile::Passwords}) {
        SCOPED_TRACE(missing);
        UserDbFixture<RealFileSystem> f;
        f.install.write(InstallFile::UserNames, crlf({"ann"}));
        f.install.write(InstallFile::Passwords, crlf({passwordLine("ANN")}));
        f.install.write(InstallFile::Admins, crlf({"ann"}));
        f.install.remove(missing);

        ScriptedAnswers answers;
        const CheckResult result = CheckDatabase(f.db, f.logs, answers.callbacks());
        EXPECT_EQ(result.outcome, CheckOutcome::Failed);
        EXPECT_EQ(result.status.file(), missing);
        EXPECT_EQ(result.status.operation(), FileOperation::Read);
        EXPECT_TRUE(answers.reported.empty());
        EXPECT_FALSE(f.install.exists(missing)) << "the check never creates a file";
    }
}

// Every file operation from the Yes on fails in turn: the run ends with the failure each time,
// the user is asked exactly once, and a run with no fault left finishes.
TEST(CheckDatabaseTest, AFailingDeletionEndsTheRunWithItsFailure) {
    // n counts file operations from the Yes onward. Once n is past the last operation,
    // faultInjected() is false, and the clean run that follows ends the loop.
    for (long n = 1;; ++n) {
        SCOPED_TRACE(n);
        UserDbFixture<FaultyFileSystem> f;
        f.install.write(InstallFile::UserNames, crlf({"ann", "cy"}));
        f.install.write(InstallFile::Passwords, crlf({passwordLine("CY")}));
        f.install.write(InstallFile::Admins, crlf({"cy"}));
        // Every flag file exists, so that a read failing in the last pass is a failure rather
        // than a file found missing.
        for (InstallFile flags : {InstallFile::Disabled, InstallFile::CanChange,
                                  InstallFile::MustChange, InstallFile::Repair}) {
            f.install.write(flags, "");
        }

        // Faults are armed only at the Yes, so reading the files before the question always
        // succeeds and the question is always asked.
        ScriptedAnswers answers{{Answer::Yes}, {}, [&f, n] { f.files.failOperation(n); }};
        const CheckResult result = CheckDatabase(f.db, f.logs, answers.callbacks());

        EXPECT_EQ(answers.reported, std::vector<std::string>{kAnnAsked});
        if (!f.files.faultInjected()) {
            EXPECT_EQ(result.outcome, CheckOutcome::Finished);
            EXPECT_EQ(result.deletedUsers, 1u);
            break;
        }
        // A fault can leave the status ok: the deletion itself stood and the fault hit later.
        if (result.status.ok()) {
            // The log line or the clearing up after it failed: the deletion stands, the run
            // goes on to its end, and says so exactly when the line is missing.
            EXPECT_EQ(result.outcome, CheckOutcome::Finished);
            EXPECT_EQ(result.deletedUsers, 1u);
            const bool logged =
                f.install.read(InstallFile::AdminLog).find("User deleted") != std::string::npos;
            EXPECT_EQ(result.unloggedDeletion, !logged);
        } else {
            EXPECT_EQ(result.outcome, CheckOutcome::Failed);
            EXPECT_FALSE(result.unloggedDeletion);
        }
        // Caps the loop so that a deletion whose operations never run out fails the test instead
        // of hanging it.
        ASSERT_LT(n, 200) << "the deletion never stopped failing";
    }
}

// A file layer that says every rename of a data file worked and does none: each rewrite
// "succeeds" and changes nothing. The change's journal is still written, so that the change
// gets as far as its end.
class LosesRenames final : public test::ForwardingFileSystem {
  public:
    // Every rename except the one to change.jnl reports success without being done, so each
    // data-file rewrite leaves the old file in place.
    bool rename(const Path& from, const Path& to) override {
        return to.filename() != "change.jnl" || ForwardingFileSystem::rename(from, to);
    }
};

TEST(CheckDatabaseTest, AUserStillThereAfterItsDeletionEndsTheRunInsteadOfLooping) {
    UserDbFixture<LosesRenames> f;
    f.install.write(InstallFile::UserNames, crlf({"ann", "cy"}));
    f.install.write(InstallFile::Passwords, crlf({passwordLine("CY")}));
    f.install.write(InstallFile::Admins, crlf({"cy"}));

    ScriptedAnswers answers{{Answer::Yes}, {}, {}};
    const CheckResult result = CheckDatabase(f.db, f.logs, answers.callbacks());

    // Asked once only. The run sees ann still present after the deletion and stops with a Write
    // failure on usernams.ini instead of asking again.
    EXPECT_EQ(answers.reported, std::vector<std::string>{kAnnAsked});
    EXPECT_EQ(result.outcome, CheckOutcome::Failed);
    EXPECT_EQ(result.status.file(), InstallFile::UserNames);
    EXPECT_EQ(result.status.operation(), FileOperation::Write);
    EXPECT_EQ(f.install.read(InstallFile::UserNames), crlf({"ann", "cy"}));
}

// The hash set of keys gives exactly what the line-by-line prefix rule gives, for names and
// lines made of letters in both cases, accented letters and the separator itself.
TEST(CheckDatabaseTest, PasswordLookUpAgreesWithThePrefixRule) {
    // Five letters give 5 + 25 + 125 = 155 words of one to three letters. Taking every seventh
    // word (indices 0 to 154) yields 23 password lines, and one more line is made of three
    // separators.
    const std::string alphabet = "aB\xB5\xE9\xC9";
    // Every word of up to three letters of the alphabet.
    std::vector<std::string> shorter{""};
    std::vector<std::string> all;
    for (int length = 1; length <= 3; ++length) {
        std::vector<std::string> longer;
        for (const std::string& word : shorter) {
            for (char letter : alphabet) longer.push_back(word + letter);
        }
        all.insert(all.end(), longer.begin(), longer.end());
        shorter = std::move(longer);
    }
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < all.size(); i += 7)
        lines.push_back(all[i] +
                        "\xB5"
                        "1");
    lines.push_back("\xB5\xB5\xB5");

    UserDbFixture<RealFileSystem> f;
    std::string names;
    for (const std::string& word : all) names += word + "\r\n";
    std::string passwords;
    for (const std::string& line : lines) passwords += line + "\r\n";
    f.install.write(InstallFile::UserNames, names);
    f.install.write(InstallFile::Passwords, passwords);
    // The administrator "x" is not a user. The callback below answers No to everything and records
    // only missing password entries, so findings of other passes do not matter.
    f.install.write(InstallFile::Admins, crlf({"x"}));

    std::vector<std::string> expected;
    for (const std::string& word : all) {
        // passwordLineBelongsTo, applied line by line, serves as the reference that
        // CheckDatabase's own lookup must match.
        const bool found = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return passwordLineBelongsTo(line, word);
        });
        if (!found) expected.push_back("No Password Entry:" + word);
    }
    // Both asserts make sure the data contains names with an entry and names without one, so
    // agreement is tested in both directions.
    ASSERT_GT(expected.size(), 0u);
    ASSERT_LT(expected.size(), all.size());

    std::vector<std::string> reported;
    const CheckResult result = CheckDatabase(f.db, f.logs,
                                             {[&reported](const Finding& finding) {
                                                  if (finding.kind == FindingKind::NoPasswordEntry)
                                                      reported.push_back(describe(finding));
                                                  return Answer::No;
                                              },
                                              {}});
    EXPECT_EQ(result.outcome, CheckOutcome::Finished);
    EXPECT_EQ(reported, expected);
}

TEST(CheckDatabaseTest, ProgressNamesEachStageAndCanStopTheRun) {
    UserDbFixture<RealFileSystem> f;
    std::string names;
    std::string passwords;
    for (int i = 0; i < 5000; ++i) {
        names += "user" + std::to_string(i) + "\r\n";
        passwords += passwordLine("USER" + std::to_string(i)) + "\r\n";
    }
    f.install.write(InstallFile::UserNames, names);
    f.install.write(InstallFile::Passwords, passwords);
    f.install.write(InstallFile::Admins, crlf({"user1"}));

    std::vector<CheckStage> stages;
    std::size_t largestTotal = 0;
    CheckCallbacks callbacks{[](const Finding&) { return Answer::No; },
                             [&](const CheckProgress& progress) {
                                 // Consecutive progress calls for the same stage collapse into one
                                 // entry, so the vector holds the order in which the stages were
                                 // entered.
                                 if (stages.empty() || stages.back() != progress.stage)
                                     stages.push_back(progress.stage);
                                 largestTotal = std::max(largestTotal, progress.total);
                                 EXPECT_LE(progress.examined, progress.total);
                                 return true;
                             }};
    EXPECT_EQ(CheckDatabase(f.db, f.logs, callbacks).outcome, CheckOutcome::Finished);
    EXPECT_EQ(stages, (std::vector<CheckStage>{CheckStage::Administrators, CheckStage::Users,
                                               CheckStage::PasswordEntries, CheckStage::NameLengths,
                                               CheckStage::OrphanEntries}));
    // 5000 is the user count, the largest total any stage reports here.
    EXPECT_EQ(largestTotal, 5000u);

    int calls = 0;
    bool reportedAfterStop = false;
    const CheckResult stopped = CheckDatabase(
        f.db, f.logs,
        {[&](const Finding&) {
             reportedAfterStop = true;
             return Answer::No;
         },
         [&](const CheckProgress& progress) {
             ++calls;
             // Stops at the second progress call of the password pass, the first one with examined
             // above zero.
             return progress.stage != CheckStage::PasswordEntries || progress.examined == 0;
         }});
    EXPECT_EQ(stopped.outcome, CheckOutcome::Cancelled);
    EXPECT_FALSE(reportedAfterStop);
    // Four calls are expected: one each for Administrators and Users, the password pass at zero
    // examined, and the call that stops the run. Because every user has an entry, no finding is
    // reported before the stop.
    EXPECT_EQ(calls, 4);
}

TEST(CheckDatabaseTest, MessagesAreTheProgramsOwn) {
    // The name is quoted exactly as given, with its apostrophe and comma unchanged.
    EXPECT_EQ(findingText({FindingKind::NoPasswordEntry, "O'Brien, Pat"}),
              "The user 'O'Brien, Pat' does not have an entry in your password file.  Would you "
              "like to delete this user?");
    EXPECT_EQ(findingText({FindingKind::NameTooLong, kName19}),
              "The user '" + kName19 +
                  "' has a login name that is too long.  Would you like to delete the user?");
    EXPECT_EQ(findingText({FindingKind::NoUsers, {}}),
              "You have no users.  Please create at least one user, then re-run this test.");
    EXPECT_EQ(findingText({FindingKind::NoAdministrators, {}}),
              "You have no administrators.  This is a security risk.  Without any assigned "
              "administrators, anybody can open Doorwarden Administration.  You should assign an "
              "administrator as soon as you can.");
}

}  // namespace
}  // namespace dw
