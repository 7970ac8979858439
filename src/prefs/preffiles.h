#pragma once
// The four one-value preference files under \data.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/filesystem.h"
#include "platform/installdir.h"
#include "platform/installfiles.h"

namespace dw {

enum class PrefFile {
    AskForPassword,  // \data\prog.ini
    LockerEnabled,   // \data\boot.ini
    Welcome,         // \data\welcome.ini
    ConfirmDelete,   // \data\delete.ini
};

InstallFile installFile(PrefFile file);
std::string_view relativePath(PrefFile file);

// The printed-integer form of a flag: blank, digit, blank, CR LF (" 1 \r\n").
std::string printedInteger(int value);

// How a reader of the first field treats a file that opens but holds no line at all.
enum class EmptyFile {
    LikeMissing,     // nullopt, as for a file that cannot be opened
    GivesEmptyText,  // "": the file is there, it just says nothing
};

class Preferences {
  public:
    Preferences(FileSystem& files, const InstallDir& dir) : files_(files), dir_(dir) {}

    // The first field of the file (field reader); nullopt when it cannot be opened or read, and
    // for an empty file unless `whenEmpty` says otherwise.
    std::optional<std::string> readFirstField(PrefFile file,
                                              EmptyFile whenEmpty = EmptyFile::LikeMissing) const;
    // The whole first line; nullopt when the file cannot be opened or read, or is empty.
    std::optional<std::string> readFirstLine(PrefFile file) const;
    // Every line, whole; nullopt when the file cannot be opened or read.
    std::optional<std::vector<std::string>> readLines(PrefFile file) const;
    // Whether anything stands at the file's path.
    bool exists(PrefFile file) const;
    // Both writers replace the whole file in one atomic step; false when the file could not
    // be written completely and flushed (it then keeps its old content).
    // Writes `value` in the printed-integer form.
    bool writeFlag(PrefFile file, int value);
    // Writes `line` and CR LF.
    bool writeLine(PrefFile file, std::string_view line);

    FileSystem& files() const { return files_; }
    const InstallDir& dir() const { return dir_; }

  private:
    bool writeContent(PrefFile file, std::string_view content);
    Path pathOf(PrefFile file) const;

    FileSystem& files_;
    const InstallDir& dir_;
};

}  // namespace dw
