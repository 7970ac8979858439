/*
 * Keeps only the names of aprefs.ini that match a line of usernams.ini, case aside, for counting
 * and offering administrators. ReadAdministratorNames opens aprefs.ini, creating it once if it
 * cannot be opened. It then takes the file's non-empty comma-separated fields and filters them
 * through that match.
 */
#include "userdb/administrators.h"

#include <istream>
#include <memory>
#include <unordered_set>

#include "platform/text1252.h"
#include "platform/textfile.h"

namespace dw {

std::vector<std::string> administratorsWhoAreUsers(const std::vector<std::string>& listed,
                                                   std::string_view userNamesContent) {
    // Administrators are few and users may be a million: the users are scanned once against
    // the administrators' keys, with one buffer for every upper-cased name.
    std::unordered_set<std::string> wanted;
    for (const std::string& name : listed) wanted.insert(upper1252(name));
    std::unordered_set<std::string> found;
    std::string key;
    for (std::string_view line : nonEmptyLines(userNamesContent)) {
        // Once every wanted key has been seen, the rest of the file cannot add one, so the scan
        // stops early.
        if (found.size() == wanted.size()) break;
        // One buffer is reused for every line, so no new string is made per user.
        key.assign(line);
        for (char& c : key) c = upper1252(c);
        if (wanted.count(key) != 0) found.insert(key);
    }
    std::vector<std::string> users;
    // Walking `listed` rather than `found` keeps the file's order and duplicates: a name listed
    // twice is returned twice.
    for (const std::string& name : listed) {
        if (found.count(upper1252(name)) != 0) users.push_back(name);
    }
    return users;
}

std::vector<std::string> administratorsWhoAreUsers(const UserDatabase& database,
                                                   const std::vector<std::string>& listed) {
    const std::optional<std::string> content = database.readContent(UserFile::Names);
    if (!content) return listed;
    return administratorsWhoAreUsers(listed, *content);
}

long long countAdministrators(const UserDatabase& database, std::string_view userNamesContent) {
    std::optional<std::vector<std::string>> lines = database.readLines(UserFile::Admins);
    if (!lines) return 0;
    // An empty line would add an empty key that no user line matches. found could then never reach
    // the size of wanted, and the early stop would never fire.
    std::erase_if(*lines, [](const std::string& line) { return line.empty(); });
    return static_cast<long long>(administratorsWhoAreUsers(*lines, userNamesContent).size());
}

namespace {

std::vector<std::string> nonEmptyFields(std::istream& in) {
    FieldReader fields(in);
    std::vector<std::string> listed;
    std::string field;
    while (fields.next(field)) {
        if (!field.empty()) listed.push_back(field);
    }
    return listed;
}

}  // namespace

AdministratorNames ReadAdministratorNames(UserDatabase& database) {
    AdministratorNames read;
    const Path file = database.pathOf(UserFile::Admins);
    std::unique_ptr<std::istream> in = database.files().openRead(file);
    if (!in) {
        read.repairTried = true;
        // A failed repair is returned as it is, with repairTried already set.
        read.status = database.createIfMissing(UserFile::Admins);
        if (!read.status.ok()) return read;
        in = database.files().openRead(file);
        if (!in) {
            // Created but still unreadable: trying again would never end.
            read.status = Status::failure(InstallFile::Admins, FileOperation::Read);
            return read;
        }
    }
    std::vector<std::string> listed = nonEmptyFields(*in);
    in.reset();
    // A name left in aprefs.ini without its user is nobody to log in as.
    read.names = administratorsWhoAreUsers(database, listed);
    return read;
}

}  // namespace dw
