// The import file's reader under arbitrary bytes.
#include <sstream>

#include "cli/importfile.h"
#include "fuzz/fuzz_targets.h"
#include "platform/text1252.h"

namespace dw::fuzz {
namespace {

// The first input byte chooses one of these four separators.
constexpr char kSeparators[] = {',', ';', '\t', '|'};

// Bit 0 chooses the encoding (1 means Windows-1252), and the remaining bits pick a separator
// modulo 4. For example, pick 0x07 gives Windows-1252 and 7>>1=3, which is '|'.
cli::ImportFormat formatOf(unsigned char pick) {
    cli::ImportFormat format;
    format.encoding =
        (pick & 1) != 0 ? cli::ImportEncoding::Windows1252 : cli::ImportEncoding::Utf8;
    format.separator = kSeparators[(pick >> 1) % sizeof kSeparators];
    return format;
}

// Inner quotes are doubled, so the field a"b is written as "a""b".
std::string quoted(const std::string& field) {
    std::string text = "\"";
    for (char c : field) text += c == '"' ? std::string("\"\"") : std::string(1, c);
    return text + '"';
}

// Each right adds one letter in a fixed order, so two sets of rights compare equal as strings
// exactly when all five flags match.
std::string letters(const Rights& rights) {
    std::string text;
    if (rights.administrator) text += 'a';
    if (!rights.mayLogIn) text += 'd';
    if (!rights.mayChangePassword) text += 'n';
    if (rights.mustChangePassword) text += 'm';
    if (rights.repairAccount) text += 'r';
    return text;
}

// The user as one line of the file, in the file's encoding and separator.
std::string lineOf(const NewUser& user, const cli::ImportFormat& format) {
    // The names are held as Windows-1252, so they are converted to UTF-8 only when the format asks
    // for UTF-8.
    const bool utf8 = format.encoding == cli::ImportEncoding::Utf8;
    const std::string name = utf8 ? utf8From1252(user.name) : user.name;
    const std::string password = utf8 ? utf8From1252(user.password) : user.password;
    return quoted(name) + format.separator + quoted(password) + format.separator +
           letters(user.rights);
}

bool sameUser(const NewUser& a, const NewUser& b) {
    return a.name == b.name && a.password == b.password && letters(a.rights) == letters(b.rights);
}

}  // namespace

std::string csvImport(std::string_view bytes) {
    // An empty input has no byte to choose a format from, so it passes without a read.
    if (bytes.empty()) return {};
    const cli::ImportFormat format = formatOf(static_cast<unsigned char>(bytes.front()));
    std::istringstream in{std::string(bytes.substr(1))};
    const cli::ImportFile file = cli::readImportFile(in, format);

    std::size_t previous = 0;
    std::size_t users = 0;
    std::size_t problems = 0;
    // Users and problems together cover each line at most once, in file order.
    while (users < file.users.size() || problems < file.problems.size()) {
        const bool userNext = problems == file.problems.size() ||
                              (users < file.users.size() &&
                               file.users[users].lineNumber < file.problems[problems].lineNumber);
        const std::size_t line =
            userNext ? file.users[users++].lineNumber : file.problems[problems++].lineNumber;
        if (line <= previous) return "line numbers out of order or repeated";
        previous = line;
    }
    for (const cli::ImportedUser& entry : file.users) {
        const NewUser& user = entry.user;
        if (user.name.find_first_of("\r\n") != std::string::npos ||
            user.password.find_first_of("\r\n") != std::string::npos) {
            return "a field holds a line end";
        }
        // Written back as one quoted line after an empty one (so never taken for a header),
        // the user reads the same.
        std::istringstream again("\r\n" + lineOf(user, format) + "\r\n");
        const cli::ImportFile reread = cli::readImportFile(again, format);
        if (reread.users.size() != 1 || !reread.problems.empty() ||
            !sameUser(reread.users.front().user, user)) {
            return "a user written back does not read the same";
        }
    }
    return {};
}

}  // namespace dw::fuzz
