// The user list's collation keys from Windows itself (LCMapStringEx), the order the
// administrator's Explorer uses too.

#include "platform/collation.h"
#include "platform/text1252.h"
#include "platform/winfile.h"

namespace dw {
namespace {

// "de_DE" is "de-DE" to Windows; English where no language is named or Windows knows none.
std::wstring windowsLocale(std::string_view locale) {
    std::wstring name;
    for (char c : locale) name.push_back(c == '_' ? L'-' : static_cast<wchar_t>(c));
    if (name.empty() || name == L"C" || name == L"POSIX" ||
        ::IsValidLocaleName(name.c_str()) == 0) {
        return L"en-US";
    }
    return name;
}

// Case ignored, accents counted, punctuation and blanks compared as characters (not ignored).
constexpr DWORD kKeyFlags = LCMAP_SORTKEY | NORM_IGNORECASE | SORT_STRINGSORT;

bool appendKey(const std::wstring& locale, const std::wstring& name, std::string& bytes) {
    const int length = static_cast<int>(name.size());
    const int needed = ::LCMapStringEx(locale.c_str(), kKeyFlags, name.c_str(), length, nullptr, 0,
                                       nullptr, nullptr, 0);
    if (needed <= 0) return false;
    const std::size_t at = bytes.size();
    bytes.resize(at + static_cast<std::size_t>(needed));
    const int made =
        ::LCMapStringEx(locale.c_str(), kKeyFlags, name.c_str(), length,
                        reinterpret_cast<LPWSTR>(bytes.data() + at), needed, nullptr, nullptr, 0);
    if (made <= 0) return false;
    // The key ends in a zero byte, which would make a shorter key's end compare before "".
    bytes.resize(at + static_cast<std::size_t>(made));
    while (bytes.size() > at && bytes.back() == '\0') bytes.pop_back();
    return true;
}

}  // namespace

std::optional<SortKeys> collationKeys(const std::vector<std::string_view>& names,
                                      std::string_view locale) {
    const std::wstring windowsName = windowsLocale(locale);
    SortKeys keys;
    keys.starts.reserve(names.size() + 1);
    std::wstring wide;
    for (std::string_view name : names) {
        keys.starts.push_back(keys.bytes.size());
        wide.clear();
        // Every Windows-1252 character is one UTF-16 unit.
        for (char byte : name) wide.push_back(static_cast<wchar_t>(unicodeOf1252(byte)));
        if (!wide.empty() && !appendKey(windowsName, wide, keys.bytes)) return std::nullopt;
    }
    keys.starts.push_back(keys.bytes.size());
    return keys;
}

}  // namespace dw
