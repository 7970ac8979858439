// The cost of one safe rewrite and of one deletion on the data side, beside the floors they
// are held against: merely reading the same files, and the rewrite's own steps written
// directly with system calls. Run in a Release build.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/scratchinstall.h"
#include "logs/eventlogs.h"
#include "userdb/deleteuser.h"
#include "userdb/userfiles.h"

namespace dw::bench {
namespace {

constexpr std::array kCountedFiles{UserFile::Names, UserFile::Admins, UserFile::Disabled,
                                   UserFile::CanChange, UserFile::MustChange};
constexpr std::array kLogs{LogFile::Admin, LogFile::Locker, LogFile::Error};

class NoClock final : public Clock {
  public:
    LocalDateTime now() const override { return {2000, 1, 5, 0, 1, 0}; }
};

std::size_t readBytes(const std::filesystem::path& file, std::string* into = nullptr) {
    const int fd = ::open(file.c_str(), O_RDONLY);
    if (fd < 0) return 0;
    std::array<char, 64 * 1024> buffer{};
    std::size_t total = 0;
    for (ssize_t got; (got = ::read(fd, buffer.data(), buffer.size())) > 0;) {
        total += static_cast<std::size_t>(got);
        if (into) into->append(buffer.data(), static_cast<std::size_t>(got));
    }
    ::close(fd);
    return total;
}

// Reading the files a reload reads (eight counted, usernams.ini once more for its names) in
// 64 KiB blocks, nothing else: the floor of the reload.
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
BENCHMARK(BM_ReloadFilesRawRead)->Apply(userCounts);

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
BENCHMARK(BM_SafeRewriteRemoveName)->Apply(userCounts);

// The same rewrite through the general line-by-line path (a callback and a write per line),
// which the block copy above replaced for the changes of single names.
void BM_SafeRewriteLineByLine(benchmark::State& state) {
    ScratchInstall install(state.range(0));
    RealFileSystem files;
    UserDatabase db(files, install.dir());
    const UserDatabase::Transform dropNobody = [](const std::string& line) {
        return lineMatchesName(line, "nobody") ? std::vector<std::string>{}
                                               : std::vector<std::string>{line};
    };
    for (auto _ : state) {
        if (!db.rewrite(UserFile::Names, {}, dropNobody, {}).ok()) {
            state.SkipWithError("rewrite failed");
        }
    }
}
BENCHMARK(BM_SafeRewriteLineByLine)->Apply(userCounts);

// The same steps written directly: read the file, write the same bytes to X.tmp and flush it,
// link X.ini to X.old.tmp and rename that over X.old, rename X.tmp over X.ini, flush the
// directory. The floor of the safe rewrite.
void BM_RewriteStepsDirect(benchmark::State& state) {
    ScratchInstall install(state.range(0));
    const auto target = install.dir().resolve(relativePath(UserFile::Names));
    const auto directory = target.parent_path();
    const auto temporary = directory / "usernams.tmp";
    const auto nextPrevious = directory / "usernams.old.tmp";
    const auto previous = directory / "usernams.old";
    std::string bytes;
    for (auto _ : state) {
        bytes.clear();
        readBytes(target, &bytes);
        const int out = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        bool ok = out >= 0 &&
                  ::write(out, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        ok = ok && ::fsync(out) == 0;
        if (out >= 0) ::close(out);
        ::unlink(nextPrevious.c_str());
        ok = ok && ::link(target.c_str(), nextPrevious.c_str()) == 0;
        ok = ok && ::rename(nextPrevious.c_str(), previous.c_str()) == 0;
        ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
        const int dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY);
        ok = ok && dir >= 0 && ::fsync(dir) == 0;
        if (dir >= 0) ::close(dir);
        if (!ok) state.SkipWithError("direct rewrite failed");
    }
}
BENCHMARK(BM_RewriteStepsDirect)->Apply(userCounts);

// One deletion of a user that is there, as the Delete command and `doorwarden delete` make it:
// seven rewrites (repair.ini too), one directory flush, one log line. Each pass deletes another
// user, so every pass finds its user's lines.
void BM_DeleteUser(benchmark::State& state) {
    ScratchInstall install(state.range(0));
    RealFileSystem files;
    NoClock clock;
    UserDatabase db(files, install.dir());
    EventLogs logs(files, install.dir(), clock);
    long next = 0;
    for (auto _ : state) {
        if (next >= state.range(0)) {
            state.SkipWithError("every user was deleted");
            break;
        }
        const std::string name = scratchUserName(next++, state.range(0));
        if (!DeleteUser(db, logs, name, RepairEntry::Remove).ok()) {
            state.SkipWithError("deletion failed");
        }
    }
}
BENCHMARK(BM_DeleteUser)->Apply(userCounts);

}  // namespace
}  // namespace dw::bench
