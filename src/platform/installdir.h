#pragma once
// The installation directory and the files under it. The program names every file as the
// installation directory followed by a relative path written with backslashes, such as
// "\data\usernams.ini" or "\DATA\PROG.INI"; the product's file system ignores case, so each
// component is matched case-insensitively against what exists.

#include <filesystem>
#include <string>
#include <string_view>

namespace dw {

// The entry of `directory` whose name equals `name` case aside, the exact spelling winning over
// a case variant; `directory / name` when there is none. Windows-1252 names.
std::filesystem::path findCaseInsensitive(const std::filesystem::path& directory,
                                          const std::string& name);

class InstallDir {
  public:
    // `root` is the directory on disk; `text` is how messages show it (Windows-1252).
    InstallDir(std::filesystem::path root, std::string text);

    // The native path of `relative`. A component that exists in another case is taken as it
    // is; one that does not exist yet is given in lower case.
    std::filesystem::path resolve(std::string_view relative) const;

    // The installation directory followed by `relative`, case kept, with the native separator.
    std::string display(std::string_view relative) const;
    // A path under the installation directory (as resolve() gives it) as messages show it: the
    // directory as the user knows it, then the names as they are on the disk. A path outside
    // it is shown whole.
    std::string shown(const std::filesystem::path& onDisk) const;

    const std::filesystem::path& root() const { return root_; }
    const std::string& text() const { return text_; }

  private:
    std::filesystem::path root_;
    std::string text_;
};

}  // namespace dw
