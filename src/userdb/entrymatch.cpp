/*
 * Matches the lines of a user file against the names of usernams.ini. The constructor records each
 * non-empty name's byte span and folds each name of up to kFoldedBytes into a key, which a
 * KeyPipeline inserts into a hash table; longer names are kept in a map under their upper-cased
 * form. match sends each whole line, or each prefix ending at a password separator, through a
 * second pipeline. It marks which lines name a user and returns the others as strangers. Prefix
 * hits also set a bit at the matched name's offset, which hasPasswordLine reads later.
 */
#include "userdb/entrymatch.h"

#include <algorithm>

#include "platform/text1252.h"
#include "platform/textfile.h"
#include "userdb/foldedkey.h"
#include "userdb/userfiles.h"

namespace dw {
namespace {

// A key's id is the line's index in its block, with this bit set for a password line's prefix.
constexpr std::uint32_t kPasswordProbe = 0x8000'0000u;

}  // namespace

// One block's lines against the table: each key's result is recorded as it comes out of the
// pipeline, some keys after it went in.
class EntryMatch::Matching {
  public:
    explicit Matching(EntryMatch& match) : match_(match) {}

    // key.key.id is the probe: the line's index, with kPasswordProbe set for a password prefix.
    void operator()(const HashedKey& key) const {
        const std::uint32_t name = match_.table_.find(key);
        if (name != NameTable::kNobody) named(key.key.id, name);
    }

    void named(std::uint32_t probe, std::uint32_t name) const {
        // Masking off the password bit recovers the line index, so any match marks the line as
        // naming someone.
        match_.named_[probe & ~kPasswordProbe] = 1;
        // passwordAt_ is one bit per byte offset of names. A name at offset 130 sets bit 2 of word
        // 2.
        if ((probe & kPasswordProbe) != 0)
            match_.passwordAt_[name / 64] |= std::uint64_t{1} << (name % 64);
    }

  private:
    EntryMatch& match_;
};

std::vector<EntryMatch::Span> EntryMatch::spansOf(std::string_view names) {
    std::vector<Span> spans;
    // The count of newlines plus one bounds the number of lines, so the vector never grows.
    spans.reserve(static_cast<std::size_t>(std::count(names.begin(), names.end(), '\n')) + 1);
    forEachNonEmptyLine(names, [&](std::string_view name) {
        spans.push_back({static_cast<std::uint32_t>(name.data() - names.data()),
                         static_cast<std::uint32_t>(name.size())});
    });
    return spans;
}

EntryMatch::EntryMatch(std::string_view names)
    : names_(names), spans_(spansOf(names)), table_(names, spans_.size()) {
    // Sized names.size() / 64 + 1 words, so every offset, up to names.size() - 1, has its bit.
    passwordAt_.assign(names.size() / 64 + 1, 0);
    const UpperTable& upper = upperTable();
    const auto insert = [this](const HashedKey& key) {
        const std::uint32_t first = table_.insert(key);
        // When an earlier name already holds this folded key, insert returns that name's offset.
        // The mapping lets hasPasswordLine look at the first bearer's bit.
        if (first != key.key.id) firstBearer_.emplace(key.key.id, first);
    };
    KeyPipeline<decltype(insert)> inserter(table_, insert);
    for (const Span& span : spans_) {
        const std::string_view name = names.substr(span.start, span.length);
        longest_ = std::max(longest_, name.size());
        // Names too long to fold go to longNames_, each upper-cased form listing every offset that
        // bears it.
        if (name.size() <= kFoldedBytes) {
            inserter.add(foldKey(name, span.start, upper));
        } else {
            longNames_[upper1252(name)].push_back(span.start);
        }
    }
    // Flushes the keys still in the pipeline; without it the last names would be missing from the
    // table.
    inserter.finish();
}

std::size_t EntryMatch::match(EntryRule rule, std::string_view lines,
                              std::vector<Stranger>& strangers) {
    // named_ and lines_ are reset on each call, but passwordAt_ is not, so password bits from
    // earlier prefix-rule calls remain.
    named_.clear();
    lines_.clear();
    const UpperTable& upper = upperTable();
    const Matching matching(*this);
    KeyPipeline<Matching> finder(table_, matching);
    const auto addKey = [&](std::string_view key, std::uint32_t probe) {
        if (key.size() <= kFoldedBytes) {
            finder.add(foldKey(key, probe, upper));
            return;
        }
        // Long keys bypass the pipeline and mark every bearer at once through named.
        if (longNames_.empty()) return;
        const auto bearers = longNames_.find(upper1252(key));
        if (bearers == longNames_.end()) return;
        for (std::uint32_t name : bearers->second) matching.named(probe, name);
    };
    forEachNonEmptyLine(lines, [&](std::string_view line) {
        const auto place = static_cast<std::uint32_t>(lines_.size());
        lines_.push_back(line);
        named_.push_back(0);
        if (rule == EntryRule::WholeLine) {
            // A line longer than the longest name cannot equal one, so it is not looked up.
            if (line.size() <= longest_) addKey(line, place);
            return;
        }
        // Every prefix that ends before a separator may be a user's name; none longer than the
        // longest name can be.
        const std::size_t limit = std::min(line.size(), longest_ + 1);
        for (std::size_t i = 0; i < limit; ++i) {
            if (line[i] == kPasswordSeparator) addKey(line.substr(0, i), place | kPasswordProbe);
        }
    });
    // Results come out some keys after they went in, so named_ is complete only after finish.
    finder.finish();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        // Each stranger's index counts non-empty lines only, not lines of the file.
        if (named_[i] == 0) strangers.push_back({i, lines_[i]});
    }
    return lines_.size();
}

// user indexes spans_. If the name's own offset has no bit, the bit of the first name sharing its
// folded key is checked instead.
bool EntryMatch::hasPasswordLine(std::size_t user) const {
    const std::uint32_t start = spans_[user].start;
    if (passwordAt(start)) return true;
    if (firstBearer_.empty()) return false;
    const auto first = firstBearer_.find(start);
    return first != firstBearer_.end() && passwordAt(first->second);
}

}  // namespace dw
