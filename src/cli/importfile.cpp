/*
 * Reads the import file line by line into users and per-line problems, going on past bad lines so
 * that all of them can be reported. Each line goes through the CSV splitter; then userOfLine
 * converts the name and password to Windows-1252 and parses the rights letters. A good line
 * becomes an ImportedUser and a bad one a LineProblem holding its reason, both tagged with the
 * line number.
 */
#include "cli/importfile.h"

#include <variant>

#include "cli/csvline.h"
#include "cli/newusertext.h"
#include "platform/text1252.h"
#include "platform/textfile.h"

namespace dw::cli {
namespace {

constexpr std::string_view kWrongFields =
    "A line holds a name, a password and optionally the rights, separated by commas.";

// A field as Windows-1252; nullopt when UTF-8 text holds a character Windows-1252 cannot.
std::optional<std::string> fieldText(const std::string& field, ImportEncoding encoding) {
    // Windows-1252 input is already in the stored encoding and passes unchanged; only UTF-8 needs
    // converting, which can fail.
    if (encoding == ImportEncoding::Windows1252) return field;
    return utf8To1252(field);
}

// The header a spreadsheet writes above the users, in any case.
bool isHeader(const std::vector<std::string>& fields) {
    // Only two or three fields can be a header, compared by position after lower1252:
    // "name,password" matches, "name,rights" does not.
    if (fields.size() < 2 || fields.size() > 3) return false;
    const char* const names[] = {"name", "password", "rights"};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (lower1252(fields[i]) != names[i]) return false;
    }
    return true;
}

// The user of one line, or the reason it is none.
std::variant<NewUser, std::string> userOfLine(const std::vector<std::string>* fields,
                                              ImportEncoding encoding) {
    // A null pointer stands for a line the splitter could not read.
    if (!fields) return std::string("The line is not valid CSV.");
    if (fields->size() < 2 || fields->size() > 3) return std::string(kWrongFields);
    const std::optional<std::string> name = fieldText((*fields)[0], encoding);
    if (!name) return std::string(kNameNotStorable);
    const std::optional<std::string> password = fieldText((*fields)[1], encoding);
    if (!password) return std::string(kPasswordNotStorable);
    const std::optional<Rights> rights =
        parseRights(fields->size() == 3 ? std::string_view((*fields)[2]) : std::string_view());
    if (!rights) {
        // rightsRefusalText takes UTF-8, so a Windows-1252 field is converted back first.
        return rightsRefusalText(encoding == ImportEncoding::Utf8 ? (*fields)[2]
                                                                  : utf8From1252((*fields)[2]));
    }
    return NewUser{*name, *password, *rights};
}

}  // namespace

std::optional<Rights> parseRights(std::string_view letters) {
    Rights rights;
    // Repeated letters are harmless, and one unknown letter refuses the whole field: "adx" sets
    // administrator and disabled, then fails at x.
    for (char letter : letters) {
        switch (lower1252(letter)) {
            case 'a':
                rights.administrator = true;
                break;
            case 'd':
                rights.mayLogIn = false;
                break;
            case 'n':
                rights.mayChangePassword = false;
                break;
            case 'm':
                rights.mustChangePassword = true;
                break;
            case 'r':
                rights.repairAccount = true;
                break;
            default:
                return std::nullopt;
        }
    }
    return rights;
}

ImportFile readImportFile(std::istream& in, const ImportFormat& format) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    ImportFile file;
    LineReader lines(in);
    std::string line;
    // number counts every line read, including skipped empty lines and the header, so reported
    // numbers match the file's own lines.
    for (std::size_t number = 1; lines.next(line); ++number) {
        if (number == 1 && format.encoding == ImportEncoding::Utf8 &&
            line.starts_with(kByteOrderMark)) {
            line.erase(0, kByteOrderMark.size());
        }
        // Only exactly empty lines are skipped; a line of blanks is split and judged like any
        // other.
        if (line.empty()) continue;
        const auto fields = splitCsvLine(line, format.separator);
        if (number == 1 && fields && isHeader(*fields)) continue;
        auto user = userOfLine(fields ? &*fields : nullptr, format.encoding);
        if (auto* added = std::get_if<NewUser>(&user)) {
            file.users.push_back({number, std::move(*added)});
        } else {
            file.problems.push_back({number, std::get<std::string>(std::move(user))});
        }
    }
    return file;
}

}  // namespace dw::cli
