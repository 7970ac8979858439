#include "ui/common/texteditor.h"

#include <string>

#include "platform/qtext1252.h"

namespace dw {

void viewTextFile(Platform& platform, const InstallDir& dir, std::string_view relativePath) {
    const std::string commandLine = "notepad " + dir.text() + std::string(relativePath);
    if (platform.launcher.start(commandLine, WindowStyle::MaximizedWithFocus)) return;
    platform.messages.warn(QStringLiteral("The text editor could not be started with the command "
                                          "line:  ") +
                           fromCp1252(commandLine));
}

}  // namespace dw
