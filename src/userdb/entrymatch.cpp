#include "userdb/entrymatch.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/text1252.h"
#include "platform/textfile.h"
#include "userdb/foldedkey.h"
#include "userdb/nametable.h"
#include "userdb/userfiles.h"

namespace dw {
namespace {

// A line's place in namesUser_, with this bit set when the key is a password line's prefix.
constexpr std::uint32_t kPasswordProbe = 0x8000'0000u;

// Names longer than kFoldedBytes, upper-cased, with the users who bear each.
using LongNames = std::unordered_map<std::string, std::vector<std::size_t>>;

// A line's key against the table: found, it names a user.
class FindBearer {
  public:
    FindBearer(const NameTable& table, std::vector<std::uint8_t>& hasPassword,
               std::vector<std::uint8_t>& namesUser)
        : table_(table), hasPassword_(hasPassword), namesUser_(namesUser) {}

    void operator()(const HashedKey& key) const { found(key.key.id, table_.find(key)); }

    void found(std::uint32_t probe, std::size_t user) const {
        if (user == NameTable::kNobody) return;
        namesUser_[probe & ~kPasswordProbe] = 1;
        if ((probe & kPasswordProbe) != 0) hasPassword_[user] = 1;
    }

  private:
    const NameTable& table_;
    std::vector<std::uint8_t>& hasPassword_;
    std::vector<std::uint8_t>& namesUser_;
};

class EntryMatchBuilder {
  public:
    EntryMatchBuilder(std::span<const std::string_view> names,
                      std::vector<std::uint8_t>& hasPassword, std::vector<std::uint8_t>& namesUser)
        : table_(names.size()),
          hasPassword_(hasPassword),
          namesUser_(namesUser),
          finder_(table_, FindBearer(table_, hasPassword, namesUser)) {
        const auto insert = [this](const HashedKey& key) {
            const std::uint32_t first = table_.insert(key);
            if (first != key.key.id) sameAs_.emplace_back(key.key.id, first);
        };
        KeyPipeline<decltype(insert)> inserter(table_, insert);
        for (std::size_t user = 0; user < names.size(); ++user) {
            const std::string_view name = names[user];
            longest_ = std::max(longest_, name.size());
            if (name.size() <= kFoldedBytes) {
                inserter.add(foldKey(name, static_cast<std::uint32_t>(user), upper_));
            } else {
                longNames_[upper1252(name)].push_back(user);
            }
        }
        inserter.finish();
    }

    void addLine(const EntryLines& file, std::string_view line, std::size_t place) {
        if (file.rule == EntryLines::Rule::WholeLine) {
            if (line.size() <= longest_) addKey(line, static_cast<std::uint32_t>(place));
            return;
        }
        // Every prefix that ends before a separator may be a user's name; none longer than the
        // longest name can be.
        const std::size_t limit = std::min(line.size(), longest_ + 1);
        for (std::size_t i = 0; i < limit; ++i) {
            if (line[i] != kPasswordSeparator) continue;
            addKey(line.substr(0, i), static_cast<std::uint32_t>(place) | kPasswordProbe);
        }
    }

    // Once every line has been added.
    void finish() {
        finder_.finish();
        const FindBearer found(table_, hasPassword_, namesUser_);
        for (const auto& [key, probe] : longProbes_) {
            const auto bearers = longNames_.find(key);
            if (bearers == longNames_.end()) continue;
            for (std::size_t user : bearers->second) found.found(probe, user);
        }
        // A name borne by several users is in the table once, under its first bearer.
        for (const auto& [user, first] : sameAs_) hasPassword_[user] = hasPassword_[first];
    }

  private:
    void addKey(std::string_view key, std::uint32_t probe) {
        if (key.size() <= kFoldedBytes) {
            finder_.add(foldKey(key, probe, upper_));
        } else if (!longNames_.empty()) {
            longProbes_.emplace_back(upper1252(key), probe);
        }
    }

    const UpperTable& upper_ = upperTable();
    NameTable table_;
    std::vector<std::uint8_t>& hasPassword_;
    std::vector<std::uint8_t>& namesUser_;
    KeyPipeline<FindBearer> finder_;
    std::size_t longest_ = 0;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> sameAs_;  // (user, first bearer)
    LongNames longNames_;
    std::vector<std::pair<std::string, std::uint32_t>> longProbes_;
};

}  // namespace

EntryMatch::EntryMatch(std::span<const std::string_view> names, std::span<const EntryLines> files)
    : hasPassword_(names.size(), 0) {
    // Room for every line at once: a million lines are not copied again and again as they come.
    // Counting the lines exactly would cost one more pass over every file, so the room is a
    // bound: a line takes at least two bytes with its end, and a sound file holds at most one
    // line per user. A file beyond that grows its room as it comes.
    std::size_t mostLines = 0;
    for (const EntryLines& file : files) {
        mostLines += std::min(file.content.size() / 2 + 1, names.size() + 1);
    }
    namesUser_.reserve(mostLines);
    EntryMatchBuilder builder(names, hasPassword_, namesUser_);
    for (const EntryLines& file : files) {
        firstLineOf_.push_back(namesUser_.size());
        forEachNonEmptyLine(file.content, [&](std::string_view line) {
            builder.addLine(file, line, namesUser_.size());
            namesUser_.push_back(0);
        });
    }
    builder.finish();
}

}  // namespace dw
