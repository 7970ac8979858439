/*
 * Makes the test group and three accounts, switches a process to one of them, and runs a program
 * or a function as that account. Accounts::get makes the accounts once per process, under a file
 * lock shared with other test programs, then looks them up. runProgramAs fills the input pipe
 * before forking. In the child it becomes the account and executes the program with a fixed
 * environment; the parent reads both outputs until a deadline and then reaps the child. runAs
 * passes work to runInChild, which becomes the account before running it.
 */
#include "support/accounts.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <mutex>

#include "support/childprocess.h"

namespace dw::test {
namespace {

// Accounts that already exist under these names are reused as they are.
constexpr const char* kGroup = "dwtest";
constexpr const char* kMember = "dwtest-member";
constexpr const char* kReader = "dwtest-reader";
constexpr const char* kStranger = "dwtest-stranger";
// Test programs run side by side: one makes the accounts while the others wait.
constexpr const char* kMakingLock = "/var/tmp/.dwtest-accounts.lock";

// Runs a system command, its output dropped; its exit status, or -1.
int runQuietly(const std::vector<std::string>& command) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        // Output and errors go to /dev/null; the child keeps its standard input.
        const int nowhere = ::open("/dev/null", O_RDWR);
        ::dup2(nowhere, 1);
        ::dup2(nowhere, 2);
        std::vector<char*> argv;
        // The pointers are into strings owned by `command`, which lives until execvp replaces the
        // child.
        for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    // The wait is retried when a signal interrupts it, so the child is always reaped.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A command killed by a signal gives -1. A command that could not be run exits 127 in the
    // child, so it also reads as a failure.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::optional<Account> lookUp(const char* name) {
    const passwd* entry = ::getpwnam(name);
    if (entry == nullptr) return std::nullopt;
    Account account{name, entry->pw_uid, entry->pw_gid, {}};
    // There is room for 32 groups. If getgrouplist needs more it returns -1, and the account is
    // then treated as not found.
    int count = 32;
    account.groups.resize(static_cast<std::size_t>(count));
    if (::getgrouplist(name, account.gid, account.groups.data(), &count) < 0) return std::nullopt;
    // The list is cut down to the number getgrouplist actually filled in.
    account.groups.resize(static_cast<std::size_t>(count));
    return account;
}

bool makeGroup() {
    // An existing group is kept, and groupadd runs only when the lookup finds none.
    return ::getgrnam(kGroup) != nullptr || runQuietly({"groupadd", "--system", kGroup}) == 0;
}

// A system account without a home or a shell, in a group of its own (and in `extraGroup`).
bool makeUser(const char* name, const char* extraGroup) {
    // An account that exists is accepted without checking its groups.
    if (::getpwnam(name) != nullptr) return true;
    std::vector<std::string> command{"useradd",           "--system",     "--no-create-home",
                                     "--home-dir",        "/nonexistent", "--shell",
                                     "/usr/sbin/nologin", "--user-group"};
    // Only the member is given the data group; the others get only their own groups.
    if (extraGroup != nullptr) {
        command.emplace_back("--groups");
        command.emplace_back(extraGroup);
    }
    command.emplace_back(name);
    return runQuietly(command) == 0;
}

bool makeAccounts(std::string& whyNot) {
    // flock waits while another test program holds the lock, so two programs never run useradd for
    // the same name at once. Closing the descriptor releases the lock.
    const int lock = ::open(kMakingLock, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0 || ::flock(lock, LOCK_EX) != 0) {
        whyNot = std::string("cannot lock ") + kMakingLock;
        if (lock >= 0) ::close(lock);
        return false;
    }
    // The && keeps the order and stops at the first failure. The group must exist before the
    // member, whose useradd names it in --groups.
    const bool made = makeGroup() && makeUser(kMember, kGroup) && makeUser(kReader, nullptr) &&
                      makeUser(kStranger, nullptr);
    ::close(lock);
    if (!made) whyNot = "groupadd or useradd failed to make the test accounts";
    return made;
}

}  // namespace

const char* nameOf(Person person) {
    switch (person) {
        case Person::Root:
            return "root";
        case Person::Member:
            return "a member of the group";
        case Person::Reader:
            return "a user who may only read";
        case Person::Stranger:
            return "a stranger";
    }
    return "?";
}

// call_once makes and looks up the accounts once per process, even from several threads. The
// static failure text and result give every later call the same answer.
const Accounts* Accounts::get(std::string& whyNot) {
    static std::once_flag once;
    static std::optional<Accounts> accounts;
    static std::string failure;
    std::call_once(once, [] {
        if (::geteuid() != 0) {
            failure = "the tests of several accounts make real accounts, which needs root";
            return;
        }
        if (!makeAccounts(failure)) return;
        const auto member = lookUp(kMember);
        const auto reader = lookUp(kReader);
        const auto stranger = lookUp(kStranger);
        // Root is looked up like the others so that become has root's real group list.
        const auto root = lookUp("root");
        const struct group* data = ::getgrnam(kGroup);
        if (!member || !reader || !stranger || !root || data == nullptr) {
            failure = "the test accounts cannot be looked up";
            return;
        }
        Accounts made;
        made.member_ = *member;
        made.reader_ = *reader;
        made.stranger_ = *stranger;
        made.root_ = *root;
        made.group_ = data->gr_gid;
        accounts = made;
    });
    whyNot = failure;
    // The pointer is to a static object, so it stays valid until the program ends.
    return accounts ? &*accounts : nullptr;
}

const Account& Accounts::of(Person person) const {
    switch (person) {
        case Person::Root:
            return root_;
        case Person::Member:
            return member_;
        case Person::Reader:
            return reader_;
        case Person::Stranger:
            return stranger_;
    }
    // This is reached only for a value outside the enum; it gives the account with the least
    // rights.
    return stranger_;
}

// The order matters: setgroups and setgid need root's rights, which setuid gives up. For any
// account but root, the final setuid(0) must fail to show the rights cannot be taken back.
bool become(const Account& person) {
    return ::setgroups(person.groups.size(), person.groups.data()) == 0 &&
           ::setgid(person.gid) == 0 && ::setuid(person.uid) == 0 &&
           (person.uid == 0 || ::setuid(0) != 0);  // and there is no way back
}

namespace {

// Reads both outputs of a child until it closes them or the time is up; false when it ran out.
bool readOutputs(int out, int err, std::chrono::steady_clock::time_point deadline,
                 ProgramRun& run) {
    // Both pipes are polled together, so a child that fills its error pipe while the parent waits
    // on output cannot stall both sides.
    std::array<pollfd, 2> watched{pollfd{out, POLLIN, 0}, pollfd{err, POLLIN, 0}};
    std::array<std::string*, 2> into{&run.out, &run.err};
    // Counts the pipes still open; the loop ends when both have reached end of file.
    int open = 2;
    std::array<char, 4096> buffer{};
    while (open > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The time left is worked out again on each pass, so all the waits together stay within
        // the deadline.
        if (left.count() <= 0) return false;
        const int ready = ::poll(watched.data(), watched.size(), static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        // If poll returns 0 the time is up; any other error also ends the read as a timeout.
        if (ready <= 0) return false;
        for (std::size_t i = 0; i < watched.size(); ++i) {
            // A closed pipe has a descriptor of -1, which poll ignores, and a pipe with nothing
            // ready is skipped.
            if (watched[i].fd < 0 || watched[i].revents == 0) continue;
            const ssize_t got = ::read(watched[i].fd, buffer.data(), buffer.size());
            if (got < 0 && errno == EINTR) continue;
            // End of file or a read error closes that stream for good, and the other stream goes
            // on being read.
            if (got <= 0) {
                watched[i].fd = -1;
                --open;
                continue;
            }
            into[i]->append(buffer.data(), static_cast<std::size_t>(got));
        }
    }
    return true;
}

// The child never returns from here. It exits 126 when it cannot move to the root directory or
// become the account, and 127 when the program cannot be run.
[[noreturn]] void execAs(const Account& who, const std::filesystem::path& program,
                         const std::vector<std::string>& args, int in, int out, int err) {
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::umask(022);
    // chdir comes before become, so the account needs no rights on the test's working directory.
    if (::chdir("/") != 0 || !become(who)) ::_exit(126);
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    // execve takes non-const strings, so the environment is built from writable arrays.
    char path[] = "PATH=/usr/bin:/bin";
    char lang[] = "LANG=C.UTF-8";
    char* environment[] = {path, lang, nullptr};
    ::execve(argv[0], argv.data(), environment);
    ::_exit(127);
}

}  // namespace

ProgramRun runProgramAs(const Account& who, const std::filesystem::path& program,
                        const std::vector<std::string>& args, const std::string& input,
                        std::chrono::milliseconds limit) {
    ProgramRun run;
    int in[2];
    int out[2];
    int err[2];
    // O_CLOEXEC keeps the spare pipe ends out of the program. The dup2 copies onto 0, 1 and 2 stay
    // open across exec.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 ||
        ::pipe2(err, O_CLOEXEC) != 0) {
        // If a pipe cannot be made, nothing runs and the status stays -1.
        return run;
    }
    // Written before the child starts (a pipe holds far more), so that a child that never reads
    // it cannot stop the write.
    (void)!::write(in[1], input.data(), input.size());
    ::close(in[1]);
    const pid_t child = ::fork();
    // Only the child runs execAs, and that call never returns.
    if (child == 0) execAs(who, program, args, in[0], out[1], err[1]);
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    // The parent closes its copies of the child's ends first, so end of file arrives once the
    // child closes them. No reading happens if fork failed.
    const bool ended =
        child > 0 && readOutputs(out[0], err[0], std::chrono::steady_clock::now() + limit, run);
    ::close(out[0]);
    ::close(err[0]);
    if (child < 0) return run;
    // A child that runs past the limit is killed, and the waitpid below reaps it.
    if (!ended) ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The status stays -1 after a timeout or when the child was ended by a signal.
    if (ended && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    return run;
}

std::optional<std::string> runAs(const Account& who, const std::function<std::string()>& work,
                                 std::chrono::milliseconds limit) {
    return runInChild(
        [&] {
            // Exiting before the work runs means no answer marker is written, so runInChild
            // returns nullopt.
            if (!become(who)) ::_exit(126);  // no answer: the caller gets nothing
            return work();
        },
        limit);
}

}  // namespace dw::test
