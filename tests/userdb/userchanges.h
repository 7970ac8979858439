/*
 * Supplies the fixed list of user changes that the all-or-nothing tests replay under every fault,
 * each a name for the trace and a callable that runs one change on a fixture over FaultyFileSystem
 * and returns its Status. The add, rename and User Options cases return a result with an outcome,
 * so they pass through statusOf, which records a test failure when the outcome is AlreadyExists
 * and still hands back the status. userChanges builds the list on its first call and returns that
 * same vector afterwards.
 */
#pragma once
// The changes of one user that the all-or-nothing tests put through every kind of failure, each
// on an installation where Bob is a user with an entry in every file it touches.

#include <functional>
#include <vector>

#include "support/faultyfilesystem.h"
#include "userdb/adduser.h"
#include "userdb/deleteuser.h"
#include "userdb/edituser.h"
#include "userdb/userdbfixture.h"
#include "userdb/userrights.h"

namespace dw::test {

struct UserChangeCase {
    const char* name;
    std::function<Status(UserDbFixture<FaultyFileSystem>&)> run;
};

// Overloads exist only because the three result types are distinct; each checks its own
// AlreadyExists value, then returns the Status unchanged, so a change that hit an existing name is
// flagged rather than read as a plain success.
inline Status statusOf(const AddResult& result) {
    EXPECT_NE(result.outcome, AddOutcome::AlreadyExists);
    return result.status;
}
inline Status statusOf(const RenameResult& result) {
    EXPECT_NE(result.outcome, RenameOutcome::AlreadyExists);
    return result.status;
}
inline Status statusOf(const SaveResult& result) {
    EXPECT_NE(result.outcome, SaveOutcome::AlreadyExists);
    return result.status;
}

// One Rights value shared by every case that sets rights, so the add, rights and User Options
// cases all apply the same flags.
inline const Rights kEveryFlagChanges{true, false, false, true, false};

inline const std::vector<UserChangeCase>& userChanges() {
    using Fixture = UserDbFixture<FaultyFileSystem>;
    // A function-local static is built once, on first use, and lives until the program ends, so
    // the returned reference stays valid across every test that iterates it.
    static const std::vector<UserChangeCase> changes = {
        {"add, Next",
         [](Fixture& f) {
             // The two add cases differ only in Placement, Last here and First below, so both ends
             // of the files are written.
             return statusOf(
                 AddUser(f.db, f.logs, {"Carol", "abc", kEveryFlagChanges}, Placement::Last));
         }},
        {"add, Done",
         [](Fixture& f) {
             return statusOf(
                 AddUser(f.db, f.logs, {"Carol", "abc", kEveryFlagChanges}, Placement::First));
         }},
        {"Delete command",
         [](Fixture& f) { return DeleteUser(f.db, f.logs, "bob", RepairEntry::Remove); }},
        {"delete by the database check",
         [](Fixture& f) { return DeleteUser(f.db, f.logs, "bob"); }},
        {"rename", [](Fixture& f) { return statusOf(RenameUser(f.db, f.logs, "bob", "Carol")); }},
        {"rights",
         [](Fixture& f) {
             return ApplyRights(f.db, f.logs, "Carol", kEveryFlagChanges, RightsLog::EachRight,
                                {"bob"});
         }},
        {"password", [](Fixture& f) { return ChangePassword(f.db, f.logs, "bob", "xyz"); }},
        {"User Options Save: rename, password and rights",
         [](Fixture& f) {
             return statusOf(
                 SaveUserOptions(f.db, f.logs, "bob", {"Carol", "xyz", kEveryFlagChanges}));
         }},
    };
    return changes;
}

}  // namespace dw::test
