#pragma once
// POSIX only: the way to a file, walked one name at a time on open descriptors, as the system
// walks it, except that a symbolic link is followed only when it belongs to this process's
// user or to the owner of the directory it stands in. In a directory that several users may
// write, such as a data directory shared by a group, anyone else's link could lead whoever runs
// the program, root included, to a file of someone else's choosing. Included by *_posix.cpp
// files alone.

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

namespace dw::posix {

// Why a walk or an operation on its end failed: the system's error number and its words.
struct PathFailure {
    int error = 0;
    std::string reason;        // e.g. "permission denied"; Windows-1252
    bool foreignLink = false;  // a link on the way was not followed: something stands there
};

// What the system's error number says, in lower case, e.g. "no such file or directory".
std::string reasonOf(int error);

// Whether the last name of the path is followed when it is a link.
enum class LastName {
    Follow,  // as opening a file does: the file the links lead to
    Keep,    // as removing or renaming does: the name itself, whatever it is
};

// The end of a walk: the open directory that holds the last name, and that name. With
// LastName::Follow the name is no link (it may be missing: a file to be made); with Keep it is
// the path's own last name.
class WalkedPath {
  public:
    WalkedPath(int directory, std::filesystem::path directoryPath, std::string name);
    ~WalkedPath();
    WalkedPath(WalkedPath&& other) noexcept;
    WalkedPath& operator=(WalkedPath&&) = delete;
    WalkedPath(const WalkedPath&) = delete;
    WalkedPath& operator=(const WalkedPath&) = delete;

    // A descriptor of the directory (O_PATH), for the *at() calls.
    int directory() const { return directory_; }
    // The last name, "." when the path ends in its directory itself.
    const char* name() const { return name_.c_str(); }
    // The path the walk ended at: every link on the way resolved.
    std::filesystem::path path() const;
    // What stands at the name (not following it), or nothing.
    const std::optional<struct stat>& found() const { return found_; }
    // Whether the path's own last name was a link, followed.
    bool lastNameWasALink() const { return lastNameWasALink_; }

  private:
    friend class PathWalker;
    int directory_;
    std::filesystem::path directoryPath_;
    std::string name_;
    std::optional<struct stat> found_;
    bool lastNameWasALink_ = false;
};

// Walks `file` (relative paths from the working directory). Nothing when the way is blocked:
// a directory on it missing or closed to this user, a loop of links, or a link that is not
// followed, which `failure` then names (kForeignLinkReason for the path's own last name).
std::optional<WalkedPath> walkPath(const std::filesystem::path& file, LastName last,
                                   PathFailure& failure);

}  // namespace dw::posix
