#include "userdb/nametable.h"

#include <algorithm>

namespace dw {

NameTable::NameTable(std::string_view names, std::size_t count) : names_(names) {
    // At most two thirds full, so that a run of taken slots stays short; the tags keep the
    // slots passed over cheap.
    const std::size_t capacity = std::bit_ceil(std::max<std::size_t>(16, count + count / 2));
    shift_ = 64 - static_cast<unsigned>(std::countr_zero(capacity));
    mask_ = capacity - 1;
    slots_.assign(capacity, 0);
}

}  // namespace dw
