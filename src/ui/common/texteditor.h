#pragma once
// Viewing a file of the installation in the system text editor, as every window that offers it
// does.

#include <string_view>

#include "platform/installdir.h"
#include "ui/platform/platform.h"

namespace dw {

// Starts "notepad " + InstallDir + `relativePath` (unquoted, as the product spells it),
// maximized with the focus, without waiting. When nothing can show the file the administrator
// is told the command that was tried; the program goes on either way.
void viewTextFile(Platform& platform, const InstallDir& dir, std::string_view relativePath);

}  // namespace dw
