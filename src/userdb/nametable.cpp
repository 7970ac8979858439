#include "userdb/nametable.h"

#include <algorithm>

namespace dw {

NameTable::NameTable(std::size_t users) {
    // At most two thirds full, so that a run of taken slots stays short; the tags keep the
    // slots passed over cheap.
    const std::size_t capacity = std::bit_ceil(std::max<std::size_t>(16, users + users / 2));
    shift_ = 64 - static_cast<unsigned>(std::countr_zero(capacity));
    mask_ = capacity - 1;
    slots_.assign(capacity, 0);
    // Each user's words are written when the user is inserted, before any read of them.
    words_ = std::make_unique_for_overwrite<std::array<std::uint64_t, 3>[]>(
        std::max<std::size_t>(users, 1));
}

}  // namespace dw
