#include "cli/importfile.h"

#include <csv.h>

#include <variant>

#include "cli/newusertext.h"
#include "platform/text1252.h"
#include "platform/textfile.h"

namespace dw::cli {
namespace {

struct Fields {
    std::vector<std::string> values;
};

void onField(void* data, std::size_t length, void* fields) {
    static_cast<Fields*>(fields)->values.emplace_back(static_cast<const char*>(data), length);
}
void onRecordEnd(int, void*) {}
int noBlanksAreSpace(unsigned char) {
    return 0;
}

// The fields of one line; nullopt when the line is not valid CSV (a quote that is not closed,
// or text after a closing quote).
std::optional<std::vector<std::string>> splitLine(const std::string& line) {
    csv_parser parser{};
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) return std::nullopt;
    csv_set_space_func(&parser, noBlanksAreSpace);
    Fields fields;
    const bool parsed = csv_parse(&parser, line.data(), line.size(), onField, onRecordEnd,
                                  &fields) == line.size() &&
                        csv_fini(&parser, onField, onRecordEnd, &fields) == 0;
    csv_free(&parser);
    if (!parsed) return std::nullopt;
    return std::move(fields.values);
}

constexpr std::string_view kWrongFields =
    "A line holds a name, a password and optionally the rights, separated by commas.";

// The user of one line, or the reason it is none.
std::variant<NewUser, std::string> userOfLine(const std::string& line) {
    const auto fields = splitLine(line);
    if (!fields) return std::string("The line is not valid CSV.");
    if (fields->size() < 2 || fields->size() > 3) return std::string(kWrongFields);
    const std::optional<std::string> name = utf8To1252((*fields)[0]);
    if (!name) return std::string(kNameNotStorable);
    const std::optional<std::string> password = utf8To1252((*fields)[1]);
    if (!password) return std::string(kPasswordNotStorable);
    const std::optional<Rights> rights =
        parseRights(fields->size() == 3 ? std::string_view((*fields)[2]) : std::string_view());
    if (!rights) {
        return rightsRefusalText((*fields)[2]);
    }
    return NewUser{*name, *password, *rights};
}

}  // namespace

std::optional<Rights> parseRights(std::string_view letters) {
    Rights rights;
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

ImportFile readImportFile(std::istream& in) {
    ImportFile file;
    LineReader lines(in);
    std::string line;
    for (std::size_t number = 1; lines.next(line); ++number) {
        if (line.empty()) continue;
        auto user = userOfLine(line);
        if (auto* added = std::get_if<NewUser>(&user)) {
            file.users.push_back({number, std::move(*added)});
        } else {
            file.problems.push_back({number, std::get<std::string>(std::move(user))});
        }
    }
    return file;
}

}  // namespace dw::cli
