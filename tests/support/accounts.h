#pragma once
// POSIX only, for the tests that run as root (as CI does in its fresh Debian root): the people
// who share an installation laid out as the Debian package lays it out, as real accounts, and
// the real doorwarden program run as any of them. The group and the three accounts are made
// once, by the first test that asks, and kept for every later run.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace dw::test {

enum class Person {
    Root,
    Member,    // in the group the data belongs to (doorwarden in the package)
    Reader,    // in no such group: may read the data only where every user may
    Stranger,  // in no such group either, and never given anything
};

// How tests name a person in their messages.
const char* nameOf(Person person);

struct Account {
    std::string name;
    uid_t uid = 0;
    gid_t gid = 0;              // the primary group
    std::vector<gid_t> groups;  // every group, the primary one included
};

class Accounts {
  public:
    // The accounts; nullptr when they cannot be had, `whyNot` then saying why (not running as
    // root, or useradd failed), for GTEST_SKIP.
    static const Accounts* get(std::string& whyNot);

    const Account& of(Person person) const;
    // The group of the data, which only the member is in.
    gid_t group() const { return group_; }

  private:
    Account member_;
    Account reader_;
    Account stranger_;
    Account root_;
    gid_t group_ = 0;
};

// Makes this process `person` for good: its groups, group and user. Call it in a child
// process only. False when the system refused.
bool become(const Account& person);

// What a run of a program told.
struct ProgramRun {
    int status = -1;  // the exit status; -1 when it did not end by itself in time
    std::string out;
    std::string err;
};

// Runs `program` with `args` as `who`, `input` on its standard input, from the root directory,
// with a plain environment and the umask root usually has (022), and waits up to `limit`.
ProgramRun runProgramAs(const Account& who, const std::filesystem::path& program,
                        const std::vector<std::string>& args, const std::string& input = "",
                        std::chrono::milliseconds limit = std::chrono::seconds(60));

// Runs `work` in a child process that has become `who`; the text it returns, or nullopt when it
// could not become that person or did not answer within `limit`.
std::optional<std::string> runAs(const Account& who, const std::function<std::string()>& work,
                                 std::chrono::milliseconds limit = std::chrono::seconds(10));

}  // namespace dw::test
