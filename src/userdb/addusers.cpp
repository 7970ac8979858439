#include "userdb/addusers.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "logs/messages.h"
#include "platform/text1252.h"
#include "platform/textfile.h"
#include "userdb/keyset.h"
#include "userdb/password.h"
#include "userdb/userchange.h"
#include "userdb/userrights.h"

namespace dw {
namespace {

// The batch's names (upper-cased) that usernams.ini already lists. The batch's names are looked
// for among the users, not the users put in a set: a batch of thousands against a million
// users then makes no string per user.
std::unordered_set<std::string> namesTaken(std::string_view existingNames,
                                           const std::vector<NewUser>& users) {
    std::vector<std::string> keys;
    keys.reserve(users.size());
    for (const NewUser& user : users) keys.push_back(upper1252(user.name));
    const KeySet batch(std::vector<std::string_view>(keys.begin(), keys.end()));
    std::unordered_set<std::string> taken;
    std::string key;
    for (std::string_view line : nonEmptyLines(existingNames)) {
        key.clear();
        for (char c : line) key += upper1252(c);
        if (batch.contains(key)) taken.insert(key);
    }
    return taken;
}

// Refusals in batch order; usernams.ini is read once whatever the size of the batch.
std::vector<BatchRefusal> refusalsOf(std::string_view existingNames,
                                     const std::vector<NewUser>& users) {
    const std::unordered_set<std::string> taken = namesTaken(existingNames, users);
    std::unordered_set<std::string> inBatch;
    inBatch.reserve(users.size());
    std::vector<BatchRefusal> refusals;
    for (std::size_t i = 0; i < users.size(); ++i) {
        if (auto refusal = checkNewUserFields(users[i])) {
            refusals.push_back({i, *refusal});
            continue;
        }
        const std::string key = upper1252(users[i].name);
        if (taken.count(key) != 0) {
            refusals.push_back({i, NewUserRefusal::AlreadyExists});
        } else if (!inBatch.insert(key).second) {
            refusals.push_back({i, NewUserRefusal::RepeatedInBatch});
        }
    }
    return refusals;
}

// One rewrite of a flag file for the whole batch. The names of a batch differ (case aside), so
// adding or removing them one after the other comes to this: a line of a user who is not
// listed goes, a line of a listed user stays, and each listed user without a line gets one at
// the end, in batch order.
Status applyBatchFlag(UserDatabase& database, UserFile file, const std::vector<NewUser>& users) {
    std::unordered_map<std::string, std::size_t> userOf;  // upper-cased name -> batch index
    std::vector<bool> listed(users.size());
    bool anyListed = false;
    for (std::size_t i = 0; i < users.size(); ++i) {
        for (const FlagSetting& setting : flagSettings(users[i].rights)) {
            if (setting.file == file) listed[i] = setting.listed;
        }
        anyListed = anyListed || listed[i];
        userOf.emplace(upper1252(users[i].name), i);
    }
    return database.rewriteEach(file, anyListed,
                                [&](const LineSource& lines, const LineSink& write) {
                                    std::vector<bool> present(users.size());
                                    std::string line;
                                    while (lines(line)) {
                                        const auto user = userOf.find(upper1252(line));
                                        if (user == userOf.end()) {
                                            write(line);
                                        } else if (listed[user->second]) {
                                            present[user->second] = true;
                                            write(line);
                                        }
                                    }
                                    for (std::size_t i = 0; i < users.size(); ++i) {
                                        if (listed[i] && !present[i]) write(users[i].name);
                                    }
                                });
}

// The seven files as steps of one change: nothing is written before every file is known to be
// replaceable, and a step that fails puts back every file written before it.
Status writeBatch(UserDatabase& database, EventLogs& logs, const std::vector<NewUser>& users,
                  const BatchProgress& progress) {
    UserChange change(database);
    for (UserFile file : {UserFile::Names, UserFile::Passwords}) {
        if (Status status = change.prepare(file, Presence::MustExist, Writing::Append);
            !status.ok()) {
            return status;
        }
    }
    if (Status status = prepareRights(change); !status.ok()) return status;

    std::vector<std::string> names;
    std::vector<std::string> passwordLines;
    names.reserve(users.size());
    passwordLines.reserve(users.size());
    for (const NewUser& user : users) {
        names.push_back(user.name);
        passwordLines.push_back(upper1252(user.name) + EncodePassword(user.password));
    }
    std::vector<std::string> messages;
    messages.reserve(users.size());
    for (const NewUser& user : users) messages.push_back(logmsg::userAdded(user.name));
    change.logWhenMade(std::move(messages));
    std::size_t stepsDone = 0;
    const auto stepDone = [&] {
        if (progress) progress(++stepsDone, kBatchSteps);
    };
    const std::pair<UserFile, const std::vector<std::string>&> appended[] = {
        {UserFile::Names, names}, {UserFile::Passwords, passwordLines}};
    for (const auto& [file, lines] : appended) {
        Status status = change.step(file, [&] { return database.appendLines(file, lines); });
        if (!status.ok()) return status;
        stepDone();
    }
    for (const FlagSetting& setting : flagSettings(Rights{})) {
        Status status = change.step(setting.file,
                                    [&] { return applyBatchFlag(database, setting.file, users); });
        if (!status.ok()) return status;
        stepDone();
    }
    // A log that cannot be written never undoes the change; the result says so.
    return change.finish(logs);
}

}  // namespace

std::optional<std::vector<BatchRefusal>> CheckNewUsers(const UserDatabase& database,
                                                       const std::vector<NewUser>& users) {
    const auto names = database.readContent(UserFile::Names);
    if (!names) return std::nullopt;
    return refusalsOf(*names, users);
}

AddUsersResult AddUsers(UserDatabase& database, EventLogs& logs, const std::vector<NewUser>& users,
                        const BatchProgress& progress) {
    AddUsersResult result;
    auto refusals = CheckNewUsers(database, users);
    if (!refusals) {
        result.status = Status::failure(InstallFile::UserNames, FileOperation::Read);
        return result;
    }
    result.refusals = std::move(*refusals);
    if (!result.refusals.empty() || users.empty()) return result;
    result.status = writeBatch(database, logs, users, progress);
    if (!result.status.ok()) return result;
    if (progress) progress(kBatchSteps, kBatchSteps);
    return result;
}

}  // namespace dw
