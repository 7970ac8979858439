#pragma once
// POSIX only, for tests run as root: a scratch installation shared by a group as the Debian
// package lays one out (data and logs setgid directories of the group, the files the group's),
// with its own copy of doorwarden beside them, under /var/tmp so that every test account can
// reach it; and directories outside it for what links lead to and backups go to.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/installdir.h"
#include "support/accounts.h"

namespace dw::test {

// Who may do what with the data: the modes of data and logs and of the files in them.
enum class Layout {
    Package,     // 2770 and 0660: the group reads and writes, nobody else sees anything
    GroupReads,  // 2750 and 0640: the group may only read, only root writes
    WorldReads,  // 2775 and 0664: the group writes, every user may read
};

class SharedInstall {
  public:
    // Two users, ann, an administrator, and bob; empty logs; the four preferences set.
    SharedInstall(const Accounts& accounts, Layout layout);
    ~SharedInstall();
    SharedInstall(const SharedInstall&) = delete;
    SharedInstall& operator=(const SharedInstall&) = delete;

    const InstallDir& dir() const { return dir_; }
    const std::filesystem::path& root() const { return dir_.root(); }
    // `relative` with forward slashes, e.g. "data/aprefs.ini".
    std::filesystem::path path(std::string_view relative) const { return root() / relative; }
    // A file as root writes it, given the group and mode of the layout.
    void write(std::string_view relative, std::string_view bytes) const;
    std::string read(std::string_view relative) const;  // "" when missing

    // Runs the installation's own doorwarden as `who`.
    ProgramRun run(Person who, const std::vector<std::string>& args,
                   const std::string& input = "") const;

    // Everything under data and logs: each file's bytes, each link's target, each directory;
    // the lock files left out, as they stay once made.
    std::map<std::string, std::string> contents() const;

  private:
    const Accounts& accounts_;
    Layout layout_;
    InstallDir dir_;
};

// A directory outside every installation, owned by `owner` and open to every user to read.
class OutsideDirectory {
  public:
    OutsideDirectory(const Account& owner);
    ~OutsideDirectory();
    OutsideDirectory(const OutsideDirectory&) = delete;
    OutsideDirectory& operator=(const OutsideDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // A file of `owner`'s there, readable by every user.
    std::filesystem::path write(std::string_view name, std::string_view bytes) const;

  private:
    Account owner_;
    std::filesystem::path path_;
};

// A symbolic link at `at` to `target`, owned by `owner` (as if `owner` had made it).
void plantLink(const std::filesystem::path& target, const std::filesystem::path& at,
               const Account& owner);

// The bytes of a file, "" when missing.
std::string bytesOf(const std::filesystem::path& file);

}  // namespace dw::test
