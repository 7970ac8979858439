#pragma once
// Text crossing between the windows (QString) and the files (Windows-1252 bytes).

#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace dw {

QString fromCp1252(std::string_view bytes);

// nullopt when `text` holds a character that Windows-1252 cannot hold; nothing is replaced
// silently, so that callers can refuse such text.
std::optional<std::string> toCp1252(const QString& text);

// For text that is only shown (never stored): characters Windows-1252 cannot hold become "?".
std::string toCp1252Lossy(const QString& text);

}  // namespace dw
