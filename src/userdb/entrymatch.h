#pragma once
// Which users have a password line, and which lines of the other per-user files name a user,
// found together in one sweep over the files' lines.
//
// The names go into one table (nametable.h), and every line's key is looked up in it as the
// sweep reaches the line: nothing is kept per line but whether it names a user.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace dw {

// A file whose lines may name users, and the rule they name them by. Lines are counted among
// the non-empty ones.
struct EntryLines {
    enum class Rule {
        WholeLine,  // a flag file: the line is the name, case aside
        Password,   // pfile.ini: the line begins with the name and the separator, case aside
    };
    Rule rule;
    std::string_view content;
};

class EntryMatch {
  public:
    // `names` are the non-empty lines of usernams.ini. Names and files must outlive the call only.
    EntryMatch(std::span<const std::string_view> names, std::span<const EntryLines> files);

    // Whether some password line belongs to the user at this index of `names`.
    bool hasPasswordLine(std::size_t user) const { return hasPassword_[user] != 0; }
    // Whether the non-empty line at this index of files[file] names a user.
    bool namesUser(std::size_t file, std::size_t line) const {
        return namesUser_[firstLineOf_[file] + line] != 0;
    }

    // How many non-empty lines files[file] holds.
    std::size_t lineCount(std::size_t file) const {
        const std::size_t next =
            file + 1 < firstLineOf_.size() ? firstLineOf_[file + 1] : namesUser_.size();
        return next - firstLineOf_[file];
    }

  private:
    std::vector<std::uint8_t> hasPassword_;  // per user
    std::vector<std::uint8_t> namesUser_;    // per line of every file, end to end
    std::vector<std::size_t> firstLineOf_;   // per file, its first line's place in namesUser_
};

}  // namespace dw
