#pragma once
// The file the import command reads: one user per line, "name,password[,rights]", CSV with
// double quotes (a field in quotes may hold commas, and "" stands for one quote). Text is
// UTF-8 or Windows-1252. Nothing around a field is trimmed: blanks belong to the name or the
// password. As spreadsheets save it, a UTF-8 file may start with a byte-order mark, the
// separator may be another character (a semicolon), and the first line may be a header:
// name,password or name,password,rights, in any case; these are skipped.
//
// The rights are letters, in any order and either case, each changing one of the New User
// dialog's starting boxes: a administrator, d may not log in (disabled), n may not change the
// password, m must change the password at the next log-in, r repair account. Without letters
// the user may log in and change the password. Exactly empty lines are skipped.

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "userdb/adduser.h"

namespace dw::cli {

struct ImportedUser {
    std::size_t lineNumber;  // from 1
    NewUser user;            // Windows-1252
};

struct LineProblem {
    std::size_t lineNumber;
    std::string text;  // Windows-1252
};

struct ImportFile {
    std::vector<ImportedUser> users;    // the lines that read as a user, in file order
    std::vector<LineProblem> problems;  // the lines that do not, in file order
};

enum class ImportEncoding { Utf8, Windows1252 };

struct ImportFormat {
    ImportEncoding encoding = ImportEncoding::Utf8;
    char separator = ',';
};

ImportFile readImportFile(std::istream& in, const ImportFormat& format = {});

// The rights column; nullopt when it holds anything but the five letters.
std::optional<Rights> parseRights(std::string_view letters);

}  // namespace dw::cli
