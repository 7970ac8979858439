#include "userdb/listorder.h"

#include <unicode/ucol.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "platform/text1252.h"

namespace dw {
namespace {

struct CollatorDeleter {
    void operator()(UCollator* collator) const { ucol_close(collator); }
};
using Collator = std::unique_ptr<UCollator, CollatorDeleter>;

std::string listLocale(std::string_view locale) {
    if (locale.empty() || locale == "C" || locale == "POSIX") return "en";
    return std::string(locale);
}

// Case ignored, accents counted, no numeric mode, blanks and punctuation not ignored: the
// collator Qt's QCollator makes for a locale with case insensitivity.
Collator openCollator(std::string_view locale) {
    UErrorCode status = U_ZERO_ERROR;
    Collator collator(ucol_open(listLocale(locale).c_str(), &status));
    if (U_FAILURE(status)) {
        status = U_ZERO_ERROR;
        collator.reset(ucol_open("", &status));  // the root order; ICU always has it
        if (U_FAILURE(status)) return nullptr;
    }
    ucol_setAttribute(collator.get(), UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    ucol_setAttribute(collator.get(), UCOL_STRENGTH, UCOL_SECONDARY, &status);
    ucol_setAttribute(collator.get(), UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
    ucol_setAttribute(collator.get(), UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    if (U_FAILURE(status)) return nullptr;
    return collator;
}

// Every name's key, end to end in one buffer: many thousand names make no allocation each.
struct SortKeys {
    std::string bytes;
    std::vector<std::size_t> starts;  // one more than there are keys

    std::string_view key(std::size_t index) const {
        return std::string_view(bytes).substr(starts[index], starts[index + 1] - starts[index]);
    }
};

// Every Windows-1252 character is one UTF-16 unit.
void toUtf16(std::string_view name, std::vector<UChar>& units) {
    units.clear();
    for (char byte : name) units.push_back(static_cast<UChar>(unicodeOf1252(byte)));
}

SortKeys makeKeys(const UCollator& collator, const std::vector<std::string_view>& names) {
    SortKeys keys;
    keys.starts.reserve(names.size() + 1);
    keys.bytes.reserve(names.size() * 16);
    std::vector<UChar> units;
    for (std::string_view name : names) {
        keys.starts.push_back(keys.bytes.size());
        toUtf16(name, units);
        const auto length = static_cast<int32_t>(units.size());
        const std::size_t at = keys.bytes.size();
        keys.bytes.resize(at + 64);
        int32_t needed = ucol_getSortKey(&collator, units.data(), length,
                                         reinterpret_cast<uint8_t*>(keys.bytes.data() + at), 64);
        if (needed > 64) {
            keys.bytes.resize(at + static_cast<std::size_t>(needed));
            needed = ucol_getSortKey(&collator, units.data(), length,
                                     reinterpret_cast<uint8_t*>(keys.bytes.data() + at), needed);
        }
        keys.bytes.resize(at + static_cast<std::size_t>(needed));
    }
    keys.starts.push_back(keys.bytes.size());
    return keys;
}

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
    const Collator collator = openCollator(locale);
    if (!collator) return orderByCodePoint(names);

    const SortKeys keys = makeKeys(*collator, names);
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

std::string collationLocaleOf(std::string_view posixLocale) {
    const std::size_t end = posixLocale.find_first_of(".@");
    return std::string(posixLocale.substr(0, end));
}

}  // namespace dw
