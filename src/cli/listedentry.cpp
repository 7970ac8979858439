/*
 * Finds the first names-file line that matches a UTF-8 name, after converting that name to
 * Windows-1252; an unconvertible name, an unreadable file and no match all give nullopt.
 */
#include "cli/listedentry.h"

#include "platform/text1252.h"

namespace dw::cli {

std::optional<std::string> listedEntry(const Context& context, const std::string& argument) {
    const std::optional<std::string> name = utf8To1252(argument);
    if (!name) return std::nullopt;
    const auto lines = context.database.readLines(UserFile::Names);
    if (!lines) return std::nullopt;
    for (const std::string& line : *lines) {
        // Empty lines are skipped before matching.
        if (!line.empty() && lineMatchesName(line, *name)) return line;
    }
    return std::nullopt;
}

}  // namespace dw::cli
