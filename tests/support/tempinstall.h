#pragma once
// A scratch installation directory for tests: created empty with data\ and logs\, removed at the
// end. Files are read and written as raw bytes so that tests compare them byte for byte.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/installdir.h"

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

private:
    InstallDir dir_;
};

// Joins lines, each followed by CR LF.
std::string crlf(std::initializer_list<std::string_view> lines);

}  // namespace dw::test
