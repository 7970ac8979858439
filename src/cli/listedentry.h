#pragma once
// Finding the user a command names.

#include <optional>
#include <string>

#include "cli/context.h"

namespace dw::cli {

// The user's entry as the main window lists it: the first line of usernams.ini that matches
// `argument` (UTF-8), case aside. Commands that change a user work on and log the entry's own
// text, as the windows do with the selected user. nullopt when there is no such user or
// usernams.ini cannot be read.
std::optional<std::string> listedEntry(const Context& context, const std::string& argument);

}  // namespace dw::cli
