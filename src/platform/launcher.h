#pragma once
// Starting another program without waiting for it.

#include <string>

namespace dw {

enum class WindowStyle { NormalWithFocus, MaximizedWithFocus };

class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;
    // `commandLine` is formed as on the product's own platform (Windows-1252), for example
    // "notepad " + InstallDir + "\logs\admin.txt" or InstallDir + "\secure.exe".
    // Returns whether the program started.
    virtual bool start(const std::string& commandLine, WindowStyle style) = 0;
};

}  // namespace dw
