#pragma once
// The four one-value preference files under \data.

#include <optional>
#include <string>
#include <string_view>

#include "platform/filesystem.h"
#include "platform/installdir.h"

namespace dw {

enum class PrefFile {
    AskForPassword,  // \data\prog.ini
    LockerEnabled,   // \data\boot.ini
    Welcome,         // \data\welcome.ini
    ConfirmDelete,   // \data\delete.ini
};

std::string_view relativePath(PrefFile file);

// The printed-integer form of a flag: blank, digit, blank, CR LF (" 1 \r\n").
std::string printedInteger(int value);

class Preferences {
  public:
    Preferences(FileSystem& files, const InstallDir& dir) : files_(files), dir_(dir) {}

    // The first field of the file (field reader); nullopt when it cannot be opened or read, or
    // holds no line at all (an empty file), which readers treat like a missing file.
    std::optional<std::string> readFirstField(PrefFile file) const;
    // The whole first line; nullopt when the file cannot be opened or read, or is empty.
    std::optional<std::string> readFirstLine(PrefFile file) const;
    // Both writers: false when the file could not be written completely and flushed.
    // Truncates the file and writes `value` in the printed-integer form.
    bool writeFlag(PrefFile file, int value);
    // Truncates the file and writes `line` and CR LF.
    bool writeLine(PrefFile file, std::string_view line);

  private:
    bool writeContent(PrefFile file, std::string_view content);

    FileSystem& files_;
    const InstallDir& dir_;
};

}  // namespace dw
