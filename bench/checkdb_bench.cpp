// The cost of the database check over 1,000 to 1,000,000 users, beside the cost of merely
// reading the seven per-user files it reads (each once), as raw bytes and as lines. Each check
// benchmark reports ratio_to_raw_read, the check's processor time over that of reading the files
// in 64 KiB blocks, measured alternating with it in the same run, and us_per_user, which must
// stay flat as the users grow. Run in a Release build.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/scratchinstall.h"
#include "logs/eventlogs.h"
#include "userdb/checkdatabase.h"
#include "userdb/userfiles.h"

namespace dw {
namespace {

class NoClock final : public Clock {
  public:
    LocalDateTime now() const override { return {2000, 1, 5, 0, 1, 0}; }
};

// An installation with `users` users, each with its password line (the lines in another order
// than the names), every tenth an administrator. With `lastWithoutPassword` the last user has no
// password line, so the check asks about it once.
class CheckInstall : public bench::ScratchDirectory {
  public:
    CheckInstall(long users, bool lastWithoutPassword)
        : bench::ScratchDirectory("checkdb-" + std::to_string(users)) {
        std::string names, passwords, admins;
        for (long i = 0; i < users; ++i) {
            const std::string name = (i % 3 == 0 ? "user" : "User") + std::to_string(i);
            names += name + "\r\n";
            if (i % 10 == 0) admins += name + "\r\n";
        }
        for (long i = users - 1; i >= 0; --i) {
            if (lastWithoutPassword && i == users - 1) continue;
            passwords += "USER" + std::to_string(i) + "\xB5" + std::to_string(i * 20) + "\r\n";
        }
        write("data/usernams.ini", names);
        write("data/pfile.ini", passwords);
        write("data/aprefs.ini", admins);
    }
};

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

std::size_t readAll(const std::vector<std::filesystem::path>& paths) {
    std::size_t total = 0;
    for (const auto& path : paths) total += readBytes(path);
    return total;
}

// Processor time, so that the ratio holds on a machine busy with other work.
double cpuSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

constexpr UserFile kEveryUserFile[] = {
    UserFile::Names,     UserFile::Passwords,  UserFile::Admins, UserFile::Disabled,
    UserFile::CanChange, UserFile::MustChange, UserFile::Repair};

// The files the check reads, read as lines the way every reader of the program reads them.
std::size_t readAllLines(const UserDatabase& db) {
    std::size_t lines = 0;
    for (UserFile file : kEveryUserFile) {
        lines += db.readLines(file).value_or(std::vector<std::string>{}).size();
    }
    return lines;
}

double secondsToReadLines(const UserDatabase& db) {
    constexpr int kRounds = 10;
    const double start = cpuSeconds();
    for (int i = 0; i < kRounds; ++i) benchmark::DoNotOptimize(readAllLines(db));
    return (cpuSeconds() - start) / kRounds;
}

void checkArguments(benchmark::internal::Benchmark* bench) {
    bench->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
}

// The seven per-user files, each read once in 64 KiB blocks: the least any check must do.
std::vector<std::filesystem::path> everyUserFile(const InstallDir& dir) {
    std::vector<std::filesystem::path> paths;
    for (UserFile file : kEveryUserFile) paths.push_back(dir.resolve(relativePath(file)));
    return paths;
}

void runCheck(benchmark::State& state, bool lastWithoutPassword) {
    CheckInstall install(state.range(0), lastWithoutPassword);
    RealFileSystem files;
    NoClock clock;
    UserDatabase db(files, install.dir());
    EventLogs logs(files, install.dir(), clock);
    long questions = 0;
    const CheckCallbacks callbacks{[&questions](const Finding&) {
                                       ++questions;
                                       return Answer::No;
                                   },
                                   {}};
    const double lineSeconds = secondsToReadLines(db);
    const auto floorFiles = everyUserFile(install.dir());
    double checkSeconds = 0;
    double floorSeconds = 0;
    for (auto _ : state) {
        const double start = cpuSeconds();
        const CheckResult result = CheckDatabase(db, logs, callbacks);
        checkSeconds += cpuSeconds() - start;
        if (result.outcome != CheckOutcome::Finished) state.SkipWithError("check did not finish");
        // The floor in the same run, alternating with the check, so that both meet the same
        // load of the machine.
        state.PauseTiming();
        const double floorStart = cpuSeconds();
        benchmark::DoNotOptimize(readAll(floorFiles));
        floorSeconds += cpuSeconds() - floorStart;
        state.ResumeTiming();
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["questions_per_run"] = static_cast<double>(questions) / iterations;
    state.counters["ratio_to_line_read"] = checkSeconds / iterations / lineSeconds;
    state.counters["ratio_to_raw_read"] = checkSeconds / floorSeconds;
    state.counters["us_per_user"] =
        checkSeconds / iterations / static_cast<double>(state.range(0)) * 1e6;
}

void BM_CheckDatabaseNoFindings(benchmark::State& state) {
    runCheck(state, false);
}
BENCHMARK(BM_CheckDatabaseNoFindings)->Apply(checkArguments);

void BM_CheckDatabaseLastUserAnsweredNo(benchmark::State& state) {
    runCheck(state, true);
}
BENCHMARK(BM_CheckDatabaseLastUserAnsweredNo)->Apply(checkArguments);

void BM_CheckFilesRawRead(benchmark::State& state) {
    CheckInstall install(state.range(0), false);
    const auto paths = everyUserFile(install.dir());
    for (auto _ : state) benchmark::DoNotOptimize(readAll(paths));
}
BENCHMARK(BM_CheckFilesRawRead)->Apply(checkArguments);

void BM_CheckFilesLineRead(benchmark::State& state) {
    CheckInstall install(state.range(0), false);
    RealFileSystem files;
    const UserDatabase db(files, install.dir());
    for (auto _ : state) benchmark::DoNotOptimize(readAllLines(db));
}
BENCHMARK(BM_CheckFilesLineRead)->Apply(checkArguments);

}  // namespace
}  // namespace dw
