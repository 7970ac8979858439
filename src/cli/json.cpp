#include "cli/json.h"

#include <cstdio>

namespace dw::cli {

std::string jsonString(std::string_view utf8) {
    std::string text = "\"";
    for (char c : utf8) {
        switch (c) {
            case '"':
                text += "\\\"";
                break;
            case '\\':
                text += "\\\\";
                break;
            case '\n':
                text += "\\n";
                break;
            case '\r':
                text += "\\r";
                break;
            case '\t':
                text += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F') {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x",
                                  static_cast<unsigned>(static_cast<unsigned char>(c)));
                    text += escaped;
                } else {
                    text += c;
                }
        }
    }
    return text + '"';
}

}  // namespace dw::cli
