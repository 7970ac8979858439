#pragma once
// The collation keys the user list is ordered by: ICU's on Linux, the system's own (LCMapStringEx)
// on Windows. Keys compare as bytes; names whose keys are equal collate equal.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dw {

// Every name's key, end to end in one buffer: many thousand names make no allocation each.
struct SortKeys {
    std::string bytes;
    std::vector<std::size_t> starts;  // one more than there are keys

    std::string_view key(std::size_t index) const {
        return std::string_view(bytes).substr(starts[index], starts[index + 1] - starts[index]);
    }
};

// The keys of `names` (Windows-1252) for `locale`, an ICU locale name such as "de_DE" or "sv"
// ("" meaning English): case ignored, accents counted, no numeric mode, blanks and punctuation
// not ignored. A locale the system does not know gets its common order. nullopt when there is
// no collation at all.
std::optional<SortKeys> collationKeys(const std::vector<std::string_view>& names,
                                      std::string_view locale);

}  // namespace dw
