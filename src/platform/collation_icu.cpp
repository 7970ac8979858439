/*
 * Turns Windows-1252 names into ICU sort keys. A collator is opened for the locale, falling back
 * to the root order, and given fixed attributes. Each name is then widened to UTF-16, and its key
 * is appended to one shared buffer with its start offset recorded.
 */
#include <unicode/ucol.h>

#include <cstdint>
#include <memory>

#include "platform/collation.h"
#include "platform/text1252.h"

namespace dw {
namespace {

struct CollatorDeleter {
    void operator()(UCollator* collator) const { ucol_close(collator); }
};
using Collator = std::unique_ptr<UCollator, CollatorDeleter>;

std::string listLocale(std::string_view locale) {
    // An empty, C or POSIX locale is English; e.g. "C" gives "en".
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
    // The four calls share `status`; ICU does nothing once it holds a failure, so the one check
    // after them catches a failure in any of them.
    ucol_setAttribute(collator.get(), UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    ucol_setAttribute(collator.get(), UCOL_STRENGTH, UCOL_SECONDARY, &status);
    ucol_setAttribute(collator.get(), UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
    ucol_setAttribute(collator.get(), UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    if (U_FAILURE(status)) return nullptr;
    return collator;
}

// Every Windows-1252 character is one UTF-16 unit.
void toUtf16(std::string_view name, std::vector<UChar>& units) {
    units.clear();
    for (char byte : name) units.push_back(static_cast<UChar>(unicodeOf1252(byte)));
}

SortKeys makeKeys(const UCollator& collator, const std::vector<std::string_view>& names) {
    SortKeys keys;
    keys.starts.reserve(names.size() + 1);
    // A guess of 16 key bytes per name, only to cut regrowth.
    keys.bytes.reserve(names.size() * 16);
    std::vector<UChar> units;
    for (std::string_view name : names) {
        keys.starts.push_back(keys.bytes.size());
        toUtf16(name, units);
        const auto length = static_cast<int32_t>(units.size());
        const std::size_t at = keys.bytes.size();
        // Room for a 64-byte key is tried first. ucol_getSortKey returns the length it needs, so a
        // 90-byte key grows the room to 90 and is made by a second call.
        keys.bytes.resize(at + 64);
        int32_t needed = ucol_getSortKey(&collator, units.data(), length,
                                         reinterpret_cast<uint8_t*>(keys.bytes.data() + at), 64);
        if (needed > 64) {
            keys.bytes.resize(at + static_cast<std::size_t>(needed));
            needed = ucol_getSortKey(&collator, units.data(), length,
                                     reinterpret_cast<uint8_t*>(keys.bytes.data() + at), needed);
        }
        // Cuts the room to the reported length, so the next key starts right after this one; a
        // reported 0 leaves the key empty.
        keys.bytes.resize(at + static_cast<std::size_t>(needed));
    }
    // The closing offset gives the last name's key an end.
    keys.starts.push_back(keys.bytes.size());
    return keys;
}

}  // namespace

std::optional<SortKeys> collationKeys(const std::vector<std::string_view>& names,
                                      std::string_view locale) {
    const Collator collator = openCollator(locale);
    if (!collator) return std::nullopt;
    return makeKeys(*collator, names);
}

}  // namespace dw
