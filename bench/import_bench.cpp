// The cost of importing 10,000 users as one change (AddUsers), into an empty installation and
// into one of 100,000 users. Each pass starts from the same installation, laid out again while
// the clock is stopped. Run in a Release build.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <sstream>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/scratchinstall.h"
#include "cli/cli.h"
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

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The least a durable import must do: copy each of the seven per-user files and the CSV to a
// new file, flushed to disk, then flush the directory once.
void copyDurably(const std::filesystem::path& root, const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        std::ifstream in(root / file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        const std::string copy = (root / (file + ".copy")).string();
        const int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const std::string text = bytes.str();
        if (fd < 0 || ::write(fd, text.data(), text.size()) < 0) return;
        ::fsync(fd);
        ::close(fd);
    }
    const int dir = ::open((root / "data").c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// The import command as a script runs it: the CSV file read and checked, the users checked
// against the installation, the lock taken, every file changed as one change. Alternates with
// its floor in the same run; ratio_to_floor is the command's wall time over the floor's.
void BM_ImportCommand10000(benchmark::State& state) {
    const std::vector<NewUser> users = newUsers();
    std::string csv = "name,password,rights\r\n";
    for (const NewUser& user : users) {
        std::string letters;
        if (user.rights.administrator) letters += 'a';
        if (!user.rights.mayLogIn) letters += 'd';
        if (!user.rights.mayChangePassword) letters += 'n';
        if (user.rights.mustChangePassword) letters += 'm';
        if (user.rights.repairAccount) letters += 'r';
        csv += user.name + ',' + user.password + ',' + letters + "\r\n";
    }
    RealFileSystem files;
    NoClock clock;
    std::istringstream noInput;
    std::ostringstream out, err;
    double commandSeconds = 0, floorSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto install = std::make_unique<ImportInstall>(state.range(0));
        install->write("users.csv", csv);
        cli::Environment env{noInput,         out,   err,   files,   clock, cli::lockOfInstallation,
                             install->root(), false, false, nullptr, "en",  nullptr};
        const std::string root = install->root().string();
        const std::string source = (install->root() / "users.csv").string();
        state.ResumeTiming();
        const double start = wallSeconds();
        if (cli::run({"--dir", root, "import", source}, env) != 0) {
            state.SkipWithError("import failed");
        }
        commandSeconds += wallSeconds() - start;
        state.PauseTiming();
        const double floorStart = wallSeconds();
        copyDurably(install->root(),
                    {"data/usernams.ini", "data/pfile.ini", "data/aprefs.ini", "data/disable.ini",
                     "data/cpass.ini", "data/mcpass.ini", "data/repair.ini", "users.csv"});
        floorSeconds += wallSeconds() - floorStart;
        install.reset();
        state.ResumeTiming();
    }
    state.counters["ratio_to_floor"] = commandSeconds / floorSeconds;
}
BENCHMARK(BM_ImportCommand10000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace dw
