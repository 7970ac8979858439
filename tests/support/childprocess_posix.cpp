/*
 * Runs a function in a forked child and returns the string it produced, sent back through a pipe.
 * The child writes "=" and then the result. The parent reads until the pipe closes or the limit
 * runs out, kills the child if it ran out, reaps it, and accepts only text that starts with the
 * marker.
 */
#include "support/childprocess.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace dw::test {
namespace {

// Repeats partial writes and retries after a signal. It stops on any other error, for example when
// the parent has already closed its end.
void writeAllTo(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        done += static_cast<std::size_t>(written);
    }
}

// Reads until the child closes its end or the time is up; false when the time ran out.
bool readUntilClosed(int fd, std::chrono::steady_clock::time_point deadline, std::string& out) {
    char buffer[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The time left is worked out again on each pass, so all the waits together stay within
        // the deadline.
        if (left.count() <= 0) return false;
        pollfd watched{fd, POLLIN, 0};
        const int ready = ::poll(&watched, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        // End of file means the child closed its end, which counts as finished. A read error
        // counts the same way, and only the marker check later tells them apart.
        if (got <= 0) return true;
        out.append(buffer, static_cast<std::size_t>(got));
    }
}

}  // namespace

std::optional<std::string> runInChild(const std::function<std::string()>& work,
                                      std::chrono::milliseconds limit) {
    int ends[2];
    // If no pipe can be made the work never runs, and the caller gets nullopt.
    if (::pipe(ends) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return std::nullopt;
    }
    if (child == 0) {
        ::close(ends[0]);
        // "=" marks an answer, so that a child that dies early is told from an empty answer.
        writeAllTo(ends[1], "=" + work());
        ::_exit(0);
    }
    ::close(ends[1]);
    std::string answer;
    const bool finished =
        readUntilClosed(ends[0], std::chrono::steady_clock::now() + limit, answer);
    ::close(ends[0]);
    // A child that has not finished is killed, so the waitpid below cannot hang.
    if (!finished) ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // An empty answer means the child died before writing; "=" alone is a real empty result and
    // comes back as "".
    if (!finished || answer.empty() || answer.front() != '=') return std::nullopt;
    return answer.substr(1);
}

}  // namespace dw::test
