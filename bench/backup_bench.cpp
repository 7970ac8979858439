// The cost of Backup and Restore of the ten data files, beside the cost of merely reading the
// same bytes and of writing them durably by hand (temporary, flush, rename, directory flush),
// at 1,000, 10,000 and 100,000 users. Run in a Release build; the ratios to report are
// Backup / RawDurableCopy and Restore / RawDurableCopy, and RawRead shows the reading share.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/installfiles.h"
#include "platform/text1252.h"
#include "userdb/backup.h"

namespace dw {
namespace {

// An installation with `users` users in every per-user file of the set (every tenth in the
// flag files), the four preference files, and an empty disk directory beside it.
class ScratchBackup {
  public:
    explicit ScratchBackup(long users)
        : root_(std::filesystem::temp_directory_path() /
                ("dw-backup-bench-" + std::to_string(::getpid()) + "-" + std::to_string(users))),
          dir_(root_ / "install", (root_ / "install").string()),
          disk_{root_ / "disk", (root_ / "disk").string()} {
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "install" / "data");
        std::filesystem::create_directories(disk_.root);
        std::string names, passwords, everyTenth;
        for (long i = 0; i < users; ++i) {
            const std::string name = "User" + std::to_string(i * 7919 % users);
            names += name + "\r\n";
            passwords += upper1252(name) + "\xB5" + std::to_string(i * 20) + "\r\n";
            if (i % 10 == 0) everyTenth += name + "\r\n";
        }
        for (InstallFile file : kBackupSet) write(file, " 1 \r\n");
        write(InstallFile::Welcome, "\"Welcome to Doorwarden\"\r\n");
        write(InstallFile::UserNames, names);
        write(InstallFile::Passwords, passwords);
        for (InstallFile file : {InstallFile::Admins, InstallFile::Disabled, InstallFile::CanChange,
                                 InstallFile::MustChange}) {
            write(file, everyTenth);
        }
        for (InstallFile file : kBackupSet) {
            dataPaths_.push_back(dir_.resolve(openedPath(file)));
            diskPaths_.push_back(disk_.root / std::string(diskFileName(file)));
        }
    }
    ~ScratchBackup() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    ScratchBackup(const ScratchBackup&) = delete;
    ScratchBackup& operator=(const ScratchBackup&) = delete;

    const InstallDir& dir() const { return dir_; }
    const BackupDisk& disk() const { return disk_; }
    const std::vector<std::filesystem::path>& dataPaths() const { return dataPaths_; }
    const std::vector<std::filesystem::path>& diskPaths() const { return diskPaths_; }

  private:
    void write(InstallFile file, const std::string& bytes) const {
        std::ofstream(dir_.resolve(openedPath(file)), std::ios::binary | std::ios::trunc) << bytes;
    }

    std::filesystem::path root_;
    InstallDir dir_;
    BackupDisk disk_;
    std::vector<std::filesystem::path> dataPaths_;
    std::vector<std::filesystem::path> diskPaths_;
};

void userCounts(benchmark::internal::Benchmark* bench) {
    bench->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
}

void BM_Backup(benchmark::State& state) {
    ScratchBackup scratch(state.range(0));
    RealFileSystem files;
    for (auto _ : state) {
        if (!BackupFiles(files, scratch.dir(), scratch.disk()).ok()) {
            state.SkipWithError("backup failed");
        }
    }
}
BENCHMARK(BM_Backup)->Apply(userCounts);

void BM_Restore(benchmark::State& state) {
    ScratchBackup scratch(state.range(0));
    RealFileSystem files;
    if (!BackupFiles(files, scratch.dir(), scratch.disk()).ok()) {
        state.SkipWithError("backup failed");
    }
    for (auto _ : state) {
        if (!RestoreFiles(files, scratch.dir(), scratch.disk()).ok()) {
            state.SkipWithError("restore failed");
        }
    }
}
BENCHMARK(BM_Restore)->Apply(userCounts);

std::string readAll(const std::filesystem::path& file) {
    std::string content;
    const int fd = ::open(file.c_str(), O_RDONLY);
    if (fd < 0) return content;
    std::array<char, 64 * 1024> buffer{};
    for (ssize_t got; (got = ::read(fd, buffer.data(), buffer.size())) > 0;) {
        content.append(buffer.data(), static_cast<std::size_t>(got));
    }
    ::close(fd);
    return content;
}

// Reading the ten files in 64 KiB blocks, nothing else.
void BM_RawReadTen(benchmark::State& state) {
    ScratchBackup scratch(state.range(0));
    for (auto _ : state) {
        std::size_t total = 0;
        for (const auto& path : scratch.dataPaths()) total += readAll(path).size();
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_RawReadTen)->Apply(userCounts);

// The least a durable copy of the ten files costs: read, write a temporary, fsync, rename over
// the target, fsync the directory.
void BM_RawDurableCopyTen(benchmark::State& state) {
    ScratchBackup scratch(state.range(0));
    const std::string directory = scratch.disk().root.string();
    for (auto _ : state) {
        for (std::size_t i = 0; i < scratch.dataPaths().size(); ++i) {
            const std::string content = readAll(scratch.dataPaths()[i]);
            const std::string temporary = scratch.diskPaths()[i].string() + ".new";
            const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0 || ::write(fd, content.data(), content.size()) < 0 || ::fsync(fd) != 0) {
                state.SkipWithError("write failed");
            }
            ::close(fd);
            std::filesystem::rename(temporary, scratch.diskPaths()[i]);
            const int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY);
            ::fsync(dirFd);
            ::close(dirFd);
        }
    }
}
BENCHMARK(BM_RawDurableCopyTen)->Apply(userCounts);

}  // namespace
}  // namespace dw
