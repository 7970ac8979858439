#include "ui/main/userlistorder.h"

#include <unicode/ucol.h>

#include <QCollator>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace dw {
namespace {

QLocale listLocale(QLocale locale) {
    if (locale.language() == QLocale::C) locale = QLocale(QLocale::English);
    return locale;
}

// Through Qt's own collator: one key object per name. Used when ICU has no collator for the
// language.
std::vector<std::size_t> orderByQCollator(const std::vector<QString>& texts,
                                          const QLocale& locale) {
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(texts.size());
    for (const QString& text : texts) keys.push_back(collator.sortKey(text));
    std::vector<std::size_t> order(texts.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) {
        return keys[a].compare(keys[b]) < 0;
    });
    return order;
}

struct CollatorDeleter {
    void operator()(UCollator* collator) const { ucol_close(collator); }
};
using Collator = std::unique_ptr<UCollator, CollatorDeleter>;

// The collator Qt's QCollator makes for the locale with case ignored and no numeric mode.
Collator openCollator(const QLocale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    const QByteArray name =
        locale.bcp47Name().replace(QLatin1Char('-'), QLatin1Char('_')).toLatin1();
    Collator collator(ucol_open(name.constData(), &status));
    if (U_FAILURE(status)) return nullptr;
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

SortKeys makeKeys(const UCollator& collator, const std::vector<QString>& texts) {
    SortKeys keys;
    keys.starts.reserve(texts.size() + 1);
    keys.bytes.reserve(texts.size() * 16);
    for (const QString& text : texts) {
        keys.starts.push_back(keys.bytes.size());
        const auto* source = reinterpret_cast<const UChar*>(text.utf16());
        const auto length = static_cast<int32_t>(text.size());
        const std::size_t at = keys.bytes.size();
        keys.bytes.resize(at + 64);
        int32_t needed = ucol_getSortKey(&collator, source, length,
                                         reinterpret_cast<uint8_t*>(keys.bytes.data() + at), 64);
        if (needed > 64) {
            keys.bytes.resize(at + static_cast<std::size_t>(needed));
            needed = ucol_getSortKey(&collator, source, length,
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

}  // namespace

std::vector<std::size_t> userListOrder(const std::vector<QString>& texts, const QLocale& locale) {
    const QLocale language = listLocale(locale);
    const Collator collator = openCollator(language);
    if (!collator) return orderByQCollator(texts, language);

    const SortKeys keys = makeKeys(*collator, texts);
    struct Ranked {
        std::uint64_t head;  // key bytes 0 to 7
        std::uint64_t next;  // key bytes 8 to 15
        std::size_t index;
    };
    std::vector<Ranked> ranked;
    ranked.reserve(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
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
