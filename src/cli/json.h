#pragma once
// The little JSON the command line writes: strings and flat objects, built as text.

#include <string>
#include <string_view>

namespace dw::cli {

// `utf8` as a JSON string, quotes included; control characters are escaped.
std::string jsonString(std::string_view utf8);
inline const char* jsonBool(bool value) {
    return value ? "true" : "false";
}

}  // namespace dw::cli
