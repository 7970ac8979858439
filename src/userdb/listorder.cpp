#include "userdb/listorder.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "platform/collation.h"
#include "platform/text1252.h"

namespace dw {
namespace {

// Eight bytes of a key from `from` on as one number that orders as the bytes do.
std::uint64_t keyPart(std::string_view key, std::size_t from) {
    std::uint64_t part = 0;
    for (std::size_t i = from; i < from + 8; ++i) {
        part = (part << 8) | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
    }
    return part;
}

// Without a collator at all, names fold to lower case and compare by code point.
std::vector<std::size_t> orderByCodePoint(const std::vector<std::string_view>& names) {
    std::vector<std::size_t> order(names.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&names](std::size_t a, std::size_t b) {
        return std::lexicographical_compare(
            names[a].begin(), names[a].end(), names[b].begin(), names[b].end(), [](char x, char y) {
                return unicodeOf1252(lower1252(x)) < unicodeOf1252(lower1252(y));
            });
    });
    return order;
}

}  // namespace

std::vector<std::size_t> userListOrder(const std::vector<std::string_view>& names,
                                       std::string_view locale) {
    const std::optional<SortKeys> collated = collationKeys(names, locale);
    if (!collated) return orderByCodePoint(names);

    const SortKeys& keys = *collated;
    struct Ranked {
        std::uint64_t head;  // key bytes 0 to 7
        std::uint64_t next;  // key bytes 8 to 15
        std::size_t index;
    };
    std::vector<Ranked> ranked;
    ranked.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        ranked.push_back({keyPart(keys.key(i), 0), keyPart(keys.key(i), 8), i});
    }
    // Most names differ within the first sixteen key bytes; the rest compare whole keys, and
    // equal keys keep their file order.
    std::sort(ranked.begin(), ranked.end(), [&keys](const Ranked& a, const Ranked& b) {
        if (a.head != b.head) return a.head < b.head;
        if (a.next != b.next) return a.next < b.next;
        const int byKey = keys.key(a.index).compare(keys.key(b.index));
        return byKey != 0 ? byKey < 0 : a.index < b.index;
    });
    std::vector<std::size_t> order;
    order.reserve(ranked.size());
    for (const Ranked& entry : ranked) order.push_back(entry.index);
    return order;
}

}  // namespace dw
