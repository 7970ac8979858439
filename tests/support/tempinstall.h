#pragma once
// A scratch installation directory for tests: created empty with data\ and logs\, removed at the
// end. Files are read and written as raw bytes so that tests compare them byte for byte.

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/installdir.h"
#include "platform/installfiles.h"

namespace dw {
// Test failures name a file of the installation by its path.
inline std::ostream& operator<<(std::ostream& out, InstallFile file) {
    return out << openedPath(file);
}
}  // namespace dw

namespace dw::test {

class TempInstall {
  public:
    TempInstall();
    ~TempInstall();
    TempInstall(const TempInstall&) = delete;
    TempInstall& operator=(const TempInstall&) = delete;

    const InstallDir& dir() const { return dir_; }
    const std::filesystem::path& root() const { return dir_.root(); }

    // `relative` uses forward slashes, e.g. "data/usernams.ini".
    void write(std::string_view relative, std::string_view bytes) const;
    std::string read(std::string_view relative) const;  // "" when missing
    bool exists(std::string_view relative) const;
    void remove(std::string_view relative) const;

    // The same for a file of the installation, where the program itself would open it.
    void write(InstallFile file, std::string_view bytes) const { write(relativeOf(file), bytes); }
    std::string read(InstallFile file) const { return read(relativeOf(file)); }
    bool exists(InstallFile file) const { return exists(relativeOf(file)); }
    void remove(InstallFile file) const { remove(relativeOf(file)); }
    // "data/usernams.ini" for the user names, with forward slashes.
    static std::string relativeOf(InstallFile file);

  private:
    InstallDir dir_;
};

// While it lives, scratch installations are made on a memory file system where there is one,
// so that tests that change files thousands of times do not wait for the disk's flushes.
class ScratchOnMemoryDisk {
  public:
    ScratchOnMemoryDisk();
    ~ScratchOnMemoryDisk();
    ScratchOnMemoryDisk(const ScratchOnMemoryDisk&) = delete;
    ScratchOnMemoryDisk& operator=(const ScratchOnMemoryDisk&) = delete;

  private:
    bool hadOld_ = false;
    std::string old_;
};

// Joins lines, each followed by CR LF.
std::string crlf(std::initializer_list<std::string_view> lines);

}  // namespace dw::test
