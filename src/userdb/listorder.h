#pragma once
// The order of the user list, the same in the main window and in `doorwarden list`:
// alphabetical as the administrator's language has it, case ignored, accented letters among
// their base letters; names that collate equal keep their file order. The C locale has no
// language of its own; it gets English, the common order every language starts from, rather
// than the order of the character codes.

#include <string>
#include <string_view>
#include <vector>

namespace dw {

// The positions of `names` (Windows-1252) in list order for `locale`, an ICU locale name such
// as "de_DE" or "sv"; "", "C" and "POSIX" mean English.
std::vector<std::size_t> userListOrder(const std::vector<std::string_view>& names,
                                       std::string_view locale);

}  // namespace dw
