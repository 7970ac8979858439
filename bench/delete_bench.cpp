// The delete command as a script runs it, at 10,000, 100,000 and 1,000,000 users: the name found
// in usernams.ini, the lock taken, seven files rewritten as one change, one log line. Each pass
// deletes another user, alternating with its floor in the same run: the seven files copied to new
// files flushed to disk, and the directory flushed once. ratio_to_floor is the command's wall
// time over the floor's. Run in a Release build.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "bench/scratchinstall.h"
#include "cli/cli.h"

namespace dw {
namespace {

class NoClock final : public Clock {
  public:
    LocalDateTime now() const override { return {2000, 1, 5, 0, 1, 0}; }
};

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void copyDurably(const std::filesystem::path& root) {
    for (const char* file :
         {"data/usernams.ini", "data/pfile.ini", "data/aprefs.ini", "data/disable.ini",
          "data/cpass.ini", "data/mcpass.ini", "data/repair.ini"}) {
        std::ifstream in(root / file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        const std::string text = bytes.str();
        const std::string copy = (root / file).string() + ".copy";
        const int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) continue;
        if (::write(fd, text.data(), text.size()) >= 0) ::fsync(fd);
        ::close(fd);
    }
    const int dir = ::open((root / "data").c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

void BM_DeleteCommand(benchmark::State& state) {
    bench::ScratchInstall install(state.range(0));
    install.write("data/repair.ini", "");
    RealFileSystem files;
    NoClock clock;
    std::istringstream noInput;
    std::ostringstream out, err;
    cli::Environment env{noInput,        out,   err,   files,   clock, cli::lockOfInstallation,
                         install.root(), false, false, nullptr, "en",  nullptr};
    const std::string root = install.root().string();
    double commandSeconds = 0, floorSeconds = 0;
    long next = 0;
    for (auto _ : state) {
        const std::string name = bench::scratchUserName(next++, state.range(0));
        const double start = wallSeconds();
        if (cli::run({"--dir", root, "delete", name}, env) != 0) {
            state.SkipWithError("deletion failed");
        }
        commandSeconds += wallSeconds() - start;
        state.PauseTiming();
        const double floorStart = wallSeconds();
        copyDurably(install.root());
        floorSeconds += wallSeconds() - floorStart;
        state.ResumeTiming();
    }
    state.counters["ratio_to_floor"] = commandSeconds / floorSeconds;
}
BENCHMARK(BM_DeleteCommand)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
}  // namespace dw
