#pragma once
// Reading a new password. It never comes from the command line, where the list of processes
// would show it.

#include <optional>
#include <string>

#include "cli/context.h"

namespace dw::cli {

// On a terminal the password is asked for twice without echo, and two different answers are
// refused; otherwise it is the first line of standard input (a line end of CR LF or LF is not
// part of it). Returns the password in Windows-1252, or nullopt after saying why there is
// none: no input at all, the answers differ, or a character Windows-1252 cannot store.
std::optional<std::string> readNewPassword(Context& context);

}  // namespace dw::cli
