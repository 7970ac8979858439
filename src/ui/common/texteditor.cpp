#include "ui/common/texteditor.h"

#include <string>

#include "ui/platform/qtext1252.h"

namespace dw {

void viewTextFile(Platform& platform, const InstallDir& dir, std::string_view relativePath) {
    const std::string commandLine = "notepad " + dir.text() + std::string(relativePath);
    const LaunchResult launch =
        platform.launcher.start(commandLine, WindowStyle::MaximizedWithFocus);
    if (launch.started) return;
    // The command this machine tried, not the product's own "notepad" form of it.
    platform.messages.warn(QStringLiteral("The text editor could not be started with the command "
                                          "line:  ") +
                           fromCp1252(launch.commandTried));
}

}  // namespace dw
