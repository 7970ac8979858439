#pragma once
// A scratch installation for the benchmarks, with `users` users: every one in usernams.ini and
// pfile.ini, every second one in cpass.ini, every tenth in aprefs, disable and mcpass, and a
// log line per user in each log.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/installdir.h"
#include "platform/text1252.h"

namespace dw::bench {

// An empty installation directory (dir.ini, data/ and logs/) under the temporary directory,
// named after the process and `tag`, removed again at the end.
class ScratchDirectory {
  public:
    explicit ScratchDirectory(const std::string& tag)
        : root_(std::filesystem::temp_directory_path() /
                ("dw-bench-" + std::to_string(::getpid()) + "-" + tag)),
          dir_(root_, root_.string()) {
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "data");
        std::filesystem::create_directories(root_ / "logs");
        // What makes the directory an installation to the commands.
        write("dir.ini", root_.string() + "\r\n");
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const InstallDir& dir() const { return dir_; }
    const std::filesystem::path& root() const { return root_; }
    void write(const char* relative, const std::string& bytes) const {
        std::ofstream(root_ / relative, std::ios::binary) << bytes;
    }

  private:
    std::filesystem::path root_;
    InstallDir dir_;
};

// The name of the `i`th user of a ScratchInstall of `users` users.
inline std::string scratchUserName(long i, long users) {
    return (i % 3 == 0 ? "user" : "User") + std::to_string(i * 7919 % users);
}

class ScratchInstall : public ScratchDirectory {
  public:
    explicit ScratchInstall(long users) : ScratchDirectory(std::to_string(users)) {
        std::string names, passwords, everySecond, everyTenth, log;
        for (long i = 0; i < users; ++i) {
            const std::string name = scratchUserName(i, users);
            names += name + "\r\n";
            passwords += upper1252(name) + "\xB5" + std::to_string(i * 20) + "\r\n";
            if (i % 2 == 0) everySecond += name + "\r\n";
            if (i % 10 == 0) everyTenth += name + "\r\n";
            log += "01-05-2000   00:01:00   - User added - '" + name + "'\r\n";
        }
        write("data/usernams.ini", names);
        write("data/pfile.ini", passwords);
        write("data/cpass.ini", everySecond);
        for (const char* file : {"data/aprefs.ini", "data/disable.ini", "data/mcpass.ini"}) {
            write(file, everyTenth);
        }
        for (const char* file : {"logs/admin.txt", "logs/locker.txt", "logs/errorlog.txt"}) {
            write(file, log);
        }
    }
};

inline void userCounts(benchmark::internal::Benchmark* bench) {
    bench->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
}

}  // namespace dw::bench
