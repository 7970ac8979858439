#pragma once
// Starting another program without waiting for it.

#include <string>

namespace dw {

enum class WindowStyle { NormalWithFocus, MaximizedWithFocus };

struct LaunchResult {
    // Whether the program started (or, for a text file, the file is shown some other way).
    bool started = false;
    // The command as it was actually tried on this machine (Windows-1252), for the message
    // that says it did not start.
    std::string commandTried;
};

class ProgramLauncher {
  public:
    virtual ~ProgramLauncher() = default;
    // `commandLine` is formed as on the product's own platform (Windows-1252), for example
    // "notepad " + InstallDir + "\logs\admin.txt" or InstallDir + "\secure.exe".
    virtual LaunchResult start(const std::string& commandLine, WindowStyle style) = 0;
};

}  // namespace dw
