// The cost of the main window's reload (count five per-user files and three logs, read every
// name and sort them case aside) and of one safe rewrite, beside the cost of merely reading the
// same bytes. Run in a Release build.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "logs/eventlogs.h"
#include "platform/text1252.h"
#include "userdb/userfiles.h"

namespace dw {
namespace {

constexpr std::array kCountedFiles{UserFile::Names, UserFile::Admins, UserFile::Disabled,
                                   UserFile::CanChange, UserFile::MustChange};
constexpr std::array kLogs{LogFile::Admin, LogFile::Locker, LogFile::Error};

class NoClock final : public Clock {
  public:
    LocalDateTime now() const override { return {2000, 1, 5, 0, 1, 0}; }
};

// An installation with `users` users: every one in usernams.ini and pfile.ini, every second
// one in cpass.ini, every tenth in aprefs, disable and mcpass, and a log line per user in each
// log.
class ScratchInstall {
  public:
    explicit ScratchInstall(long users)
        : root_(std::filesystem::temp_directory_path() /
                ("dw-bench-" + std::to_string(::getpid()) + "-" + std::to_string(users))),
          dir_(root_, root_.string()) {
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "data");
        std::filesystem::create_directories(root_ / "logs");
        std::string names, passwords, everySecond, everyTenth, log;
        for (long i = 0; i < users; ++i) {
            const std::string name =
                (i % 3 == 0 ? "user" : "User") + std::to_string(i * 7919 % users);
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
    ~ScratchInstall() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    ScratchInstall(const ScratchInstall&) = delete;
    ScratchInstall& operator=(const ScratchInstall&) = delete;

    const InstallDir& dir() const { return dir_; }

  private:
    void write(const char* relative, const std::string& bytes) const {
        std::ofstream(root_ / relative, std::ios::binary) << bytes;
    }

    std::filesystem::path root_;
    InstallDir dir_;
};

void reloadArguments(benchmark::internal::Benchmark* bench) {
    bench->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
}

// The reload's reading work: eight counts, then the names sorted case aside.
void BM_ReloadReading(benchmark::State& state) {
    ScratchInstall install(state.range(0));
    RealFileSystem files;
    NoClock clock;
    UserDatabase db(files, install.dir());
    EventLogs logs(files, install.dir(), clock);
    for (auto _ : state) {
        long long total = 0;
        for (UserFile file : kCountedFiles) total += db.countEntries(file).value_or(0);
        for (LogFile log : kLogs) total += logs.countEvents(log);
        std::vector<std::pair<std::string, std::string>> keyed;
        for (std::string& name :
             db.readLines(UserFile::Names).value_or(std::vector<std::string>{})) {
            if (name.empty()) continue;
            keyed.emplace_back(upper1252(name), std::move(name));
        }
        std::sort(keyed.begin(), keyed.end());
        benchmark::DoNotOptimize(total);
        benchmark::DoNotOptimize(keyed.data());
    }
}
BENCHMARK(BM_ReloadReading)->Apply(reloadArguments);

// Reading the same eight files plus usernams.ini again in 64 KiB blocks, nothing else.
std::size_t readBytes(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY);
    if (fd < 0) return 0;
    std::array<char, 64 * 1024> buffer{};
    std::size_t total = 0;
    for (ssize_t got; (got = ::read(fd, buffer.data(), buffer.size())) > 0;) {
        total += static_cast<std::size_t>(got);
    }
    ::close(fd);
    return total;
}

void BM_ReloadFilesRawRead(benchmark::State& state) {
    ScratchInstall install(state.range(0));
    std::vector<std::filesystem::path> paths;
    for (UserFile file : kCountedFiles) paths.push_back(install.dir().resolve(relativePath(file)));
    for (LogFile log : kLogs) paths.push_back(install.dir().resolve(relativePath(log)));
    paths.push_back(install.dir().resolve(relativePath(UserFile::Names)));
    for (auto _ : state) {
        std::size_t total = 0;
        for (const auto& path : paths) total += readBytes(path);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_ReloadFilesRawRead)->Apply(reloadArguments);

// One safe rewrite of usernams.ini (a name that is not there, so every pass does the same work:
// read, write X.tmp, flush to disk, X.old, rename, sync the directory).
void BM_SafeRewriteRemoveName(benchmark::State& state) {
    ScratchInstall install(state.range(0));
    RealFileSystem files;
    UserDatabase db(files, install.dir());
    for (auto _ : state) {
        const Status status = db.removeName(UserFile::Names, "nobody");
        if (!status.ok()) state.SkipWithError("rewrite failed");
    }
}
BENCHMARK(BM_SafeRewriteRemoveName)->Apply(reloadArguments);

void BM_UsernamsRawRead(benchmark::State& state) {
    ScratchInstall install(state.range(0));
    const auto path = install.dir().resolve(relativePath(UserFile::Names));
    for (auto _ : state) benchmark::DoNotOptimize(readBytes(path));
}
BENCHMARK(BM_UsernamsRawRead)->Apply(reloadArguments);

}  // namespace
}  // namespace dw
