/*
 * Maps backslash-written relative paths onto the disk under an installation root, and turns such
 * paths back into message text. resolve() matches one component at a time against existing
 * entries, ignoring case. Once a component is missing, the rest are not looked up and are
 * lower-cased. display() and shown() build the user-facing text from the root's text form.
 */
#include "platform/installdir.h"

#include <system_error>
#include <utility>

#include "platform/text1252.h"

namespace dw {
namespace {

// The entry of `directory` whose name equals `component` case aside (the exact spelling wins
// over a case variant); empty when there is none.
std::string existingName(const std::filesystem::path& directory, const std::string& component) {
    std::error_code error;
    std::filesystem::directory_iterator entries(directory, error);
    // A directory that is missing or unreadable yields empty, which callers treat as no match.
    if (error) return {};
    const std::string wanted = upper1252(component);
    std::string variant;
    for (const auto& entry : entries) {
        std::string name = entry.path().filename().string();
        if (name == component) return name;
        // Only the first case variant is kept, and an exact match returns at once even after a
        // variant has been seen.
        if (variant.empty() && upper1252(name) == wanted) variant = std::move(name);
    }
    return variant;
}

}  // namespace

std::filesystem::path findCaseInsensitive(const std::filesystem::path& directory,
                                          const std::string& name) {
    const std::string existing = existingName(directory, name);
    return directory / (existing.empty() ? name : existing);
}

InstallDir::InstallDir(std::filesystem::path root, std::string text)
    : root_(std::move(root)), text_(std::move(text)) {}

std::filesystem::path InstallDir::resolve(std::string_view relative) const {
    std::filesystem::path result = root_;
    bool parentExists = true;
    std::size_t start = 0;
    // The <= also visits the piece after a trailing separator. Empty pieces, from a leading or
    // doubled separator, are skipped along with ".".
    while (start <= relative.size()) {
        std::size_t end = relative.find_first_of("\\/", start);
        if (end == std::string_view::npos) end = relative.size();
        const std::string component(relative.substr(start, end - start));
        start = end + 1;
        if (component.empty() || component == ".") continue;
        std::string name = parentExists ? existingName(result, component) : std::string();
        if (name.empty()) {
            // Nothing on disk yet: everything below is created by this program, in lower case.
            parentExists = false;
            name = lower1252(component);
        }
        result /= name;
    }
    return result;
}

std::string InstallDir::display(std::string_view relative) const {
    std::string result = text_;
    for (char c : relative) {
        result.push_back(c == '\\' ? static_cast<char>(std::filesystem::path::preferred_separator)
                                   : c);
    }
    return result;
}

std::string InstallDir::shown(const std::filesystem::path& onDisk) const {
    const std::filesystem::path below = onDisk.lexically_relative(root_);
    // lexically_relative gives an empty path when the two paths share no root, and a leading ".."
    // for a path outside root_; both are shown whole.
    if (below.empty() || *below.begin() == "..") return onDisk.string();
    std::string relative;
    // Each name gets a backslash in front, so display() turns it into the native separator.
    for (const std::filesystem::path& name : below) relative += "\\" + name.string();
    return display(relative);
}

}  // namespace dw
