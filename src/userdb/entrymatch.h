#pragma once
// Which users have a password line, and which lines of the other per-user files name a user.
//
// The names of usernams.ini go into one table (nametable.h), which refers to them where they
// stand in the file's bytes; the lines of every other file are then matched a block at a time
// as the file is read. Nothing is kept per line: a million users' files need not be held in
// memory, and every new page of memory costs time to map.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "userdb/nametable.h"

namespace dw {

// The rule by which a file's lines name users.
enum class EntryRule {
    WholeLine,  // a flag file: the line is the name, case aside
    Password,   // pfile.ini: the line begins with the name and the separator, case aside
};

class EntryMatch {
  public:
    // `names` is the content of usernams.ini, which must outlive the match and be smaller than
    // 4 GiB: its non-empty lines are the users, in order.
    explicit EntryMatch(std::string_view names);
    EntryMatch(const EntryMatch&) = delete;
    EntryMatch& operator=(const EntryMatch&) = delete;

    std::size_t userCount() const { return spans_.size(); }
    std::string_view name(std::size_t user) const {
        return names_.substr(spans_[user].start, spans_[user].length);
    }

    // A non-empty line that names no user, with its index among those of `lines` from 0.
    struct Stranger {
        std::size_t index;
        std::string_view line;
    };
    // Matches the non-empty lines of `lines`: returns how many there are, and adds each that
    // names no user to `strangers`, in order. A password line that names a user gives that user
    // (and every user of the same name) a password line.
    std::size_t match(EntryRule rule, std::string_view lines, std::vector<Stranger>& strangers);

    // Whether some password line matched so far belongs to the user.
    bool hasPasswordLine(std::size_t user) const;

  private:
    struct Span {
        std::uint32_t start;
        std::uint32_t length;
    };
    class Matching;

    static std::vector<Span> spansOf(std::string_view names);

    bool passwordAt(std::uint32_t start) const {
        return ((passwordAt_[start / 64] >> (start % 64)) & 1u) != 0;
    }

    std::string_view names_;
    std::vector<Span> spans_;  // per user: the name's place in names_
    NameTable table_;          // the names up to kFoldedBytes long
    std::size_t longest_ = 0;
    // Longer names, upper-cased, with where each of their bearers begins.
    std::unordered_map<std::string, std::vector<std::uint32_t>> longNames_;
    // Where a name the table holds under an earlier user begins, by where it begins itself.
    std::unordered_map<std::uint32_t, std::uint32_t> firstBearer_;
    // One bit per byte of names_: set where a name begins that a password line names.
    std::vector<std::uint64_t> passwordAt_;
    // Per line of the block being matched: whether it names a user; kept from block to block.
    std::vector<std::uint8_t> named_;
    std::vector<std::string_view> lines_;
};

}  // namespace dw
