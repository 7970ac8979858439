// The cost of one change of several files at 100,000 users, without the windows: adding a user
// with "&Next ->" (two appends, five flag rewrites) and with "&Done" (seven rewrites), and
// deleting one (six rewrites). Run in a Release build.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/scratchinstall.h"
#include "logs/eventlogs.h"
#include "userdb/adduser.h"
#include "userdb/deleteuser.h"

namespace dw::bench {
namespace {

constexpr long kUsers = 100000;

class NoClock final : public Clock {
  public:
    LocalDateTime now() const override { return {2000, 1, 5, 0, 1, 0}; }
};

void addUsers(benchmark::State& state, Placement placement) {
    ScratchInstall install(kUsers);
    RealFileSystem files;
    NoClock clock;
    UserDatabase db(files, install.dir());
    EventLogs logs(files, install.dir(), clock);
    long added = 0;
    for (auto _ : state) {
        const NewUser user{"added" + std::to_string(added++), "pw", Rights{true, false, true}};
        if (AddUser(db, logs, user, placement).outcome != AddOutcome::Added) {
            state.SkipWithError("add failed");
        }
    }
}

void BM_AddUserNext(benchmark::State& state) {
    addUsers(state, Placement::Last);
}
BENCHMARK(BM_AddUserNext)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_AddUserDone(benchmark::State& state) {
    addUsers(state, Placement::First);
}
BENCHMARK(BM_AddUserDone)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A name that is not there, so that every pass does the same work.
void BM_DeleteUser100000(benchmark::State& state) {
    ScratchInstall install(kUsers);
    RealFileSystem files;
    NoClock clock;
    UserDatabase db(files, install.dir());
    EventLogs logs(files, install.dir(), clock);
    for (auto _ : state) {
        if (!DeleteUser(db, logs, "nobody").ok()) state.SkipWithError("deletion failed");
    }
}
BENCHMARK(BM_DeleteUser100000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace dw::bench
