#include "userdb/entrymatch.h"

#include <algorithm>
#include <bit>
#include <string>
#include <unordered_map>

#include "platform/text1252.h"
#include "platform/textfile.h"
#include "userdb/foldedkey.h"
#include "userdb/userfiles.h"

namespace dw {
namespace {

// About this many names per group: their table and keys stay within a core's cache.
constexpr std::size_t kNamesPerGroup = 8192;
// A line's place in namesUser_, with this bit set when the key is a password line's prefix.
constexpr std::uint32_t kPasswordProbe = 0x8000'0000u;

// A key to look up: a line's first `length` bytes.
struct Probe {
    const char* text;
    std::uint32_t length;
    std::uint32_t id;  // the line's place, with kPasswordProbe for a password line's prefix
};

// Names longer than kFoldedBytes, upper-cased, with the users who bear each.
using LongNames = std::unordered_map<std::string, std::vector<std::size_t>>;

class EntryMatchBuilder {
  public:
    EntryMatchBuilder(std::span<const std::string_view> names,
                      std::vector<std::uint8_t>& hasPassword, std::vector<std::uint8_t>& namesUser)
        : names_(names), hasPassword_(hasPassword), namesUser_(namesUser) {
        shortNames_.reserve(names.size());
        for (std::size_t user = 0; user < names.size(); ++user) addName(names[user], user);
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

    void match() {
        matchLongKeys();
        const std::size_t groupsWanted =
            std::max<std::size_t>(1, shortNames_.size() / kNamesPerGroup);
        const auto bits = static_cast<unsigned>(std::countr_zero(std::bit_ceil(groupsWanted)));
        const KeyGroups names = dealKeys(shortNames_.size(), bits, [this](std::size_t i) {
            return foldKey(names_[shortNames_[i]], shortNames_[i], upper_);
        });
        const KeyGroups probes = dealKeys(probes_.size(), bits, [this](std::size_t i) {
            const Probe& probe = probes_[i];
            return foldKey({probe.text, probe.length}, probe.id, upper_);
        });
        for (std::size_t g = 0; g + 1 < names.starts.size(); ++g) {
            matchGroup(
                {names.keys.get() + names.starts[g], names.keys.get() + names.starts[g + 1]},
                {probes.keys.get() + probes.starts[g], probes.keys.get() + probes.starts[g + 1]});
        }
    }

    void expectLines(std::size_t lines) { probes_.reserve(lines); }

  private:
    void addName(std::string_view name, std::size_t user) {
        longest_ = std::max(longest_, name.size());
        if (name.size() <= kFoldedBytes) {
            shortNames_.push_back(static_cast<std::uint32_t>(user));
        } else {
            longNames_[upper1252(name)].push_back(user);
        }
    }

    void addKey(std::string_view key, std::uint32_t probe) {
        if (key.size() <= kFoldedBytes) {
            probes_.push_back({key.data(), static_cast<std::uint32_t>(key.size()), probe});
        } else if (!longNames_.empty()) {
            longProbes_.emplace_back(upper1252(key), probe);
        }
    }

    void record(std::uint32_t probe) { namesUser_[probe & ~kPasswordProbe] = 1; }

    void matchLongKeys() {
        for (const auto& [key, probe] : longProbes_) {
            const auto found = longNames_.find(key);
            if (found == longNames_.end()) continue;
            record(probe);
            if ((probe & kPasswordProbe) == 0) continue;
            for (std::size_t user : found->second) hasPassword_[user] = 1;
        }
    }

    // One group: a table of its names, probed by its keys.
    void matchGroup(std::span<const FoldedKey> names, std::span<const FoldedKey> probes) {
        const std::size_t capacity = std::bit_ceil(std::max<std::size_t>(16, names.size() * 2));
        const std::size_t mask = capacity - 1;
        table_.assign(capacity, 0);
        firstEqual_.resize(names.size());
        const auto slotOf = [&](const FoldedKey& key) {
            std::size_t slot = hashOf(key) & mask;
            while (table_[slot] != 0 && !sameKey(names[table_[slot] - 1], key)) {
                slot = (slot + 1) & mask;
            }
            return slot;
        };
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::size_t slot = slotOf(names[i]);
            if (table_[slot] == 0) table_[slot] = static_cast<std::uint32_t>(i + 1);
            firstEqual_[i] = table_[slot] - 1;
        }
        passwordFound_.assign(names.size(), 0);
        for (const FoldedKey& probe : probes) {
            const std::uint32_t entry = table_[slotOf(probe)];
            if (entry == 0) continue;
            record(probe.id);
            if ((probe.id & kPasswordProbe) != 0) passwordFound_[entry - 1] = 1;
        }
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (passwordFound_[firstEqual_[i]] != 0) hasPassword_[names[i].id] = 1;
        }
    }

    const UpperTable& upper_ = upperTable();
    std::span<const std::string_view> names_;
    std::vector<std::uint8_t>& hasPassword_;
    std::vector<std::uint8_t>& namesUser_;
    std::size_t longest_ = 0;
    std::vector<std::uint32_t> shortNames_;  // users whose names are folded into words
    std::vector<Probe> probes_;
    LongNames longNames_;
    std::vector<std::pair<std::string, std::uint32_t>> longProbes_;
    // One group's table (a name's place plus one, 0 when empty), reused from group to group.
    std::vector<std::uint32_t> table_;
    std::vector<std::uint32_t> firstEqual_;  // per name of the group: the first equal to it
    std::vector<std::uint8_t> passwordFound_;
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
    builder.expectLines(mostLines);
    for (const EntryLines& file : files) {
        firstLineOf_.push_back(namesUser_.size());
        forEachNonEmptyLine(file.content, [&](std::string_view line) {
            builder.addLine(file, line, namesUser_.size());
            namesUser_.push_back(0);
        });
    }
    builder.match();
}

}  // namespace dw
