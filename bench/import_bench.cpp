// The cost of importing 10,000 users as one change (AddUsers), into an empty installation and
// into one of 100,000 users. Each pass starts from the same installation, laid out again while
// the clock is stopped. Run in a Release build.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/scratchinstall.h"
#include "logs/eventlogs.h"
#include "platform/text1252.h"
#include "userdb/addusers.h"
#include "userdb/password.h"

namespace dw {
namespace {

constexpr long kImported = 10000;

class NoClock final : public Clock {
  public:
    LocalDateTime now() const override { return {2000, 1, 5, 0, 1, 0}; }
};

std::string nameOf(const char* prefix, long i) {
    return prefix + std::to_string(i);
}

// An installation of `users` users: all in usernams.ini and pfile.ini, every second one in
// cpass.ini, every tenth in aprefs.ini, disable.ini and mcpass.ini.
class ImportInstall : public bench::ScratchDirectory {
  public:
    explicit ImportInstall(long users)
        : bench::ScratchDirectory("import-" + std::to_string(users)) {
        std::string names, passwords, everySecond, everyTenth;
        for (long i = 0; i < users; ++i) {
            const std::string name = nameOf("user", i);
            names += name + "\r\n";
            passwords += upper1252(name) + EncodePassword(name) + "\r\n";
            if (i % 2 == 0) everySecond += name + "\r\n";
            if (i % 10 == 0) everyTenth += name + "\r\n";
        }
        write("data/usernams.ini", names);
        write("data/pfile.ini", passwords);
        write("data/cpass.ini", everySecond);
        for (const char* file : {"data/aprefs.ini", "data/disable.ini", "data/mcpass.ini"}) {
            write(file, everyTenth);
        }
        write("data/repair.ini", "");
    }
};

// New users with every mix of rights, none of them in the installation yet.
std::vector<NewUser> newUsers() {
    std::vector<NewUser> users;
    users.reserve(kImported);
    for (long i = 0; i < kImported; ++i) {
        const Rights rights{i % 10 == 0, i % 7 != 0, i % 2 == 0, i % 5 == 0, i % 50 == 0};
        users.push_back({nameOf("new", i), nameOf("pw", i), rights});
    }
    return users;
}

void BM_Import10000(benchmark::State& state) {
    const std::vector<NewUser> users = newUsers();
    RealFileSystem files;
    NoClock clock;
    for (auto _ : state) {
        state.PauseTiming();
        auto install = std::make_unique<ImportInstall>(state.range(0));
        UserDatabase database(files, install->dir());
        EventLogs logs(files, install->dir(), clock);
        state.ResumeTiming();
        if (!AddUsers(database, logs, users).added()) state.SkipWithError("import failed");
        state.PauseTiming();
        install.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Import10000)->Arg(0)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace dw
